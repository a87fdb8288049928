/*
 * Checks how locale variables turn into a list of preferred languages, a localization key, and the
 * code page, abbreviations and language number that belong to a key. PreferredLanguages and
 * AppLocalization take the look-up as a function, so the tests hand them TestEnvironment, which
 * reads the shared map gEnvironment. The map is replaced as a whole before a call, so no variable
 * carries over from one expectation to the next.
 */
#include "WIN/win_Locale.h"
#include "WIN/win_Encoding.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// The environment the readers below see.
std::map<std::string, std::string> gEnvironment;

const char* TestEnvironment(const char* name)
{
    // An absent name gives null, as getenv does, while a variable set to nothing gives a pointer
    // to empty text. The pointer holds only until gEnvironment is replaced.
    const auto found = gEnvironment.find(name);
    return found == gEnvironment.end() ? nullptr : found->second.c_str();
}

std::vector<std::string> Preferred(std::map<std::string, std::string> environment)
{
    gEnvironment = std::move(environment);
    return win::PreferredLanguages(TestEnvironment);
}
} // namespace

TEST(Locale, PreferredLanguagesFollowTheLocaleEnvironment)
{
    using L = std::vector<std::string>;
    EXPECT_EQ(Preferred({}), L{});
    // A LANG of C or POSIX switches translation off, so LANGUAGE is not even looked at.
    EXPECT_EQ(Preferred({{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}), L{});
    EXPECT_EQ(Preferred({{"LANG", "POSIX"}}), L{});
    EXPECT_EQ(Preferred({{"LANG", "pt_BR.UTF-8"}}), L{"pt-BR"});
    EXPECT_EQ(Preferred({{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}), L{"fr-FR"});
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. Encoding and modifier are cut off:
    // sr_RS@latin gives sr-RS.
    EXPECT_EQ(Preferred({{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "sr_RS@latin"}}),
              L{"sr-RS"});
    // LANGUAGE replaces the locale's own language, so de-DE is not in the result. The empty item
    // between the two colons and the second zh_TW are dropped.
    EXPECT_EQ(Preferred({{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "zh_TW:en::zh_TW"}}),
              (L{"zh-TW", "en"}));
    EXPECT_EQ(Preferred({{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}), L{"de-DE"});
}

TEST(Locale, LocalizationKeysNameTheTableRows)
{
    // The region decides the key for Chinese and Brazilian Portuguese and is dropped in the other
    // rows. Either separator works, and case is ignored.
    const std::map<std::string, std::string> cases = {
        {"th-TH", "th"},        {"pt-BR", "pt-BR"}, {"pt_PT", "pt"},      {"zh-CN", "zh-Hans"},
        {"zh-Hans", "zh-Hans"}, {"zh", "zh-Hans"},  {"zh-TW", "zh-Hant"}, {"zh_HK", "zh-Hant"},
        {"nb_NO", "nb"},        {"EN-us", "en"},
    };
    for (const auto& [language, key] : cases)
        EXPECT_EQ(win::LocalizationKey(language), key) << language;

    gEnvironment = {{"LANG", "th_TH.UTF-8"}};
    EXPECT_EQ(win::AppLocalization(TestEnvironment), "th");
    gEnvironment = {};
    EXPECT_EQ(win::AppLocalization(TestEnvironment), "en");
}

TEST(Locale, LanguageFormsOfEachKey)
{
    // The rows for ro and DE get the English forms, yet their ISO code still comes from the key
    // itself, with its case kept.
    const struct
    {
        const char* key;
        std::uint16_t codePage;
        const wchar_t* abbreviation;
        const wchar_t* culture;
        std::uint16_t languageId;
        const wchar_t* iso;
    } cases[] = {
        {"th", 874, L"tha", L"th", 1054, L"th"},
        {"en", 1252, L"enu", L"en", 1033, L"en"},
        {"pt-BR", 1252, L"ptb", L"pt", 1046, L"pt"},
        {"pt", 1252, L"ptg", L"pt-PT", 2070, L"pt"},
        {"zh-Hans", 936, L"chs", L"zh-Hans", 2052, L"zh"},
        {"zh_TW", 950, L"cht", L"zh-Hant", 1033, L"zh"},
        {"ar", 1256, L"aru", L"ar", 1033, L"ar"},
        {"uk", 1251, L"ukr", L"uk", 1033, L"uk"},
        {"ro", 1252, L"enu", L"en", 1033, L"ro"},
        {"DE", 1252, L"enu", L"en", 1033, L"DE"},
    };
    for (const auto& c : cases)
    {
        const win::LanguageForms_t forms = win::LanguageFormsOf(c.key);
        EXPECT_EQ(forms.windowsCodePage, c.codePage) << c.key;
        EXPECT_STREQ(forms.winLangId, c.abbreviation) << c.key;
        EXPECT_STREQ(forms.dotNetLangId, c.culture) << c.key;
        EXPECT_EQ(forms.languageId, c.languageId) << c.key;
        EXPECT_EQ(win::ISOLanguageCode(c.key), c.iso) << c.key;
    }
}

TEST(Locale, AppEncodingFollowsTheCodePage)
{
    EXPECT_EQ(win::AppCodePage(), 1200);
    EXPECT_EQ(win::AppEncoding(), win::EncodingOfWindowsCodePage(win::WindowsCodePage()));
    EXPECT_EQ(win::EncodingOfWindowsCodePage(1252), win::gcEncodingWindowsLatin1);
    EXPECT_EQ(win::Utf8Encoding(), 0x08000100u);
    EXPECT_EQ(win::AsciiEncoding(), 0x0600u);
    EXPECT_EQ(win::SystemEncoding(), win::Utf8Encoding());
    EXPECT_FALSE(win::PreferredISOLangIDs().empty());
}
