// The engine's language code of the interface language, and heights and depths in metres.
#include "MPL/core/mpl_Language.h"
#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_MapUnits.h"

#include "UNT/MDB/core/mdb_Hooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The locale environment of one case.
const char* gLanguageTestLang = nullptr;
// Answers for LANG alone and null for any other name, so a case depends on its own row and not on
// the locale of the machine running the test.
const char* LanguageTestEnvironment(const char* name)
{
    return std::strcmp(name, "LANG") == 0 ? gLanguageTestLang : nullptr;
}
} // namespace

// The region counts where a language has several codes: pt_BR gives 35 and pt_PT 16, zh_TW 39 and
// zh_CN 38. A missing locale, "C" and ro_RO all end at 4, the code en_GB also has.
TEST(EngineLanguage, EveryLocaleHasItsCodeAndOthersAreEnglish)
{
    const struct
    {
        const char* lang;
        std::uint8_t code;
    } cases[] = {
        {"pt_BR.UTF-8", 35}, {"pt_PT.UTF-8", 16}, {nullptr, 4},       {"C", 4},
        {"ro_RO.UTF-8", 4},  {"nb_NO.UTF-8", 15}, {"no_NO", 15},      {"zh_TW.UTF-8", 39},
        {"zh_CN.UTF-8", 38}, {"he_IL", 47},       {"en_GB.UTF-8", 4}, {"de_AT", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lang ? c.lang : "no language");
        gLanguageTestLang = c.lang;
        EXPECT_EQ(c.code, mpl::EngineLanguage(LanguageTestEnvironment));
    }
    EXPECT_EQ(15, mpl::EngineLanguageOf("no"));
    EXPECT_EQ(43, mpl::EngineLanguageOf("uk"));
    EXPECT_EQ(4, mpl::EngineLanguageOf(""));
}

TEST(EngineLanguage, TheHookAnswersTheCodeOfTheFirstCallForTheProcess)
{
    const std::uint8_t first = mpl::MdbGetLanguage();
    const char* saved = std::getenv("LANGUAGE");
    // The text is copied because setenv may invalidate the pointer getenv returned; after that the
    // pointer serves only to tell unset from empty.
    const std::string restore = saved ? saved : "";
    // The new language must differ from the one already answered, or a fresh look at the
    // environment would go unnoticed. With 35 held, "pt_BR" would give 35 again, so "fr" is taken.
    setenv("LANGUAGE", first == 35 ? "fr" : "pt_BR", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(first, mpl::MdbGetLanguage());
    mpl::InstallLanguageHook();
    EXPECT_EQ(first, MDB_get_language());
    if (saved)
        setenv("LANGUAGE", restore.c_str(), 1);
    else
        unsetenv("LANGUAGE");
}

TEST(MapUnits, UnitCodesConvertToMetresAndOthersThrow)
{
    const struct
    {
        double value;
        unsigned char code;
        // Worked from the rows: 10 * 0.3048 = 3.048 for code 0, 12.3 * 0.3048 = 3.74904 for code 1
        // (tenths), 5 / 10 = 0.5 for code 3.
        double metres;
    } cases[] = {{10, 0, 3.048}, {123, 1, 3.74904}, {7.5, 2, 7.5}, {5, 3, 0.5}, {10, 4, 18.288}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.metres, mpl::MdbUnitsToMeters(c.value, c.code)) << int{c.code};
    // 5 is the first value past the codes converted above and 255 the largest an unsigned char
    // holds.
    for (const unsigned char code : {5, 255})
        EXPECT_THROW(mpl::MdbUnitsToMeters(1, code), mpl::MapException_t);
}

TEST(MapUnits, LabelsStartingWithANumberGiveFeetInMetres)
{
    EXPECT_DOUBLE_EQ(3.81, mpl::GetDepthFromLabel(L"12.5 ft").Value());
    EXPECT_DOUBLE_EQ(30.48, mpl::GetElevationFromLabel(L"  100ft").Value());
    EXPECT_DOUBLE_EQ(-3.048, mpl::GetElevationFromLabel(L"-10").Value());
    // Leading blanks are skipped, but a word before the number is not, and a label without a
    // number gives an unknown value instead of 0.
    for (const wchar_t* label : {L"Peak 120", L"", L" ", L"ft 12"})
    {
        EXPECT_FALSE(mpl::GetDepthFromLabel(label).IsKnown()) << label;
        EXPECT_FALSE(mpl::GetElevationFromLabel(label).IsKnown()) << label;
    }
}
