/*
 * Opens the published policy address in the browser, and removes its own node at PreInit when
 * there is no address to open. Both steps fetch the asset through Urls, so no pointer is held
 * between them.
 */
#include "services/PrivacyPolicyLink.h"

#include "platform/content/Resources.h"
#include "platform/os/Log.h"
#include "platform/os/WebBrowser.h"
#include "platform/scene/World.h"
#include "services/ConsentManager.h"
#include "services/PrivacyPolicyURLs.h"

namespace {
// Returns null after logging a warning when the asset cannot be loaded, so callers must test the
// result.
const BrassOwl::Advertising::PrivacyPolicyURLs* Urls() {
    std::string error;
    const auto* urls = tw::Resources::Load<BrassOwl::Advertising::PrivacyPolicyURLs>(
        BrassOwl::CoreSetup::ConsentManager::PrivacyPolicyURLsPath, error);
    if (!urls) tw::Log::Warning("No privacy policy addresses: " + error);
    return urls;
}
}  // namespace

void PrivacyPolicyLink::PreInit() {
    const auto* urls = Urls();
    if (!urls || urls->BrassOwlPrivacyPolicyURL().empty())
        if (tw::World* world = GetWorld()) world->Destroy(GetNode());
    UIButton::PreInit();
}

void PrivacyPolicyLink::DoThing() {
    UIButton::DoThing();
    if (const auto* urls = Urls()) tw::WebBrowser::Open(urls->BrassOwlPrivacyPolicyURL());
}

void PrivacyPolicyLink::Reflect(tw::TypeBuilder<PrivacyPolicyLink>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(PrivacyPolicyLink)
