/*
 * Feeds the four locale variables straight to SystemLocale::Choose, so the machine's own
 * environment plays no part, and checks the language, territory and script it picks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/os/SystemLocale.h"

namespace {

using tw::SystemLocale;

TEST(SystemLocale, ReadsTheLanguageAsDesktopProgramsDo) {
    // The first row holds the inputs, with null for an unset variable; the second holds the
    // expected parts, empty when there is none.
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        const char *code, *territory, *script;
    };
    // The script can follow an @ or stand between language and territory, and a codeset such as
    // .UTF-8 is dropped. A value that is no language, like 1234, gives three empty parts.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt", "BR", ""},
        {nullptr, nullptr, "de_AT.UTF-8", "en_US.UTF-8", "de", "AT", ""},  // LC_MESSAGES before LANG
        {nullptr, "fr_CA", "de_AT", "en_US", "fr", "CA", ""},              // LC_ALL before both
        {"zh_TW:zh:en", nullptr, nullptr, "en_US.UTF-8", "zh", "TW", ""},  // LANGUAGE's first entry
        {"", nullptr, "", "ja_JP.eucJP", "ja", "JP", ""},                  // empty values are unset
        {"nl_NL", nullptr, nullptr, "C", "", "", ""},                      // LANGUAGE needs a locale
        {nullptr, nullptr, nullptr, "POSIX", "", "", ""},
        {nullptr, nullptr, nullptr, nullptr, "", "", ""},
        {nullptr, nullptr, nullptr, "sr_RS@latin", "sr", "RS", "latin"},
        {nullptr, nullptr, nullptr, "zh-Hant-HK", "zh", "HK", "Hant"},
        {nullptr, nullptr, nullptr, "nb", "nb", "", ""},
        {nullptr, nullptr, nullptr, "1234", "", "", ""},
    };
    for (const Case& c : cases) {
        const SystemLocale l = SystemLocale::Choose(c.language, c.lcAll, c.lcMessages, c.lang);
        // Nulls are replaced first, because a std::string cannot be built from one.
        const std::string at =
            std::string(c.lang ? c.lang : "(none)") + " / " + (c.language ? c.language : "");
        EXPECT_EQ(l.Language, c.code) << at;
        EXPECT_EQ(l.Territory, c.territory) << at;
        EXPECT_EQ(l.Script, c.script) << at;
    }
}

}  // namespace
