/*
 * A press hands the whole deletion to the save manager in one static call, with no confirmation
 * here.
 */
#include "ui/DeleteICloudData.h"

#include "persistence/SaveLoadManager.h"
#include "platform/os/Log.h"

void DeleteICloudData::DoThing() {
    tw::Log::Info("Button: Clearing Cache");
    BrassOwl::SaveLoad::SaveLoadManager::Delete();
}

void DeleteICloudData::Reflect(tw::TypeBuilder<DeleteICloudData>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(DeleteICloudData)
