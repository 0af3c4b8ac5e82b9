/*
 * A press logs a line and clears the save manager's cache, without running the base button action.
 */
#include "ui/ClearCloudCache.h"

#include "persistence/SaveLoadManager.h"
#include "platform/os/Log.h"

void ClearCloudCache::DoThing() {
    tw::Log::Info("Button: Clearing Cache");
    BrassOwl::SaveLoad::SaveLoadManager::ClearCache();
}

void ClearCloudCache::Reflect(tw::TypeBuilder<ClearCloudCache>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(ClearCloudCache)
