/*
 * Turns the JSON text into an immutable address list and registers the type as a parsed asset
 * kind. Parsing is all or nothing: the first bad value ends it through the reader with the path of
 * that value, and a partly filled object is never returned.
 */
#include "services/PrivacyPolicyURLs.h"

#include "platform/content/AssetKinds.h"
#include "platform/content/JsonAssetReader.h"
#include "platform/os/WebBrowser.h"

namespace BrassOwl::Advertising {

std::shared_ptr<const PrivacyPolicyURLs> PrivacyPolicyURLs::Parse(std::string_view fileName, std::string text,
                                                                  std::string& error) {
    tw::JsonAssetReader reader(std::move(text), fileName, error);
    const nlohmann::json* object =
        reader.RootObject("expected {\"BrassOwlPrivacyPolicyURL\": \"https://...\", ...}");
    if (!object) return nullptr;
    const nlohmann::json& root = *object;
    // An address is empty (none published) or one the browser may open.
    auto address = [](const nlohmann::json& v) {
        // is_string comes first because get_ref throws on a value of another type.
        return v.is_string() && (v.get_ref<const std::string&>().empty() ||
                                 tw::WebBrowser::IsWebAddress(v.get_ref<const std::string&>()));
    };
    auto urls = std::make_shared<PrivacyPolicyURLs>();
    // The key is optional, and leaving it out gives the same empty address as \"\". The contains
    // test must stay, since nlohmann's const operator[] requires the key to exist.
    if (root.contains("BrassOwlPrivacyPolicyURL")) {
        if (!address(root["BrassOwlPrivacyPolicyURL"]))
            return reader.Fail("/BrassOwlPrivacyPolicyURL", "expected an http or https address, or \"\"");
        urls->_brassOwlPrivacyPolicyURL = root["BrassOwlPrivacyPolicyURL"].get<std::string>();
    }
    if (root.contains("MediationPartners")) {
        const auto& list = root["MediationPartners"];
        if (!list.is_array()) return reader.Fail("/MediationPartners", "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = tw::PointerChild("/MediationPartners", i);
            const auto& p = list[i];
            // The tests run in order, so each key is known to exist and to hold a string before it
            // is used. An empty URL passes, but a missing one rejects the whole asset.
            if (!p.is_object() || !p.contains("PartnerName") || !p["PartnerName"].is_string() ||
                !p.contains("URL") || !address(p["URL"]))
                return reader.Fail(at, "expected {\"PartnerName\": \"...\", \"URL\": \"https://...\"}");
            urls->_mediationPartners.push_back(
                {p["PartnerName"].get<std::string>(), p["URL"].get<std::string>()});
        }
    }
    return urls;
}

namespace {
// Initialising this constant performs the registration; its value is not read here.
const bool g_registered = tw::AssetKinds::RegisterParsed<PrivacyPolicyURLs>();
}

}  // namespace BrassOwl::Advertising
