/*
 * Checks how map city searches take their input, copy themselves and hand out results, using
 * search objects filled by hand instead of a map. Criteria convert a wide name to encoded text,
 * AcceptCriteria carries that text's length and the numbers into the search's engine record, and
 * ProduceResult turns the record into a found object owned by the caller. The record points at a
 * name buffer and a position, so the copy tests check that a copied search has its own.
 */
#include "MPL/map/mpl_MdbCity.h"
#include "MPL/map/mpl_MdbJpn.h"

#include "WIN/win_Encoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
const win::StringEncoding_t gcMdbCityTestLatin1 = win::gcEncodingWindowsLatin1;

TEST(MdbCityTest, CriteriaUpperCaseOnlyWhenConstructed)
{
    // Only the constructor upper-cases: ü is 0xFC in Latin-1 and becomes 0xDC, while the later
    // Name call keeps 0xFC. In the expected literals the hex escape ends at the following R or r,
    // since neither is a hex digit.
    mpl::MdbCityCriteria_t city(L"Zürich", gcMdbCityTestLatin1, gcMdbCityTestLatin1, 3);
    EXPECT_EQ("Z\xDCRICH", city.Text());
    EXPECT_EQ(3u, city.Mode());
    city.Name(L"Zürich");
    EXPECT_EQ("Z\xFCrich", city.Text());

    // The parent number comes before the last argument here, so 7 is the prefecture, whereas the
    // plain city criteria end with the mode.
    mpl::MdbJpnCityCriteria_t jpn(L"abc", gcMdbCityTestLatin1, gcMdbCityTestLatin1, 7, 1);
    EXPECT_EQ("ABC", jpn.Text());
    jpn.Name(L"abc");
    EXPECT_EQ("abc", jpn.Text());
    EXPECT_EQ(7u, jpn.Prefecture());
}

TEST(MdbCityTest, AcceptCriteriaFillsCountModeAndParent)
{
    MDB_srt_wa_tag_type noSort{};
    const mpl::MdbCityCriteria_t city(L"ber", gcMdbCityTestLatin1, gcMdbCityTestLatin1, 3);
    mpl::MdbCitySearch_t citySearch;
    citySearch.AcceptCriteria(city, noSort);
    // The count comes from the text, so "ber" gives 3; the mode passed above is also 3, and only
    // the 12 and 40 cases below tell their numbers apart.
    EXPECT_EQ(3u, citySearch.Record().typed);
    EXPECT_EQ(3u, citySearch.Record().match_flags);

    const mpl::MdbJpnCityCriteria_t jpnCity(L"ab", gcMdbCityTestLatin1, gcMdbCityTestLatin1, 12, 0);
    mpl::MdbJpnCitySearch_t jpnCitySearch;
    jpnCitySearch.AcceptCriteria(jpnCity, noSort);
    EXPECT_EQ(2u, jpnCitySearch.Record().typed);
    EXPECT_EQ(12u, jpnCitySearch.Record().prefecture);

    // An empty name is accepted and gives a count of 0, while the parent city 40 and the mode 8
    // still reach the record.
    const mpl::MdbJpnHousingAreaCriteria_t area(L"", gcMdbCityTestLatin1, gcMdbCityTestLatin1, 40,
                                                8);
    mpl::MdbJpnHousingAreaSearch_t areaSearch;
    areaSearch.AcceptCriteria(area, noSort);
    EXPECT_EQ(0u, areaSearch.Record().typed);
    EXPECT_EQ(8u, areaSearch.Record().match_flags);
    EXPECT_EQ(40u, areaSearch.Record().city);
}

TEST(MdbCityTest, CopiesAimAtTheirOwnBuffers)
{
    mpl::MdbCitySearch_t source;
    // This must hold before the raw strcpy calls below, which do no bounds check of their own.
    ASSERT_EQ(151u, source.Record().name_size);
    std::strcpy(source.Record().name, "BERLIN");
    source.Record().point->lat = 5;
    source.Record().index = 9;

    mpl::MdbCitySearch_t copy(source);
    // Pointer comparison: equal text alone would also pass if both records shared one buffer.
    EXPECT_NE(source.Record().name, copy.Record().name);
    EXPECT_NE(source.Record().point, copy.Record().point);
    EXPECT_EQ("BERLIN", copy.Label());
    EXPECT_EQ(5, copy.Record().point->lat);

    // The engine steps the copy: the source keeps its text and point.
    std::strcpy(copy.Record().name, "BERN");
    copy.Record().point->lat = 6;
    EXPECT_EQ("BERLIN", source.Label());
    EXPECT_EQ(5, source.Record().point->lat);

    // Assignment copies the text only up to its zero byte and re-aims; self-assignment keeps.
    mpl::MdbCitySearch_t assigned;
    assigned = copy;
    EXPECT_EQ("BERN", assigned.Label());
    // After strcpy of "BERN" over "BERLIN" the buffer of copy holds B E R N 0 N 0, so its index 5
    // is still 'N'. A zero here shows that the leftover bytes past the terminator were not carried
    // over.
    EXPECT_EQ('\0', assigned.Record().name[5]);
    EXPECT_EQ(assigned.Record().point->lat, 6);
    // The reference makes both sides of the assignment the same object, so the text must survive
    // being copied onto itself.
    const mpl::MdbCitySearch_t& self = assigned;
    assigned = self;
    EXPECT_EQ("BERN", assigned.Label());

    mpl::MdbJpnPrefectureSearch_t prefecture;
    std::strcpy(prefecture.Record().name, "TOKYO");
    const mpl::MdbJpnPrefectureSearch_t prefectureCopy(prefecture);
    EXPECT_NE(prefecture.Record().name, prefectureCopy.Record().name);
    EXPECT_STREQ("TOKYO", prefectureCopy.Record().name);
}

TEST(MdbCityTest, LabelStopsAtTheBufferEnd)
{
    mpl::MdbCitySearch_t search;
    // All 151 bytes become 'A' with no terminator, so Label has to stop at the buffer size; a
    // plain strlen would read past the end. The copy below has to cope with the same unterminated
    // text.
    std::memset(search.Record().name, 'A', search.Record().name_size);
    EXPECT_EQ(151u, search.Label().size());
    const mpl::MdbCitySearch_t copy(search);
    EXPECT_EQ(151u, copy.Label().size());
}

TEST(MdbCityTest, ProduceResultAllocatesOnceThenOverwrites)
{
    mpl::MdbCitySearch_t city;
    // A null pointer asks ProduceResult to allocate, and the pointer is passed by reference so the
    // new object comes back through it. The caller then owns that object.
    mpl::FoundMdbCity_t* found = nullptr;
    city.Record().index = 4;
    city.ProduceResult(found);
    std::unique_ptr<mpl::FoundMdbCity_t> owner(found);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(4u, found->City());
    city.Record().index = 11;
    city.ProduceResult(found);
    // The second call must reuse the object: a replacement would leave owner holding the old one
    // and nobody freeing the new one.
    EXPECT_EQ(owner.get(), found);
    EXPECT_EQ(11u, found->City());

    // Japanese: with a name label given, and through the alternate search, where the matched
    // label names the record both ways.
    mpl::MdbJpnCitySearch_t jpn;
    jpn.Record().current = 3;
    jpn.Record().label = 70;
    mpl::FoundMdbJpnCity_t* jpnFound = nullptr;
    jpn.ProduceResult(jpnFound, 90);
    std::unique_ptr<mpl::FoundMdbJpnCity_t> jpnOwner(jpnFound);
    EXPECT_EQ(3u, jpnFound->Record());
    EXPECT_EQ(70u, jpnFound->DisplayLabel());
    EXPECT_EQ(90u, jpnFound->NameLabel());
    // Without a label argument the record's own label 70 overwrites the name label 90 left by the
    // previous call.
    jpn.ProduceResult(jpnFound);
    EXPECT_EQ(jpnOwner.get(), jpnFound);
    EXPECT_EQ(70u, jpnFound->NameLabel());
    EXPECT_EQ(jpnFound->DisplayLabel(), jpnFound->NameLabel());

    mpl::MdbJpnHousingAreaSearch_t area;
    area.Record().current = 8;
    area.Record().label = 2;
    mpl::FoundMdbJpnHousingArea_t* areaFound = nullptr;
    area.ProduceResult(areaFound);
    std::unique_ptr<mpl::FoundMdbJpnHousingArea_t> areaOwner(areaFound);
    EXPECT_EQ(8u, areaFound->Record());
    EXPECT_EQ(2u, areaFound->NameLabel());
}
} // namespace
