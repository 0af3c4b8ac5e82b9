/*
 * The block count decides whether the touch raycaster is enabled. Two overlapping slides take it
 * from 0 to 2; the first to end leaves 1 and touches stay blocked, and the second brings it to 0
 * and frees them.
 */
#include "ui/RaycastBlocker.h"

#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/GraphicRaycaster.h"

void RaycastBlocker::Init() {
    Raycaster = GetNode()->GetComponent<tw::GraphicRaycaster>();
    // Starts unblocked whatever state the raycaster was authored in. Counts taken before Init are
    // lost.
    SetBlockCount(0);
}

void RaycastBlocker::SetBlockCount(int count) {
    _blockCount = count;
    if (count == 0)
        Unblock();
    else if (count < 0)
        tw::Log::Error("<color=red>This should never ever ever get below 0, find out why it did!</color>");
    else
        Block();
}

void RaycastBlocker::Block() {
    // The raycaster is written only when its state differs, so going from 1 to 2 does not enable
    // it again.
    if (tw::GraphicRaycaster* r = Raycaster.Get(); r && !r->Enabled()) r->SetEnabled(true);
}

void RaycastBlocker::Unblock() {
    if (tw::GraphicRaycaster* r = Raycaster.Get(); r && r->Enabled()) r->SetEnabled(false);
}

RaycastBlocker* RaycastBlocker::Find(const tw::World* world) {
    return world ? world->FindObjectOfType<RaycastBlocker>(true) : nullptr;
}

void RaycastBlocker::Reflect(tw::TypeBuilder<RaycastBlocker>& type) {
    type.Base<LiveCoreObject>()
        .Method("AddBlocker", &RaycastBlocker::AddBlocker)
        .Method("RemoveBlocker", &RaycastBlocker::RemoveBlocker)
        .Method("ResetBlock", &RaycastBlocker::ResetBlock);
}

TW_REGISTER_COMPONENT(RaycastBlocker)
