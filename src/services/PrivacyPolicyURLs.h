#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace BrassOwl::Advertising {

struct PrivacyPolicyURL {
    std::string _partnerName;
    std::string _url;
    const std::string& PartnerName() const { return _partnerName; }
    const std::string& URL() const { return _url; }
};

// The privacy policies the consent dialog links to (content/privacypolicies/PrivacyPolicyURLs.json):
//   {"BrassOwlPrivacyPolicyURL": "https://...", "MediationPartners": [{"PartnerName": "...", "URL": "..."}]}
// The game's own policy, and one per advertising partner (this game has none). Addresses must be http or
// https; an empty address means none is published, and the dialog shows no link for it.
class PrivacyPolicyURLs {
public:
    static constexpr const char* AssetKind = "PrivacyPolicyURLs";

    std::string _brassOwlPrivacyPolicyURL;
    std::vector<PrivacyPolicyURL> _mediationPartners;

    const std::string& BrassOwlPrivacyPolicyURL() const { return _brassOwlPrivacyPolicyURL; }
    const std::vector<PrivacyPolicyURL>& MediationPartners() const { return _mediationPartners; }

    static std::shared_ptr<const PrivacyPolicyURLs> Parse(std::string_view fileName, std::string text,
                                                          std::string& error);
};

}  // namespace BrassOwl::Advertising
