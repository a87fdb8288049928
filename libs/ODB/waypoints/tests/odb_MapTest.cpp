/*
 * Pins the stored byte layout of maps, volumes and adventure metadata, the order of maps and the
 * way a volume builds its label. Expected records are spelled out with LeBytes_t, compared with
 * what Write produces, then read back into an object that holds other values, so a field the read
 * skips shows up as a difference. Cut or damaged records are read into a known old object, which
 * must come out unchanged.
 */
#include "ODB/maps/odb_Map.h"
#include "ODB/maps/odb_Volume.h"
#include "ODB/waypoints/odb_AdventureMetadata.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

namespace
{
using namespace odb::test;
using Numbers = std::vector<std::uint32_t>;

odb::Map_t SampleMap(const Numbers& extra)
{
    // The spaces around the name matter: the expected record and String() hold "North" without
    // them.
    odb::Map_t map(9, L" North ", 1234, L"Topo", L"Alps");
    map.ExtraNumbers(extra);
    return map;
}

bool SameFields(const odb::Map_t& a, const odb::Map_t& b)
{
    // The order of maps ignores names and extra numbers, so a check built on it would miss a
    // changed name; each field is compared instead.
    return a.MapId() == b.MapId() && a.Name() == b.Name() && a.ProductId() == b.ProductId() &&
           a.ProductName() == b.ProductName() && a.RegionName() == b.RegionName() &&
           a.ExtraNumbers() == b.ExtraNumbers();
}

TEST(Map, ExtraNumbersEndWithZero)
{
    // The product number 1234 comes before the map number 9, the reverse of the constructor's
    // argument order.
    const Bytes_t head =
        LeBytes_t().U32(1234).U32(9).CText("Topo").CText("North").CText("Alps").Vector();
    const struct
    {
        Numbers extra;
        Bytes_t tail;
    } cases[] = {
        {{7, 9}, LeBytes_t().U32(7).U32(9).U32(0).Vector()},
        {{}, LeBytes_t().U32(0).Vector()},
    };
    for (const auto& c : cases)
    {
        const odb::Map_t map = SampleMap(c.extra);
        Bytes_t expected = head;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Written(map, 182), expected);
        odb::Map_t read(1, L"old", 2, L"", L"");
        ASSERT_TRUE(ReadWhole(read, expected, 182));
        EXPECT_TRUE(SameFields(read, map));
        EXPECT_EQ(read.String(), L"Map: North");
    }

    // A record that stops after the region name, without even the closing zero, still reads and
    // gives an empty list.
    odb::Map_t ended(1, L"old", 2, L"", L"");
    ASSERT_TRUE(ReadWhole(ended, head, 182));
    EXPECT_TRUE(SameFields(ended, SampleMap({})));
}

TEST(Map, CutOrDamagedRecordKeepsTarget)
{
    const odb::Map_t old(1, L"old", 2, L"", L"");
    const auto unchanged = [&old](const odb::Map_t& read) { return SameFields(read, old); };
    // Ending right after the region name is a complete record.
    const std::size_t afterRegion = 8 + 5 + 6 + 5;
    // The excepted length is 24: 8 bytes for the two numbers, then "Topo", "North" and "Alps" with
    // one closing byte each.
    ExpectCutBodiesFail<odb::Map_t>(SampleMap({7, 9}), old, 182, unchanged, {afterRegion});

    odb::Map_t read = old;
    // The list breaks off after two of the four bytes of its next number. That fails the read,
    // unlike a list that is absent altogether.
    const Bytes_t unended =
        LeBytes_t().U32(1).U32(2).CText("P").CText("M").CText("R").U32(7).U16(0).Vector();
    EXPECT_FALSE(ReadWhole(read, unended, 182));
    EXPECT_TRUE(unchanged(read));
}

TEST(Map, OrdersByProductThenMap)
{
    const odb::Map_t two(2, L"b", 5, L"", L"");
    const odb::Map_t ten(10, L"a", 5, L"", L"");
    const odb::Map_t otherProduct(1, L"c", 6, L"", L"");
    EXPECT_TRUE(two < ten);
    EXPECT_FALSE(ten < two);
    // Product 5 sorts before product 6 although map 10 is greater than map 1.
    EXPECT_TRUE(ten < otherProduct);
    EXPECT_TRUE(odb::Map_t(99, L"", 1, L"", L"") < odb::Map_t(1, L"", 2, L"", L""));
    // With equal product and map numbers neither map is less, whatever the names, so a std::set
    // keeps just one of them.
    EXPECT_FALSE(two < odb::Map_t(2, L"other", 5, L"", L""));
    EXPECT_FALSE(odb::Map_t(2, L"other", 5, L"", L"") < two);
    // Zeros would end the stored list early.
    EXPECT_EQ(SampleMap({7, 0, 9}).ExtraNumbers(), (Numbers{7, 9}));
}

TEST(Volume, Labels)
{
    odb::Volume_t volume(L"x");
    std::set<odb::Map_t> maps = {odb::Map_t(1, L"North", 1, L"", L""),
                                 odb::Map_t(2, L"South", 1, L"", L"")};
    // Automatic labelling is off for a volume built with a label, so this call leaves "x" alone.
    volume.AutoLabel(maps);
    EXPECT_EQ(volume.Label(), L"x");
    volume.AutomaticLabel(true);
    volume.AutoLabel(maps);
    EXPECT_EQ(volume.Label(), L"North, South");

    for (std::uint32_t id = 3; id < 20; ++id)
        maps.insert(odb::Map_t(id, L"Map " + std::to_wstring(id), 1, L"", L""));
    volume.AutoLabel(maps);
    // The label is cut at 50 characters: "North, " and "South, " take 7 each, "Map 3, " to "Map 7,
    // " another 35, and "M" is the 50th.
    EXPECT_EQ(volume.Label(), std::wstring(L"North, South, Map 3, Map 4, Map 5, Map 6, Map 7, M"));
    EXPECT_TRUE(volume.AutomaticLabel());

    // A label set by hand is cut to the same 50 characters and switches automatic labelling off.
    volume.Label(std::wstring(60, L'L'));
    EXPECT_EQ(volume.Label(), std::wstring(50, L'L'));
    EXPECT_FALSE(volume.AutomaticLabel());
    EXPECT_EQ(odb::Volume_t(std::wstring(51, L'v')).Label().size(), 50u);
}

TEST(Volume, AutoLabelStopsOnceFull)
{
    // The second name is not added: the first already fills the label.
    odb::Volume_t volume;
    volume.AutomaticLabel(true);
    volume.AutoLabel(
        {odb::Map_t(1, std::wstring(50, L'a'), 1, L"", L""), odb::Map_t(2, L"b", 1, L"", L"")});
    EXPECT_EQ(volume.Label(), std::wstring(50, L'a'));
    volume.AutoLabel(
        {odb::Map_t(1, std::wstring(49, L'a'), 1, L"", L""), odb::Map_t(2, L"b", 1, L"", L"")});
    // The 49 letters leave room for one character, so the separator ", " is cut to its comma.
    EXPECT_EQ(volume.Label(), std::wstring(49, L'a') + L",");
}

TEST(Volume, RecordForm)
{
    odb::Volume_t volume(L"Card");
    volume.AutomaticLabel(true);
    EXPECT_EQ(Written(volume, 182), LeBytes_t().CText("Card").U8(true).Vector());
    odb::Volume_t read(L"old");
    ASSERT_TRUE(RoundTrip(volume, read, 182));
    EXPECT_EQ(read, volume);
    const odb::Volume_t old(L"old");
    ExpectCutBodiesFail<odb::Volume_t>(volume, old, 182,
                                       [&old](const odb::Volume_t& v) { return v == old; });
}

TEST(AdventureMetadata, DescriptionPrecedesTitle)
{
    const odb::AdventureMetadata_t adventure("adv-1", L"Title", L"Desc", L"Hike", 3);
    bin::stringstream stream;
    stream.encodingp(win::Utf8Encoding());
    doc::Output_t out(stream, Header(182), L"");
    adventure.Write(out);
    // The record puts the description before the title, while the constructor takes the title
    // first.
    const Bytes_t expected =
        LeBytes_t().CText("adv-1").CText("Desc").CText("Title").CText("Hike").U32(3).Vector();
    EXPECT_EQ(stream.Buffer(), expected);

    const odb::AdventureMetadata_t old("old", L"t", L"d", L"y", 1);
    odb::AdventureMetadata_t read = old;
    stream.encodingg(win::Utf8Encoding());
    doc::Input_t in(stream, Header(182), L"");
    read.Read(in);
    EXPECT_FALSE(stream.fail());
    EXPECT_EQ(read, adventure);

    // A cut record changes nothing, not even the fields before the cut.
    for (std::size_t length = 0; length < expected.size(); ++length)
    {
        bin::stringstream cut(Bytes_t(expected.begin(), expected.begin() + length));
        cut.encodingg(win::Utf8Encoding());
        doc::Input_t cutIn(cut, Header(182), L"");
        read = old;
        read.Read(cutIn);
        EXPECT_TRUE(cut.fail()) << length;
        EXPECT_EQ(read, old) << length;
    }
}
} // namespace
