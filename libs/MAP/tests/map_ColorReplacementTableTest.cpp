/*
 * Checks the colour sets looked up by light code and by buoy code, and the options derived from an
 * application name. Unknown light codes give the unlit colours and add a line to the debug log,
 * while unknown buoy codes give white. The log can only be checked if its setting was on before
 * first use, so a global test environment switches it on ahead of the tests. Tests that count log
 * lines skip themselves when that came too late.
 */
#include "MAP/map_ColorReplacementTable.h"
#include "MAP/map_ApplicationOptions.h"
#include "MAP/map_Color.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using Lights_t = map::ColorReplacementTable_t::LightColors_t;
using Buoys_t = map::ColorReplacementTable_t::BouyColors_t;

// The debug log is on for these tests when the setting is on before the log is first used.
class MapDebugLogOn : public ::testing::Environment
{
public:
    void SetUp() override
    {
        win::test::TestTree();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
    }
};
// The registration happens while statics are initialised, so googletest runs SetUp before the
// first test. Googletest owns the environment and deletes it; this pointer must not be deleted.
const auto* const gcMapDebugLogOn = ::testing::AddGlobalTestEnvironment(new MapDebugLogOn);

// Counts over the whole file, including lines that other tests left, so only the difference
// between two calls means anything.
std::size_t CountInDebugLog(const std::string& text)
{
    std::ifstream file(win::FsPath(win::DebugServer().Path()));
    std::stringstream log;
    log << file.rdbuf();
    std::size_t count = 0;
    for (auto at = log.str().find(text); at != std::string::npos;
         at = log.str().find(text, at + text.size()))
        ++count;
    return count;
}

TEST(ColorReplacement, LightColoursByCode)
{
    const auto& table = map::ColorReplacementTable();
    const Lights_t unlit(map::gcTransparent, map::gcTransparent, map::gcTransparent);
    EXPECT_EQ(table.LightColors(0), unlit);
    EXPECT_EQ(table.LightColors(1), Lights_t(map::gcRed, map::gcBlack, map::gcWhite));
    // Opaque, with red 0, green 0xC8 (200) and blue 0.
    EXPECT_EQ(table.LightColors(2).mValues[0], 0xFF00C800u);
    EXPECT_EQ(table.LightColors(8), Lights_t(map::gcOrange, map::gcBlack, map::gcWhite));
}

TEST(ColorReplacement, UnknownLightCodeLogsOnceAndIsUnlit)
{
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    const std::string message = "Unknown light color. Substituting unlit.";
    const std::size_t before = CountInDebugLog(message);
    const Lights_t& light = map::ColorReplacementTable().LightColors(9);
    EXPECT_EQ(light.mValues, (std::array<std::uint32_t, 3>{0, 0, 0}));
    EXPECT_EQ(CountInDebugLog(message), before + 1);
    // The line is written once per lookup of an unknown code, not once per run: 9 and 255 add one
    // each, and the known code 8 adds none.
    map::ColorReplacementTable().LightColors(255);
    EXPECT_EQ(CountInDebugLog(message), before + 2);
    map::ColorReplacementTable().LightColors(8);
    EXPECT_EQ(CountInDebugLog(message), before + 2);
}

TEST(ColorReplacement, BuoyColoursByCode)
{
    const auto& table = map::ColorReplacementTable();
    const Buoys_t white(map::gcWhite, map::gcWhite, map::gcWhite, map::gcWhite);
    EXPECT_EQ(table.BouyColors(0), white);
    // 48 is the first code after the last one checked with colours of its own, 47, and 255 is the
    // largest a byte can hold; both fall back to the same white as code 0.
    EXPECT_EQ(table.BouyColors(48), white);
    EXPECT_EQ(table.BouyColors(255), white);
    EXPECT_EQ(table.BouyColors(13),
              Buoys_t(map::gcBlack, map::gcYellow, map::gcYellow, map::gcBlack));
    EXPECT_EQ(table.BouyColors(45),
              Buoys_t(map::gcRed, map::gcMarineMapGreen, map::gcMarineMapGreen, map::gcYellow));
    EXPECT_EQ(table.BouyColors(46).mValues[3], 0xFFC0C0C0u);
    EXPECT_EQ(table.BouyColors(47),
              Buoys_t(map::gcOrange, map::gcOrange, map::gcYellow, map::gcYellow));
}

TEST(ApplicationOptions, FamilyNamesAreFoundInAnyCase)
{
    // The family name may stand anywhere in the application name and in any case, but it must be
    // unbroken: a space inside it is no match, and neither is an empty name.
    const std::pair<std::wstring, bool> cases[] = {
        {L"HollowMere", true}, {L"my-kestrove-app", true}, {L"KESTROVE", true},
        {L"Kelvane", false},   {L"Hollow Mere", false},    {L"", false}};
    for (const auto& [name, family] : cases)
    {
        const map::ApplicationOptions_t options(name);
        EXPECT_EQ(options.mFamilyApplication, family);
        EXPECT_TRUE(options.mSecondFlag);
    }
    // The options of the running program itself, whose name has no family name in it.
    EXPECT_FALSE(map::ApplicationOptions().mFamilyApplication);
    EXPECT_TRUE(map::ApplicationOptions().mSecondFlag);
}
} // namespace
