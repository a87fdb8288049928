// Elevations, heights, depths and photos of the open map object on writer-made tiles.
#include "MPL/map/mpl_MapElevation.h"
#include "MPL/core/mpl_MapUnits.h"
#include "MPL/host/tests/mpl_TestMaps.h"
#include "MPL/map/mpl_Map.h"

#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Dem.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Marine.h"
#include "mapwriter/mdbw_Photo.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
using ElevationTestRange_t = std::pair<glo::Optional_t<int>, glo::Optional_t<int>>;

// A constant layer at the level, with the limits and margin given.
mdbw::DemLayer_t ElevationTestLayer(std::uint8_t level, std::int16_t value, std::int16_t lowest,
                                    std::int16_t highest, std::uint16_t margin = 0)
{
    mdbw::DemLayer_t layer = mdbw::DemGridLayer(
        std::vector<std::vector<std::int16_t>>(8, std::vector<std::int16_t>(8, value)), 4, 4);
    layer.level = level;
    layer.lowest = lowest;
    layer.highest = highest;
    layer.near_value = margin;
    return layer;
}

// A folder holding "12345678.*" with levels 0 (24 bits) and 1 (22 bits), with the DEM when it
// has layers.
struct ElevationTestFolder_t
{
    explicit ElevationTestFolder_t(const mdbw::DemValues_t& dem)
    {
        auto files = mdbw::MakeTile({}).SeparateFiles("12345678");
        if (!dem.layers.empty())
            mdbw::AddDemFile(files, "12345678", dem);
        mplt::WriteFiles(folder, files);
    }
    mpl::Map_t Open() const { return mpl::Map_t(1, mplt::Database(folder), L"12345678", L""); }
    tst::ScratchFolder_t folder;
};

ElevationTestRange_t ElevationTestRangeOf(const mpl::Map_t& map, ElevationTestRange_t range,
                                          bool reset)
{
    map.GetDemElevationRange(range.first, range.second, reset);
    return range;
}

std::string ElevationTestText(const glo::Optional_t<int>& value)
{
    return value.IsKnown() ? std::to_string(value.Value()) : "-";
}

std::string ElevationTestText(const ElevationTestRange_t& range)
{
    return ElevationTestText(range.first) + ".." + ElevationTestText(range.second);
}

geo::Position_t ElevationTestAt(std::int32_t lat, std::int32_t lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}
} // namespace

TEST(MapElevation, EngineElevationsInMetresAndLevelLimitsInQ8)
{
    // The two lowest 32-bit values mean no elevation; lowest + 2 is the first real one:
    // -2147483646 / 256 = -8388607.9921875 metres. In the same unit 384 gives 1.5.
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    EXPECT_FALSE(mpl::DemElevationMeters(lowest).IsKnown());
    EXPECT_FALSE(mpl::DemElevationMeters(lowest + 1).IsKnown());
    ASSERT_TRUE(mpl::DemElevationMeters(lowest + 2).IsKnown());
    EXPECT_EQ(-8388607.9921875, mpl::DemElevationMeters(lowest + 2).Value());
    EXPECT_EQ(1.5, mpl::DemElevationMeters(384).Value());

    // Results are in 1/256 metre, so 3 metres give 768 and -2 give -512. The feet rows pin the
    // whole numbers that the conversion must reproduce. 100 feet give 7803 but -100 give -7804: a
    // negative limit is not the mirror of a positive one.
    const struct
    {
        std::int32_t value;
        bool metres;
        std::int32_t q8;
    } cases[] = {{100, false, 7803}, {1000, false, 78027}, {-100, false, -7804},
                 {0, false, 0},      {3, true, 768},       {-2, true, -512}};
    for (const auto& c : cases)
        EXPECT_EQ(c.q8, mpl::DemLimitToQ8(c.value, c.metres)) << c.value << " " << c.metres;
}

TEST(MapElevation, AMapWithoutDemAnswersNothingAndLeavesTheRangeAlone)
{
    const ElevationTestFolder_t folder({});
    const mpl::Map_t map = folder.Open();
    EXPECT_FALSE(map.HaveDemData());
    EXPECT_FALSE(map.GetDemElevation(ElevationTestAt(0xF00, 0x100)).IsKnown());
    EXPECT_EQ(0, map.InitializeDem(24));
    // Without a DEM nothing is merged in, so the reset flag alone decides: false hands 1..2 back,
    // while true clears both ends and they stay unknown.
    EXPECT_EQ("1..2", ElevationTestText(ElevationTestRangeOf(map, {1, 2}, false)));
    EXPECT_EQ("-..-", ElevationTestText(ElevationTestRangeOf(map, {1, 2}, true)));
    EXPECT_FALSE(mpl::Map_t().HaveDemData());
}

TEST(MapElevation, ElevationsAtAPositionInFeetAndMetres)
{
    for (const bool feet : {false, true})
    {
        mdbw::DemValues_t dem;
        dem.flags = feet ? 1 : 0;
        // The layers differ in value, 1000 against 7, so the answer also shows that the reading
        // came from level 0.
        dem.layers = {ElevationTestLayer(0, 1000, 1000, 1000), ElevationTestLayer(1, 7, 7, 7)};
        const ElevationTestFolder_t folder(dem);
        const mpl::Map_t map = folder.Open();
        ASSERT_TRUE(map.HaveDemData());
        const glo::Optional_t<double> at = map.GetDemElevation(ElevationTestAt(0xE80, 0x180));
        ASSERT_TRUE(at.IsKnown()) << feet;
        // The answer is in metres for both units. 1000 feet become 78027 in 1/256 metre, as in the
        // limits test, which is 304.79296875 metres.
        EXPECT_EQ(feet ? 78027 / 256.0 : 1000.0, at.Value());
        // Copies share the engine's reader but not its buffer: the map must not go on reading
        // through the buffer of a copy that has gone.
        {
            const mpl::Map_t copy = map;
            EXPECT_EQ(at.Value(), copy.GetDemElevation(ElevationTestAt(0xE80, 0x180)).Value());
        }
        EXPECT_EQ(at.Value(), map.GetDemElevation(ElevationTestAt(0xE80, 0x180)).Value());
        // Outside the model.
        EXPECT_FALSE(map.GetDemElevation(ElevationTestAt(0x100000, 0x180)).IsKnown());

        // A resolution of a level chooses it; one that no level has chooses the first.
        const MDB_dem_wa_type& reader = map.WorkArea().dem_wa;
        // The reader refers into the map's own work area, so its level shows the effect of each
        // call. Choosing level 1 first makes the later 0 a real change and not a leftover.
        EXPECT_EQ(0, map.InitializeDem(22));
        EXPECT_EQ(1, reader.level);
        EXPECT_EQ(0, map.InitializeDem(5));
        EXPECT_EQ(0, reader.level);
    }
}

TEST(MapElevation, RangeOverTheLevelsWithTheirMarginsAccumulatesOverMaps)
{
    mdbw::DemValues_t feet;
    feet.flags = 1;
    feet.layers = {ElevationTestLayer(0, 100, 100, 500), ElevationTestLayer(1, 300, 300, 1000)};
    const ElevationTestFolder_t feetFolder(feet);
    // The range starts unknown and ends as the union over the levels: 100 to 500 and 300 to 1000
    // feet give 100 to 1000, or 7803 to 78027 in 1/256 metre.
    EXPECT_EQ("7803..78027", ElevationTestText(ElevationTestRangeOf(feetFolder.Open(), {}, false)));

    // Level 1 gives 0 and 0 and is left out; level 0 widens by its margin.
    mdbw::DemValues_t metres;
    // Level 0 covers 10 - 2 = 8 to 20 + 2 = 22 metres, which is 2048 to 5632. Were level 1
    // counted, its margin of 5 would pull the low end down to -5 metres, or -1280.
    metres.layers = {ElevationTestLayer(0, 15, 10, 20, 2), ElevationTestLayer(1, 0, 0, 0, 5)};
    const ElevationTestFolder_t metresFolder(metres);
    const mpl::Map_t map = metresFolder.Open();
    // One map serves the rows, so what accumulates is the caller's range. With reset the given
    // 100000..200000 is dropped. Without it each end widens if needed: 3000..4000 becomes
    // 2048..5632, while 0..9000 already contains the map's range and stays. In the half-known rows
    // the known end is lost too: the given 0 becomes 2048.
    const struct
    {
        ElevationTestRange_t given;
        bool reset;
        std::string expected;
    } cases[] = {
        {{100000, 200000}, true, "2048..5632"},
        {{3000, 4000}, false, "2048..5632"},
        {{0, 9000}, false, "0..9000"},
        // One side unknown: both are set.
        {{0, {}}, false, "2048..5632"},
        {{{}, 9000}, false, "2048..5632"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ElevationTestText(ElevationTestRangeOf(map, c.given, c.reset)))
            << ElevationTestText(c.given) << " " << c.reset;
}

namespace
{
// An object number carries the subdivision in its upper 16 bits and the point, counted from 1, in
// the lower: 0x20001 is point 1 of subdivision 2.
constexpr std::uint32_t gcHeightsTestHill = 0x20001;
constexpr std::uint32_t gcHeightsTestPeak = 0x20002;

// Subdivision 2 holds two points of type 101, "HILL" and "PEAK" with 1000 after the separator,
// and one line of the given type; local height/depth fields end the RGN data; the LBL photos
// are "ABC", an empty one and "DEFGH".
struct HeightsTestFolder_t
{
    explicit HeightsTestFolder_t(std::uint8_t lineType = 0x23)
    {
        mdbw::LabelArea_t area;
        const std::uint32_t hill = area.Add(mdbw::EightBitLabel("HILL"));
        // The literal is split because a hex escape takes as many hex digits as follow: in one
        // piece, the digits 1000 would become part of the escape instead of text after the
        // separator.
        const std::uint32_t peak = area.Add(mdbw::EightBitLabel("PEAK\x1F"
                                                                "1000"));
        std::vector<mdbw::SubdivSpec_t> s(2);
        s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
        s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
        s[1].sections[0] = mdbw::Concat(
            {mdbw::PointRecord(0x65, hill, 4, 4), mdbw::PointRecord(0x65, peak, 6, 6)});
        s[1].sections[2] = mdbw::ShapeRecord(lineType, hill, 0, 0, mdbw::EncodeDeltas({{2, 2}}));
        mdbw::TileValues_t v;
        v.levels = {{0, 24, 0}, {1, 22, 0}};
        mdbw::PutSubdivisions(v, s);
        // The type lists are ordered unlike the sections above: here index 0 takes the line type
        // and index 2 the point type, there index 0 holds the points and index 2 the line.
        v.type_lists[0] = {lineType, 0, 0};
        v.type_lists[2] = {0x65, 0, 0};
        // This has to follow PutSubdivisions: the local fields must be the last bytes of the RGN
        // data, because the area test finds them by counting back from its end.
        v.rgn_data.insert(v.rgn_data.end(), localFields.begin(), localFields.end());
        mdbw::Tile_t tile = mdbw::MakeTile(v);
        mdbw::Subfile_t& lbl = tile.Get("LBL");
        // The index holds start offsets, and a photo ends where the next one starts: 0 to 3 is
        // ABC, 3 to 3 is empty, and the last runs from 3 to the end of the eight bytes.
        mdbw::PutPhotos(lbl, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, {{0}, {3}, {3}}, 0);
        mdbw::PutLabelArea(lbl, area, 9);
        files = tile.SeparateFiles("12345678");
        mplt::WriteFiles(folder, files);
    }
    mpl::Map_t Open() const { return mpl::Map_t(1, mplt::Database(folder), L"12345678", L""); }

    // 305 tenths of a foot (a height), 12 m (a depth).
    const mdbw::Bytes_t height = mdbw::Concat({mdbw::VarSize(3), {0x0B, 0x31, 0x01}});
    // The size counts the bytes after it, 2 here and 3 for the height, whose value is
    // little-endian: 0x31, 0x01 is 305, so 30.5 feet or 9.2964 metres.
    const mdbw::Bytes_t depth = mdbw::Concat({mdbw::VarSize(2), {0x04, 12}});
    // Members are initialized in the order of declaration, so this must stay below height and
    // depth, which it joins.
    const mdbw::Bytes_t localFields = mdbw::Concat({height, depth});
    std::map<std::string, mdbw::Bytes_t> files;
    tst::ScratchFolder_t folder;
};

std::string HeightsTestText(const glo::Optional_t<double>& value)
{
    if (!value.IsKnown())
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value.Value());
    return text;
}
} // namespace

TEST(MapHeights, PointsFromAuxInfoDangerRecordsAndLabels)
{
    const HeightsTestFolder_t folder;
    const mpl::Map_t map = folder.Open();
    const std::string fromLabel = HeightsTestText(mpl::GetElevationFromLabel(L"1000"));
    const std::string depthFromLabel = HeightsTestText(mpl::GetDepthFromLabel(L"20"));
    // The rows show the units codes at work: 0 is feet (30 gives 9.1440), 2 metres, 3 tenths of a
    // metre (55 gives 5.5000) and 4 fathoms (5 gives 9.1440). Auxiliary kind 2 gives a depth, 3 a
    // height and 9 a danger record; 255 leaves it to the label, which type 98 reads as a depth and
    // 99 as a height.
    const struct
    {
        std::uint16_t type;
        std::uint8_t subtype;
        std::uint8_t auxKind, auxUnits;
        std::int32_t auxValue;
        std::uint8_t dangerKind, dangerUnits;
        std::uint32_t dangerValue;
        const wchar_t* label;
        std::string height, depth;
    } cases[] = {
        // Isolated dangers: subtypes 8 and 12 give heights, the others depths.
        {0x0104, 12, 9, 0, 0, 5, 0, 30, L"ROCK", "9.1440", "-"},
        {0x0104, 8, 9, 0, 0, 5, 2, 4, L"ROCK", "4.0000", "-"},
        {0x0104, 1, 9, 0, 0, 5, 4, 5, L"", "-", "9.1440"},
        {0x0104, 1, 9, 0, 0, 4, 4, 5, L"ROCK", "-", "-"},
        // The empty label comes before the danger record's height.
        {0x0104, 12, 9, 0, 0, 5, 0, 30, L"", "-", "-"},
        // Auxiliary info first, whatever the label; a units code beyond 4 gives nothing.
        {0x0104, 12, 3, 2, -12, 5, 0, 30, L"", "-12.0000", "-"},
        {98, 0, 2, 3, 55, 0, 0, 0, L"20", "-", "5.5000"},
        {98, 0, 2, 9, 55, 0, 0, 0, L"20", "-", "-"},
        {99, 0, 255, 0, 0, 0, 0, 0, L"1000", fromLabel, "-"},
        {99, 0, 255, 0, 0, 0, 0, 0, L"top", "-", "-"},
        {98, 0, 255, 0, 0, 0, 0, 0, L"20", "-", depthFromLabel},
        {98, 0, 255, 0, 0, 0, 0, 0, L"", "-", "-"},
    };
    for (const auto& c : cases)
    {
        mpl::Point_t point;
        point.main.type = c.type;
        point.main.subtype = c.subtype;
        point.aux.cls = c.auxKind;
        if (c.auxKind == 9)
        {
            point.aux.danger.depth_kind = c.dangerKind;
            point.aux.danger.unit = c.dangerUnits;
            point.aux.danger.depth = c.dangerValue;
        }
        else
        {
            point.aux.depth.unit = c.auxUnits;
            point.aux.depth.value = c.auxValue;
        }
        EXPECT_EQ(c.height, HeightsTestText(map.GetPointHeight(point, c.label)))
            << c.type << "/" << int(c.subtype) << " " << int(c.auxKind);
        EXPECT_EQ(c.depth, HeightsTestText(map.GetPointDepth(point, c.label)))
            << c.type << "/" << int(c.subtype) << " " << int(c.auxKind);
    }

    // Types 100 to 102 read their label again and take the number after the separator.
    EXPECT_EQ(fromLabel, HeightsTestText(map.GetPointHeight(map.Point(gcHeightsTestPeak), L"P")));
    // HILL has no separator and so no number. The label P passed in above has no number either, so
    // that height can only come from the label stored in the map.
    EXPECT_EQ("-", HeightsTestText(map.GetPointHeight(map.Point(gcHeightsTestHill), L"HILL")));
}

TEST(MapHeights, AreasFromAuxInfoAndLocalRecords)
{
    const HeightsTestFolder_t folder;
    const mpl::Map_t map = folder.Open();
    const MDB_work_area_tag_type& wa = map.WorkArea();
    // Turns a distance from the end of the RGN data into a position. The depth record is last, so
    // its own size leads to it; the height record before it needs the size of both.
    const auto fromEnd = [&](std::size_t bytes)
    { return static_cast<std::int32_t>(wa.rgn.rgn_data_offset + wa.rgn.rgn_data_size - bytes); };
    const std::int32_t heightAt = fromEnd(folder.localFields.size());
    const std::int32_t depthAt = fromEnd(folder.depth.size());
    // Field -1 means no local record. Kind 13 reads -1 as 4294967295, where kind 2 keeps the sign:
    // -10 feet give -3.0480. The kind 3 row draws on two sources: its height comes from the
    // auxiliary info, its depth from the local record.
    const struct
    {
        std::uint8_t auxKind, auxUnits;
        std::int32_t auxValue;
        std::int32_t field;
        std::string height, depth;
    } cases[] = {
        // A range's first value is unsigned.
        {13, 2, -1, -1, "-", "4294967295.0000"},
        {2, 0, -10, -1, "-", "-3.0480"},
        {3, 3, 25, depthAt, "2.5000", "12.0000"},
        {255, 0, 0, heightAt, "9.2964", "-"},
        {255, 0, 0, depthAt, "-", "12.0000"},
        // A local record that cannot be read gives nothing.
        {255, 0, 0, 0x7FFFFFF0, "-", "-"},
        {255, 0, 0, -1, "-", "-"},
    };
    for (const auto& c : cases)
    {
        mpl::Area_t area;
        area.aux.cls = c.auxKind;
        area.aux.depth.unit = c.auxUnits;
        area.aux.depth.value = c.auxValue;
        // The initializer has to run before the position is set, or it could overwrite it. One
        // field serves heights and depths; the record it points to tells which.
        mdb_init_lcl_flds(&area.main.lcl, gcMdbLclArea);
        area.main.lcl.field[2] = c.field;
        EXPECT_EQ(c.height, HeightsTestText(map.GetAreaHeight(area))) << int(c.auxKind);
        EXPECT_EQ(c.depth, HeightsTestText(map.GetAreaDepth(area))) << int(c.auxKind);
    }
}

TEST(MapElevation, ElevationDataIsAContourLineOrAnElevationPoint)
{
    // Both folders hold the same points of type 101 and differ just in the line type, so these
    // points do not count as elevation data and line type 0x20 makes the difference.
    EXPECT_FALSE(HeightsTestFolder_t(0x23).Open().HaveElevationData());
    const HeightsTestFolder_t contour(0x20);
    const mpl::Map_t map = contour.Open();
    const std::uint8_t resolution = map.Resolution();
    const mpl::Filter_t lines = map.LineTypes();
    EXPECT_TRUE(map.HaveElevationData());
    // The map's search settings are given back.
    EXPECT_EQ(resolution, map.Resolution());
    EXPECT_TRUE(lines.Equals(map.LineTypes()));
}

TEST(MapPhotos, PhotoBytesWithinTheMapFile)
{
    HeightsTestFolder_t folder;
    const mpl::Map_t map = folder.Open();
    const std::vector<unsigned char> before = {9, 9};
    std::vector<unsigned char> data = before;
    ASSERT_TRUE(map.GetPhotoData(0, data));
    EXPECT_EQ((std::vector<unsigned char>{'A', 'B', 'C'}), data);
    ASSERT_TRUE(map.GetPhotoData(2, data));
    EXPECT_EQ((std::vector<unsigned char>{'D', 'E', 'F', 'G', 'H'}), data);
    // An empty photo and one beyond the index leave the data as it was.
    data = before;
    EXPECT_FALSE(map.GetPhotoData(1, data));
    EXPECT_FALSE(map.GetPhotoData(3, data));
    EXPECT_EQ(before, data);

    // A damaged index whose last photo reaches far past the end of the file.
    for (const std::uint32_t end : {0x7FFFFFF0u, 0xFFFFFFF0u})
    {
        mdbw::Bytes_t& lbl = folder.files.at("12345678.LBL");
        // The first end is still positive as a signed 32-bit number, the second would be -16, so
        // the bounds check has to hold for both readings.
        const mdbw::Bytes_t field = mdbw::Le32(end);
        std::copy(field.begin(), field.end(), lbl.begin() + 406);
        mplt::WriteFiles(folder.folder, folder.files);
        const mpl::Map_t damaged = folder.Open();
        EXPECT_FALSE(damaged.GetPhotoData(2, data)) << end;
        EXPECT_EQ(before, data) << end;
        // The capacity shows what the contents cannot: the bad length must be rejected before the
        // vector is grown to it.
        EXPECT_LT(data.capacity(), 1000u) << end;
    }
}

TEST(MapPhotos, NoPhotoCountReadsNothing)
{
    // A map that is not open cannot be read: a count of 0 must not try.
    const mpl::Map_t closed;
    MDB_upinfo_tag_type info{};
    // Bit 8 marks a photo list and the low bits hold its length, here 0, so the flag and a
    // position alone must not cause a read.
    info.ext_items_byte = 8;
    info.ext_items_pos = 0x100;
    EXPECT_TRUE(closed.GetExtendedInfoPhotoIndices(info).empty());
}

namespace
{
// An auxiliary photo point (type 0x107, subtype 13) of the photo number.
mdbw::Bytes_t PhotosTestPoint(std::uint8_t photo, std::int16_t dlat)
{
    mdbw::AuxRecord_t r;
    r.type_byte = 7;
    r.subtype = 13;
    r.dlat = dlat;
    r.dlon = 1;
    r.class_fields = mdbw::ClassField(0, {photo, 0});
    return mdbw::AuxRecord(r);
}
} // namespace

TEST(MapPhotos, PhotoNumbersOfAPointInListOrder)
{
    // Subdivision 2 holds auxiliary points 1 (photo 2) and 2 (photo 0); the point's list
    // names point 1, a point that does not exist, and point 2.
    const mdbw::Bytes_t points = mdbw::Concat({PhotosTestPoint(2, 0x10), PhotosTestPoint(0, 0x20)});
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    s[1].sections[0] = mdbw::PointRecord(0x2F, 0, 4, 4);
    mdbw::TileValues_t v;
    // Dated as the engine's own tiles with extended points (with the default date the point
    // reads as missing).
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    const auto size = static_cast<std::uint32_t>(points.size());
    // Two subdivisions take three rows, the last one closing the second. In the third column
    // subdivision 1 spans 0 to 0 and subdivision 2 spans 0 to size, so both points belong to
    // subdivision 2.
    const mdbw::AuxLocations_t locations =
        mdbw::AuxLocations({{0, 0, 0}, {0, 0, 0}, {0, 0, size}}, 0x7);
    v.ext_offsets = locations.records;
    v.ext_offsets_rec_size = locations.rec_size;
    v.ext_offsets_flags = locations.flags;
    v.aux_data[2] = points;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::Subfile_t& lbl = tile.Get("LBL");
    mdbw::PutPhotos(lbl, {'A', 'B', 'C'}, {{0}, {1}, {2}}, 0);
    const mdbw::Bytes_t list =
        mdbw::Concat({mdbw::Le32(0x20001), mdbw::Le32(0x20007), mdbw::Le32(0x20002)});
    // The final position of the list is known only once the files are made, so it is appended here
    // and then found by its bytes.
    lbl.Append(list);
    const auto files = tile.SeparateFiles("12345678");
    const tst::ScratchFolder_t folder;
    mplt::WriteFiles(folder, files);
    const mdbw::Bytes_t& lblBytes = files.at("12345678.LBL");
    const auto listAt = std::search(lblBytes.begin(), lblBytes.end(), list.begin(), list.end());
    ASSERT_NE(lblBytes.end(), listAt);

    const mpl::Map_t map(1, mplt::Database(folder), L"12345678", L"");
    MDB_upinfo_tag_type info{};
    // 3 is the length of the list and 8 the flag for photos. The numbers come back in list order,
    // 2 before 0, and the missing point 0x20007 is skipped without ending the walk.
    info.ext_items_byte = 3 | 8;
    info.ext_items_pos = static_cast<std::uint32_t>(listAt - lblBytes.begin());
    EXPECT_EQ((std::vector<std::uint32_t>{2, 0}), map.GetExtendedInfoPhotoIndices(info));
    // A list that cannot be read gives nothing.
    for (const std::uint32_t position : {0x7FFFFFF0u, 0xFFFFFFFCu})
    {
        // Both positions lie past the end of the file. With the second, adding the 12 bytes of the
        // list wraps around in 32 bits to 8, so an end computed that way would look valid.
        info.ext_items_pos = position;
        EXPECT_TRUE(map.GetExtendedInfoPhotoIndices(info).empty()) << position;
    }
}
