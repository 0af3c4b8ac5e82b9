#pragma once
#include <string>

namespace BrassOwl::Localisation {

// The five fonts of one language's text styles. A font is a fontconfig pattern ("Noto Sans CJK JP",
// "Noto Sans Arabic:bold"), as text labels take it; characters it lacks come from the Noto fallbacks.
struct FontCollection {
    std::string _fontHeader1Bold;
    std::string _fontHeader1Reg;
    std::string _fontHeader2Bold;
    std::string _fontHeader2Reg;
    std::string _fontHeader3Reg;

    const std::string& FontHeader1_Bold() const { return _fontHeader1Bold; }
    const std::string& FontHeader1_Reg() const { return _fontHeader1Reg; }
    const std::string& FontHeader2_Bold() const { return _fontHeader2Bold; }
    const std::string& FontHeader2_Reg() const { return _fontHeader2Reg; }
    const std::string& FontHeader3_Reg() const { return _fontHeader3Reg; }
};

}  // namespace BrassOwl::Localisation
