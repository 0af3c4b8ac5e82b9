#pragma once
#include "core/LiveCoreObject.h"

namespace tw {
class GraphicRaycaster;
}

// A full-screen canvas that takes every touch while its count is above zero: each running panel slide
// holds one count, so nothing can be pressed while a panel moves.
class RaycastBlocker : public LiveCoreObject {
public:
    tw::Ref<tw::GraphicRaycaster> Raycaster;  // the blocking canvas's touch raycaster, taken at Init

    void Init() override;

    int BlockCount() const { return _blockCount; }
    // 0 unblocks, above 0 blocks; below 0 is a fault of the caller, logged, and changes nothing else.
    void SetBlockCount(int count);
    void AddBlocker() { SetBlockCount(_blockCount + 1); }
    void RemoveBlocker() { SetBlockCount(_blockCount - 1); }
    void ResetBlock() { SetBlockCount(0); }
    void Block();
    void Unblock();

    // The blocker of the loaded scenes, or null.
    static RaycastBlocker* Find(const tw::World* world);

    static void Reflect(tw::TypeBuilder<RaycastBlocker>& type);

private:
    int _blockCount = 0;
};
