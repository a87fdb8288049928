// Which texts are activity types, their display names from the table "ADV", and their
// picture names.
#include "ADV/adv_ActivityTypes.h"

#include "WIN/tests/win_TestResources.h"

#include <gtest/gtest.h>

namespace
{
TEST(ActivityTypes, OnlyTheTwentyTypesAreKnownExactly)
{
    const wchar_t* const types[] = {L"Hiking",           L"Running",       L"Off Roading",
                                    L"Bicycling",        L"Dirt Biking",   L"Motorcycling",
                                    L"Walking",          L"Rock Climbing", L"Mountaineering",
                                    L"Hunting",          L"Skiing",        L"Snowboarding",
                                    L"Mountain Biking",  L"Geocaching",    L"Gliding",
                                    L"Horseback Riding", L"Trekking",      L"Cross Country Skiing",
                                    L"Scenic Drive",     L"Touring"};
    // Has to be an assertion that ends the test: the loop below indexes both lists with one
    // counter and would run past the shorter one.
    ASSERT_EQ(std::size(types), adv::gcActivityTypes.size());
    for (std::size_t i = 0; i < std::size(types); ++i)
    {
        EXPECT_EQ(std::wstring(adv::gcActivityTypes[i]), types[i]) << "in order";
        EXPECT_TRUE(adv::IsKnownActivityType(types[i])) << types[i];
    }
    // Near misses: another case, a blank before or after, a doubled inner blank and the empty
    // text. "All Activities" is refused as well, although the table of display names may hold it.
    for (const wchar_t* other : {L"All Activities", L"hiking", L" Hiking", L"Hiking ", L"",
                                 L"Cross  Country Skiing", L"HIKING"})
        EXPECT_FALSE(adv::IsKnownActivityType(other)) << other;
}

TEST(ActivityTypes, PictureNamesKeepInnerBlanksAndFallBackToDefault)
{
    // A known type is set between "Adv Activity " and ".png" or " Template" with its blanks kept,
    // so "Off Roading" gives "Adv Activity Off Roading.png". Other texts, even "hiking" in lower
    // case, get the name with "Default" in that place.
    const struct
    {
        const wchar_t* type;
        const wchar_t* image;
        const wchar_t* small;
    } cases[] = {
        {L"Hiking", L"Adv Activity Hiking.png", L"Adv Activity Hiking Template"},
        {L"Off Roading", L"Adv Activity Off Roading.png", L"Adv Activity Off Roading Template"},
        {L"Cross Country Skiing", L"Adv Activity Cross Country Skiing.png",
         L"Adv Activity Cross Country Skiing Template"},
        {L"Kayaking", L"Adv Activity Default.png", L"Adv Activity Default Template"},
        {L"All Activities", L"Adv Activity Default.png", L"Adv Activity Default Template"},
        {L"hiking", L"Adv Activity Default.png", L"Adv Activity Default Template"},
        {L"", L"Adv Activity Default.png", L"Adv Activity Default Template"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(adv::ActivityTypeImageName(c.type), c.image) << c.type;
        EXPECT_EQ(adv::ActivityTypeSmallImageName(c.type), c.small) << c.type;
    }
}

TEST(ActivityTypes, DisplayNamesComeFromTheAdventureTable)
{
    // English ships no table: a type shows as itself.
    EXPECT_EQ(adv::LocalizeType(L"Scenic Drive"), L"Scenic Drive");

    // Created after the English check above, which has to run while no German table is in place.
    const win::test::TestResources_t german("de_DE.UTF-8");
    // The rows for "All Activities" and "hiking" are there on purpose. Neither is a type, so the
    // loop at the end can show that a text is tested for being a type before its translation is
    // used; without these rows it would pass even if the test were dropped.
    german.Write("strings/de/ADV.txt", "Hiking\tWandern\nScenic Drive\tPanoramafahrt\n"
                                       "All Activities\tAlle Aktivit\xc3\xa4ten\n"
                                       "hiking\twandern\n");
    EXPECT_EQ(adv::LocalizeType(L"Hiking"), L"Wandern");
    EXPECT_EQ(adv::LocalizeType(L"Scenic Drive"), L"Panoramafahrt");
    // A known type without a row in the table, so this is the fallback of the lookup, not the
    // refusal of an unknown type.
    EXPECT_EQ(adv::LocalizeType(L"Touring"), L"Touring") << "no translation: the key";
    for (const wchar_t* other : {L"All Activities", L"hiking", L"Kayaking", L""})
        EXPECT_EQ(adv::LocalizeType(other), other) << "no type, so not translated: " << other;
}
} // namespace
