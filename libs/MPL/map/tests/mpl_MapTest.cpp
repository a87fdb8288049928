// The open map object on writer-made tiles: opening both ways, identity and info, copies,
// boxes, features by index, local heights and depths, and labels with their cache.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"
#include "MPL/labels/mpl_LabelCase.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "TDB/tdb_Product.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "WIN/win_FsPath.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <string>

namespace
{
constexpr std::uint32_t gcMapTestPoint = 0x20001;
constexpr std::uint32_t gcMapTestLine = 0x20001;

// The labels of the test tile.
struct MapTestLabels_t
{
    std::uint32_t street, contour, signed_copyright, plain_copyright, empty;
};

struct MapTestOptions_t
{
    std::uint16_t code_page = 1252;
    std::uint32_t family = 0;
    std::uint32_t props = 0;
    unsigned copyrights = 2;
    bool sort = false;
    // Bytes put at the end of the RGN data (local fields read by position).
    mdbw::Bytes_t local_fields;
};

// Subdivision 2 holds a point labelled "MAIN STREET" and a depth contour (type 35) labelled
// "Fc 7.5 Meters"; the postcode table names the street label; the TRE copyright section
// lists the copyright labels in turn (signed, plain, empty).
mdbw::Tile_t MapTestTile(const MapTestOptions_t& options, MapTestLabels_t* labels = nullptr)
{
    mdbw::LabelArea_t area;
    MapTestLabels_t l;
    l.street = area.Add(mdbw::EightBitLabel("MAIN STREET"));
    l.contour = area.Add(mdbw::EightBitLabel("Fc 7.5 Meters"));
    l.signed_copyright = area.Add(mdbw::EightBitLabel("\xA9 Orvelt 2026"));
    l.plain_copyright = area.Add(mdbw::EightBitLabel("DATA CORP"));
    l.empty = area.Add(mdbw::EightBitLabel(""));
    if (labels)
        *labels = l;

    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    s[1].sections[0] = mdbw::PointRecord(0x2F, l.street, 4, 4);
    s[1].sections[2] = mdbw::ShapeRecord(0x23, l.contour, 0, 0, mdbw::EncodeDeltas({{2, 2}}));
    s[1].sections[3] =
        mdbw::ShapeRecord(0x4C, l.street, 0x10, 0x10, mdbw::EncodeDeltas({{1, 1}, {1, -1}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {0x23, 0, 0};
    v.type_lists[1] = {0x4C, 0, 0};
    v.type_lists[2] = {0x2F, 0, 0};
    v.code_page = options.code_page;
    v.family = options.family;
    v.props = options.props;
    v.net = true;
    v.rgn_data.insert(v.rgn_data.end(), options.local_fields.begin(), options.local_fields.end());
    mdbw::Tile_t tile = mdbw::MakeTile(v);

    mdbw::Bytes_t copyrights;
    const std::uint32_t cycle[3] = {l.signed_copyright, l.plain_copyright, l.empty};
    for (unsigned i = 0; i < options.copyrights; ++i)
    {
        const mdbw::Bytes_t id = mdbw::Le32(cycle[i % 3]);
        copyrights.insert(copyrights.end(), id.begin(), id.begin() + 3);
    }
    mdbw::Subfile_t& tre = tile.Get("TRE");
    tre.PutPosition(49, tre.Append(copyrights));
    tre.Put32(53, static_cast<std::uint32_t>(copyrights.size()));
    tre.Put16(57, 3);

    mdbw::Subfile_t& lbl = tile.Get("LBL");
    // Postcode 1 names the street, postcode 2 a label beyond the label data.
    mdbw::PutLblTable(lbl, 114,
                      mdbw::Concat({mdbw::Bytes_t{static_cast<std::uint8_t>(l.street),
                                                  static_cast<std::uint8_t>(l.street >> 8), 0},
                                    mdbw::Bytes_t{0xFF, 0xFF, 0x3F}}),
                      3);
    if (options.sort)
    {
        lbl.Put16(172, 7);
        lbl.Put16(174, 1);
    }
    mdbw::PutLabelArea(lbl, area, 9);
    return tile;
}

mdbw::Bytes_t MapTestSortFile()
{
    mdbw::SrtTable_t t;
    t.sort_id = 7;
    t.chars['a'] = {{{10, 1, 1, 0, 0}}};
    t.chars['b'] = {{{11, 1, 1, 0, 0}}};
    return mdbw::SrtFile({t});
}

// A folder holding the test tile as "12345678.*" (and its sort file "SORT.SRT").
struct MapTestFolder_t
{
    explicit MapTestFolder_t(const MapTestOptions_t& options = {})
    {
        mplt::WriteFiles(folder, MapTestTile(options, &labels).SeparateFiles("12345678"));
        if (options.sort)
            mplt::WriteFiles(folder, {{"SORT.SRT", MapTestSortFile()}});
    }
    tst::ScratchFolder_t folder;
    MapTestLabels_t labels{};
};

// Counts the engine's file reads (whole reads and pages) while it lives (the map library's hooks
// must be installed).
class MapTestReads_t
{
public:
    MapTestReads_t() : mSaved(MDB_get_host_hooks())
    {
        gRead = mSaved.fread;
        gPage = mSaved.get_fbuf;
        gCount = 0;
        MDB_host_hooks_type hooks = mSaved;
        hooks.fread = [](MDB_file_hndl_type f, std::int32_t o, void* d, std::uint32_t n,
                         const mdb_ltoh_type* l)
        {
            ++gCount;
            return gRead(f, o, d, n, l);
        };
        hooks.get_fbuf = [](MDB_file_hndl_type f, const std::uint8_t** d, std::uint32_t* b)
        {
            ++gCount;
            return gPage(f, d, b);
        };
        MDB_set_host_hooks(&hooks);
    }
    ~MapTestReads_t() { MDB_set_host_hooks(&mSaved); }
    static int Count() { return gCount; }

private:
    MDB_host_hooks_type mSaved;
    static inline int (*gRead)(MDB_file_hndl_type, std::int32_t, void*, std::uint32_t,
                               const mdb_ltoh_type*) = nullptr;
    static inline std::uint32_t (*gPage)(MDB_file_hndl_type, const std::uint8_t**,
                                         std::uint32_t*) = nullptr;
    static inline int gCount = 0;
};

// Title case as a test form: the first letter of each word upper, the rest lower; counted.
int gMapTestTitleCases = 0;
void MapTestTitleCase(std::wstring& text, const win::StringEncoding_t&)
{
    ++gMapTestTitleCases;
    bool start = true;
    for (wchar_t& c : text)
    {
        c = start ? static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)))
                  : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        start = c == L' ';
    }
}

struct MapTestTitleCase_t
{
    MapTestTitleCase_t()
    {
        gMapTestTitleCases = 0;
        mpl::SetTitleCaseHook(MapTestTitleCase);
    }
    ~MapTestTitleCase_t() { mpl::SetTitleCaseHook(nullptr); }
};
} // namespace

TEST(Map, UnopenedAndOpenedIdentity)
{
    const mpl::Map_t none;
    EXPECT_EQ(0u, none.ProductId());
    EXPECT_EQ(win::AsciiEncoding(), none.Locale());
    EXPECT_FALSE(none.IsOpen());

    for (const std::uint16_t codePage : {std::uint16_t{1252}, std::uint16_t{0}})
    {
        MapTestOptions_t options;
        options.code_page = codePage;
        MapTestFolder_t f(options);
        const mpl::Map_t map(0x00050003, mplt::Database(f.folder), L"12345678", L"");
        EXPECT_TRUE(map.IsOpen());
        EXPECT_EQ(0x1234567u, map.Id());
        EXPECT_EQ(0x00050003u, map.ProductId());
        EXPECT_EQ(5, map.UserHandle().family_id);
        EXPECT_EQ(L"12345678", map.Name());
        EXPECT_EQ(f.folder.W(), map.Database().Path());
        // Code page 0 is read as 1252.
        EXPECT_EQ(win::EncodingOfWindowsCodePage(1252), map.Encoding());
        EXPECT_EQ(map.Encoding(), map.Locale());
        EXPECT_EQ(22, map.MinResolution());
        EXPECT_EQ(24, map.MaxResolution());
        map.Resolution(24);
        EXPECT_EQ(24, map.Resolution());
    }
}

// A map and its sort file named outside ASCII open and read as their ASCII twins. A name the
// engine cannot hold (more than 10 bytes) opens as a missing map does, also when the cut falls
// inside a character, and also when a map of the cut name is there.
TEST(Map, NamesOutsideAsciiOpenAsTheirAsciiTwin)
{
    struct Case_t
    {
        const char* map;
        const char* sort;
        bool opens;
        // The name the map's files are written under, when not the map's.
        const char* files = nullptr;
    } cases[] = {
        {"12345678", "SORT", true},
        {"Caf\u00e9", "Caf\u00e9", true},
        {"\u6771\u4eac", "\u00d6sterr", true},
        {"Stra\u00dfe", "\u4e26\u3079", true},
        {"ABCDEFGHIJKL", "SORT", false},
        {"\u6771\u4eac\u90fd\u5e81", "SORT", false},
        {"ABCDEFGHIJKL", "SORT", false, "ABCDEFGHIJ"},
        {"\u00d6sterreich1", "SORT", false, "\u00d6sterreic"},
    };
    MapTestOptions_t options;
    options.sort = true;
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.map);
        tst::ScratchFolder_t folder;
        mplt::WriteFiles(folder, MapTestTile(options).SeparateFiles(c.files ? c.files : c.map));
        mplt::WriteFiles(folder, {{std::string(c.sort) + ".SRT", MapTestSortFile()}});
        const std::wstring mapName = win::WidePath(std::filesystem::path(c.map));
        const std::wstring sortName = win::WidePath(std::filesystem::path(c.sort));
        if (!c.opens)
        {
            EXPECT_THROW(mpl::Map_t(1, mplt::Database(folder), mapName, sortName),
                         mpl::MdbException_t);
            continue;
        }
        const mpl::Map_t map(1, mplt::Database(folder), mapName, sortName);
        EXPECT_EQ(0x1234567u, map.Id());
        EXPECT_EQ(mapName, map.Name());
        ASSERT_NE(nullptr, map.SortWorkArea().srt_file);
        EXPECT_EQ(-1, mdb_chr_strncmp_lvls(&map.SortWorkArea(), "a", "b", 0xFFFFFFFF, 255));
    }
}

TEST(Map, LevelTableWithoutUsableLevelThrows)
{
    tst::ScratchFolder_t folder;
    mdbw::TileValues_t values;
    values.levels = {{0, 24, 0, true}, {1, 22, 0, true}};
    mplt::WriteFiles(folder, mdbw::MakeTile(values).SeparateFiles("12345678"));
    const mpl::Map_t map(1, mplt::Database(folder), L"12345678", L"");
    for (const bool highest : {true, false})
    {
        try
        {
            static_cast<void>(highest ? map.MinResolution() : map.MaxResolution());
            FAIL();
        }
        catch (const mpl::MdbException_t& e)
        {
            EXPECT_EQ(L"Map: 19088743\nError code: 1\n", e.Reason());
        }
    }
}

TEST(Map, InfoGivesSeriesPartialAndBackground)
{
    struct Case_t
    {
        std::uint32_t family, props;
        bool baseMap, partial;
        int background;
    } cases[] = {
        {15 << 8, 0, true, false, 2},
        {30 << 8 | 7 << 16, 0x01, true, true, 2},
        {6 << 8, 0x10, false, false, 1},
        // Flags 0x40 and 0x8000 both: type 0.
        {1 << 8, 0x12, true, false, 0},
    };
    for (const Case_t& c : cases)
    {
        MapTestOptions_t options;
        options.family = c.family;
        options.props = c.props;
        MapTestFolder_t f(options);
        const mpl::Map_t map(1, mplt::Database(f.folder), L"12345678", L"");
        EXPECT_EQ(c.family >> 8 & 0xFF, map.Series());
        EXPECT_EQ(c.baseMap, map.IsBaseMap()) << c.family;
        EXPECT_EQ(c.partial, map.IsPartial());
        EXPECT_EQ(c.background, map.BackgroundType());
    }
}

TEST(Map, FailedOpenLeavesTheMapClosed)
{
    tst::ScratchFolder_t empty;
    mpl::Map_t map;
    try
    {
        map.Open(1, mplt::Database(empty), L"MISSING", L"SORT");
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ(L"Image: " + empty.W() + L"\nMap: MISSING\nSort: SORT\nError code: 1\n",
                  e.Reason());
    }
    EXPECT_FALSE(map.IsOpen());
    EXPECT_DEATH(static_cast<void>(map.Id()), "");

    // Without a sort name the text has no sort line.
    MDB_srt_wa_tag_type sort{};
    try
    {
        map.Open(1, mplt::Database(empty), L"MISSING", sort);
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ(L"Image: " + empty.W() + L"\nMap: MISSING\nError code: 1\n", e.Reason());
    }
    map.Close();
    map.Close();
    EXPECT_FALSE(map.IsOpen());
}

// A database whose files fail every read, as a failing disk does.
class MapTestDiskError_t : public fil::CachedReadFile_t
{
public:
    using fil::CachedReadFile_t::CachedReadFile_t;
    std::uint64_t Read(void*, std::uint64_t) override { throw Fail(); }
    std::uint64_t ReadAt(std::uint64_t, void*, std::uint64_t) override { throw Fail(); }
    std::uint32_t GetBuffer(const unsigned char**, std::uint32_t*) override { throw Fail(); }

private:
    static fil::FileError_t Fail() { return fil::FileError_t(__FILE__, __LINE__, L"disk"); }
};

class MapTestFailingDisk_t : public mplt::FolderDatabase_t
{
public:
    using mplt::FolderDatabase_t::FolderDatabase_t;
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const override
    {
        return glo::SmartPtr_t<fil::FileIntf_t>(new MapTestDiskError_t(Path() + name, 16));
    }
};

// The engine answers a failed read with its status; what the file threw comes out of Open,
// once, instead of a status that reads as a missing or damaged map.
TEST(Map, ADiskErrorWhileOpeningIsThrownAsItself)
{
    MapTestFolder_t f{MapTestOptions_t{}};
    mpl::Map_t map;
    EXPECT_THROW(
        map.Open(1, mpl::MapsDatabase_t(new MapTestFailingDisk_t(f.folder)), L"12345678", L""),
        fil::FileError_t);
    EXPECT_FALSE(map.IsOpen());
    map.Open(1, mplt::Database(f.folder), L"12345678", L"");
    EXPECT_TRUE(map.IsOpen());
}

TEST(Map, SortWorkAreaOfAnotherMapIsReadThroughItsOwnFile)
{
    MapTestOptions_t options;
    options.sort = true;
    MapTestFolder_t f(options);
    for (const bool clonable : {true, false})
    {
        mpl::Map_t owner(1, mplt::Database(f.folder, false, clonable), L"12345678", L"SORT");
        const MDB_file_hndl_type ownerFile = owner.SortWorkArea().srt_file;
        ASSERT_NE(nullptr, ownerFile);
        {
            mpl::Map_t borrower;
            if (clonable)
            {
                borrower.Open(1, mplt::Database(f.folder), L"12345678", owner.SortWorkArea());
                EXPECT_NE(nullptr, borrower.SortWorkArea().srt_file);
                EXPECT_NE(ownerFile, borrower.SortWorkArea().srt_file);
                EXPECT_EQ(
                    -1, mdb_chr_strncmp_lvls(&borrower.SortWorkArea(), "a", "b", 0xFFFFFFFF, 255));
            }
            else
            {
                try
                {
                    borrower.Open(1, mplt::Database(f.folder), L"12345678", owner.SortWorkArea());
                    FAIL();
                }
                catch (const mpl::MdbException_t& e)
                {
                    EXPECT_EQ(L"NULL work area fp in mpl::Map_t::Open().Error code: 1\n",
                              e.Reason());
                }
                EXPECT_FALSE(borrower.IsOpen());
            }
        }
        // The borrower is gone; the owner's sort file is still open and readable.
        std::uint8_t byte = 0;
        EXPECT_EQ(0, mdb_fread(owner.SortWorkArea().srt_file, 0, &byte, 1, nullptr));
        EXPECT_EQ(-1, mdb_chr_strncmp_lvls(&owner.SortWorkArea(), "a", "b", 0xFFFFFFFF, 255));
    }
}

TEST(Map, CopiesShareTheMapButNotTheCaches)
{
    MapTestFolder_t f;
    mpl::Map_t a(1, mplt::Database(f.folder), L"12345678", L"");
    EXPECT_EQ(L"MAIN STREET", a.GetLabel(f.labels.street, 0));
    const mpl::Map_t& same = a;
    a = same;
    EXPECT_TRUE(a.IsOpen());
    {
        // Its cache too stays.
        MapTestReads_t reads;
        EXPECT_EQ(L"MAIN STREET", a.GetLabel(f.labels.street, 0));
        EXPECT_EQ(0, reads.Count());
    }
    mpl::Map_t b;
    b = a;
    const mpl::Map_t c(a);
    EXPECT_EQ(&a.WorkArea(), &b.WorkArea());
    EXPECT_EQ(&a.WorkArea(), &c.WorkArea());
    EXPECT_EQ(L"MAIN STREET", a.GetLabel(f.labels.street, 0));
    a.Close();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    EXPECT_EQ(0x1234567u, b.Id());
    // b decodes for itself: its cache did not come from a.
    {
        MapTestReads_t reads;
        EXPECT_EQ(L"MAIN STREET", b.GetLabel(f.labels.street, 0));
        EXPECT_GT(reads.Count(), 0);
    }
    MapTestReads_t reads;
    EXPECT_EQ(L"MAIN STREET", b.GetLabel(f.labels.street, 0));
    EXPECT_EQ(0, reads.Count());
}

TEST(Map, BoxesAndExclusionBoxes)
{
    MapTestFolder_t f;
    const mpl::Map_t map(1, mplt::Database(f.folder), L"12345678", L"");
    const geo::Box_t extents = map.Extents();
    EXPECT_EQ(0x200000 << 8, extents.NE().Lat().Value());
    EXPECT_EQ(-0x100000 * 256, extents.SW().Lon().Value());

    const geo::Box_t box(geo::Position_t(geo::Semicircle_t(2000), geo::Semicircle_t(3000)),
                         geo::Position_t(geo::Semicircle_t(1000), geo::Semicircle_t(-500)));
    map.ExclusionaryBoundingBox(box);
    ASSERT_TRUE(map.ExclusionaryBoundingBox().IsKnown());
    EXPECT_EQ(3000, map.ExclusionaryBoundingBox().Value().NE().Lon().Value());
    map.BoundingBox(box);
    EXPECT_FALSE(map.ExclusionaryBoundingBox().IsKnown());
    EXPECT_EQ(-500, map.BoundingBox().SW().Lon().Value());

    const geo::Circle_t circle(geo::Position_t(geo::Semicircle_t(0), geo::Semicircle_t(0)),
                               geo::Semidiff_t(100));
    map.ExclusionarySearchCircle(circle);
    EXPECT_EQ(100, map.ExclusionaryBoundingBox().Value().NE().Lat().Value());
    map.SearchCircle(circle);
    EXPECT_FALSE(map.ExclusionaryBoundingBox().IsKnown());
    EXPECT_EQ(-100, map.BoundingBox().SW().Lat().Value());
    map.ExclusionaryBoundingBox(box);
    map.ExclusionarySearchCircle(glo::Optional_t<geo::Circle_t>());
    EXPECT_FALSE(map.ExclusionaryBoundingBox().IsKnown());

    // A product without stored extents takes the open map's.
    const mpl::Map_t closed;
    EXPECT_FALSE(static_cast<const tdb::MapExtentsIntf_t&>(closed).IsOpen());
    const tdb::Product_t product(1);
    const geo::Box_t fromMap = product.Extents(map);
    EXPECT_EQ(extents.NE().Lat().Value(), fromMap.NE().Lat().Value());
    EXPECT_EQ(extents.SW().Lon().Value(), fromMap.SW().Lon().Value());
    // Its projection latitude is the middle of the map's extents (22.5 to 45 degrees), unless
    // the user stored one for the product.
    if (!product.UserProjectionAngle().IsKnown())
    {
        EXPECT_DOUBLE_EQ(33.75, product.ProjectionAngle(map));
    }
}

TEST(Map, FeaturesByIndexAndLineHeightsAndDepths)
{
    // Local height/depth fields at the end of the RGN data: 305 tenths of a foot (a height),
    // and 12 m (a depth).
    const mdbw::Bytes_t height = mdbw::Concat({mdbw::VarSize(3), {0x0B, 0x31, 0x01}});
    const mdbw::Bytes_t depth = mdbw::Concat({mdbw::VarSize(2), {0x04, 12}});
    // A clearance: flags 2 (one 1-byte value), the value 42.
    const mdbw::Bytes_t clearance = mdbw::Concat({mdbw::VarSize(5), mdbw::Le32(2), {42}});
    MapTestOptions_t options;
    options.local_fields = mdbw::Concat({clearance, height, depth});
    MapTestFolder_t f(options);
    const mpl::Map_t map(1, mplt::Database(f.folder), L"12345678", L"");

    const mpl::Point_t point = map.Point(gcMapTestPoint);
    EXPECT_EQ(0x2F, point.main.type);
    EXPECT_EQ(f.labels.street, static_cast<std::uint32_t>(point.main.label));
    EXPECT_FALSE(map.HasLocalNavaid(point));
    std::uint32_t symbol = 0;
    EXPECT_FALSE(map.GetLocalPointSymbol(point, symbol));

    // A navaid needs its field; a point symbol is read only when its field is set.
    mpl::Point_t navaid = point;
    mdb_init_lcl_flds(&navaid.main.lcl, gcMdbLclPoint);
    EXPECT_FALSE(map.HasLocalNavaid(navaid));
    EXPECT_FALSE(map.GetLocalPointSymbol(navaid, symbol));
    navaid.main.lcl.field[2] = 100;
    EXPECT_TRUE(map.HasLocalNavaid(navaid));
    EXPECT_FALSE(map.HasLocalClearance(navaid));

    const mpl::Line_t contour = map.Line(gcMapTestLine);
    EXPECT_EQ(35, contour.main.ual.type);
    ASSERT_EQ(2u, contour.main.ual.points.count);
    // Copies are deep.
    mpl::Line_t copy = contour;
    copy.main.ual.points.items[0].lat += 1;
    EXPECT_NE(copy.main.ual.points.items[0].lat, contour.main.ual.points.items[0].lat);
    EXPECT_FALSE(map.HasLocalHeightDepth(contour));
    EXPECT_DOUBLE_EQ(7.5, map.GetLineDepth(contour, L"Fc 7.5 Meters").Value());
    EXPECT_FALSE(map.GetLineHeight(contour, L"Fc 7.5 Meters").IsKnown());
    EXPECT_FALSE(map.GetLineDepth(contour, L"").IsKnown());
    try
    {
        static_cast<void>(map.Line(0x20005));
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ("3", e.SubId());
    }

    const std::uint32_t rgnData = map.WorkArea().rgn.rgn_data_offset;
    const auto at = [&](std::size_t fromEnd)
    { return static_cast<std::int32_t>(rgnData + map.WorkArea().rgn.rgn_data_size - fromEnd); };
    const std::int32_t heightAt = at(height.size() + depth.size());
    const std::int32_t depthAt = at(depth.size());

    mpl::Line_t cleared;
    MDB_lcl_clear_info_tag_type info{};
    EXPECT_FALSE(map.HasLocalClearance(cleared));
    cleared.main.ual.lcl.field[1] = at(clearance.size() + height.size() + depth.size());
    EXPECT_TRUE(map.HasLocalClearance(cleared));
    ASSERT_TRUE(map.GetLocalLineClearance(cleared, info));
    EXPECT_EQ(2u, info.flags);
    EXPECT_EQ(42u, info.values[0]);
    // Data beyond the file: false, not an exception.
    cleared.main.ual.lcl.field[1] = 0x7FFFFFF0;
    EXPECT_FALSE(map.GetLocalLineClearance(cleared, info));
    struct Case_t
    {
        std::uint16_t type;
        std::uint8_t subtype;
        std::uint8_t auxKind, auxUnits;
        std::int32_t auxValue;
        std::int32_t field;
        const wchar_t* label;
        double height, depth; // -1: unknown
    } cases[] = {
        {32, 0, 255, 0, 0, heightAt, L"", 9.2964, -1},
        {32, 0, 255, 0, 0, depthAt, L"", -1, 12},
        // Auxiliary-info kind 3 wins over local fields and label.
        {32, 0, 3, 0, 100, depthAt, L"Fc 2 Meters", 30.48, 12},
        {35, 0, 2, 4, 2, -1, L"", -1, 3.6576},
        // A units code beyond 4 gives unknown, not a stop.
        {35, 0, 2, 9, 2, -1, L"", -1, -1},
        {73, 3, 255, 0, 0, -1, L"Fc 1.5 Meters", -1, 1.5},
        {73, 6, 255, 0, 0, -1, L"Fc 1.5 Meters", -1, -1},
        {67, 0, 255, 0, 0, -1, L"Fc 4 Meters", -1, 4},
        {36, 0, 255, 0, 0, -1, L"nothing", -1, -1},
        // A local field whose data cannot be read: unknown.
        {32, 0, 255, 0, 0, 0x7FFFFFF0, L"", -1, -1},
    };
    for (const Case_t& c : cases)
    {
        mpl::Line_t line;
        line.main.ual.type = c.type;
        line.main.ual.subtype = c.subtype;
        line.aux.cls = c.auxKind;
        line.aux.depth.unit = c.auxUnits;
        line.aux.depth.value = c.auxValue;
        line.main.ual.lcl.field[3] = c.field;
        const glo::Optional_t<double> h = map.GetLineHeight(line, c.label);
        const glo::Optional_t<double> d = map.GetLineDepth(line, c.label);
        EXPECT_EQ(c.height >= 0, h.IsKnown()) << c.type << " " << c.field;
        EXPECT_EQ(c.depth >= 0, d.IsKnown()) << c.type << " " << c.field;
        if (h.IsKnown())
        {
            EXPECT_NEAR(c.height, h.Value(), 1e-9);
        }
        if (d.IsKnown())
        {
            EXPECT_NEAR(c.depth, d.Value(), 1e-9);
        }
    }
}

TEST(Map, LineHeightsAndDepthsFromLabelsInFeet)
{
    MapTestFolder_t f;
    const mpl::Map_t map(1, mplt::Database(f.folder), L"12345678", L"");
    // The label's number is in feet, whatever the user's units.
    mpl::Line_t line;
    line.main.ual.type = 73;
    line.main.ual.subtype = 2;
    EXPECT_DOUBLE_EQ(36.576, map.GetLineHeight(line, L" 120 ft").Value());
    EXPECT_FALSE(map.GetLineHeight(line, L"Peak 120").IsKnown());
    EXPECT_FALSE(map.GetLineDepth(line, L"120").IsKnown());
    line.main.ual.type = 35;
    line.main.ual.subtype = 0;
    EXPECT_DOUBLE_EQ(2.286, map.GetLineDepth(line, L"7.5").Value());
}

TEST(Map, LabelsAreCachedByIdAndOptions)
{
    MapTestFolder_t f;
    const mpl::Map_t map(1, mplt::Database(f.folder), L"12345678", L"");
    MapTestTitleCase_t titleCase;
    {
        MapTestReads_t reads;
        EXPECT_EQ(L"MAIN STREET", map.GetLabel(f.labels.street, 0));
        const int first = reads.Count();
        EXPECT_GT(first, 0);
        EXPECT_EQ(L"MAIN STREET", map.GetLabel(f.labels.street, 0));
        EXPECT_EQ(first, reads.Count());
    }
    // Label id 0 is decoded every time.
    EXPECT_EQ(L"", map.GetLabel(0u, 0x800));
    EXPECT_EQ(L"", map.GetLabel(0u, 0x800));
    EXPECT_EQ(2, gMapTestTitleCases);
    gMapTestTitleCases = 0;
    // Title case is its own entry, converted once.
    EXPECT_EQ(L"Main Street", map.GetLabel(f.labels.street, 0x800));
    EXPECT_EQ(L"Main Street", map.GetLabel(f.labels.street, 0x800));
    EXPECT_EQ(1, gMapTestTitleCases);
    EXPECT_EQ(L"MAIN STREET", map.GetLabel(f.labels.street, 0));
    // No abbreviation: the title-cased text.
    EXPECT_EQ(L"Main Street", map.GetLabelAbbrOrText(f.labels.street));

    // A point passed to GetLabelAndId keeps its unknown label id; the pair has the resolved one.
    MDB_upnt_type point{};
    MDB_init_pnt(&point, gcMapTestPoint);
    ASSERT_EQ(-1, point.label);
    const auto pointLabel = map.GetLabelAndId(point, 0);
    EXPECT_EQ(L"MAIN STREET", pointLabel.first);
    EXPECT_EQ(f.labels.street, pointLabel.second);
    EXPECT_EQ(-1, point.label);
    EXPECT_EQ(L"MAIN STREET", map.GetLabel(point, 0));

    // An area record takes the resolved label id itself; label id 0 has no text.
    mdb_ual_type_tag area{};
    MDB_init_area(&area, 0x20001);
    ASSERT_EQ(0xFFFFFFFFu, area.label);
    EXPECT_EQ(L"MAIN STREET", map.GetLabel(area, 0));
    EXPECT_EQ(f.labels.street, area.label);
    area.label = 0;
    EXPECT_EQ(L"", map.GetLabel(area, 0));
    mdb_free_ual(&area);

    // A line read with 0x8000 never fills the cache.
    mpl::Line_t line = map.Line(gcMapTestLine);
    gMapTestTitleCases = 0;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(L"Fc 7.5 Meters", map.GetLabelAndId(line.main, 0x8800).first);
    EXPECT_EQ(2, gMapTestTitleCases);
    EXPECT_EQ(L"Fc 7.5 Meters", map.GetLabelAndId(line.main, 0x800).first);
    EXPECT_EQ(L"Fc 7.5 Meters", map.GetLabelAndId(line.main, 0x800).first);
    EXPECT_EQ(3, gMapTestTitleCases);
    EXPECT_EQ(f.labels.contour, map.GetLabelAndId(line.main, 0).second);
}

TEST(Map, LabelFailuresNameWhatWasAsked)
{
    MapTestFolder_t f;
    const mpl::Map_t map(0x10002, mplt::Database(f.folder), L"12345678", L"");
    EXPECT_EQ(L"MAIN STREET", map.PostalCode(1));
    const std::uint32_t beyond = 0x3FFFFF;
    try
    {
        static_cast<void>(map.GetLabel(beyond, 0));
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        const std::wstring head = L"Product id: 65538\nMap id: 19088743\nImage: " + f.folder.W() +
                                  L"\nRecord type: 5\nRecord:\n";
        const std::wstring& reason = e.Reason();
        EXPECT_EQ(head, reason.substr(0, head.size()));
        EXPECT_NE(std::wstring::npos, reason.find(L"0000: ff ff 3f 00"));
        const std::wstring tail = L"Error code: " +
                                  std::wstring(e.SubId().begin(), e.SubId().end()) +
                                  L"\nError while finding label 4194303\n";
        EXPECT_EQ(tail, reason.substr(reason.size() - tail.size()));
    }
    // A postcode whose label cannot be decoded: the record text, the status line, the label
    // line, then the postcode lines.
    try
    {
        static_cast<void>(map.PostalCode(2));
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        const std::wstring& reason = e.Reason();
        const std::size_t record = reason.find(L"Record type: 5\nRecord:\n");
        const std::size_t status = reason.find(L"Error code: 3\n");
        const std::size_t label = reason.find(L"Error while finding label 4194303\n");
        const std::wstring tail = L"mpl::Map_t::PostalCode\nPostalCodeId: 2\n";
        ASSERT_NE(std::wstring::npos, record);
        EXPECT_LT(record, status);
        EXPECT_LT(status, label);
        EXPECT_EQ(tail, reason.substr(reason.size() - tail.size()));
    }
    // A postcode index beyond the table fails in the engine's look-up, without those lines.
    try
    {
        static_cast<void>(map.PostalCode(3));
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ(L"Map: 19088743\nError code: 3\n", e.Reason());
    }
}

TEST(Map, CopyrightsGrowTheirBufferAndSignEachText)
{
    MapTestTitleCase_t titleCase;
    MapTestOptions_t options;
    options.copyrights = 25;
    MapTestFolder_t f(options);
    const mpl::Map_t map(1, mplt::Database(f.folder), L"12345678", L"");
    const std::vector<std::wstring> texts = map.Copyrights();
    // 25 ids in turn signed, plain, empty: 9 + 8 texts.
    ASSERT_EQ(17u, texts.size());
    EXPECT_EQ(L"\u00A9 Orvelt 2026", texts[0]);
    EXPECT_EQ(L"\u00A9 Data Corp", texts[1]);
    EXPECT_EQ(L"\u00A9 Orvelt 2026", texts[2]);
    EXPECT_EQ(0x1234567u, map.Info().map_id);

    // An id whose 24 bits are all ones ends the list.
    MapTestOptions_t ended;
    ended.copyrights = 2;
    MapTestFolder_t g(ended);
    {
        mdbw::Tile_t tile = MapTestTile(ended);
        mdbw::Subfile_t& tre = tile.Get("TRE");
        tre.PutPosition(49, tre.Append({0xFF, 0xFF, 0xFF, 4, 0, 0}));
        tre.Put32(53, 6);
        mplt::WriteFiles(g.folder, tile.SeparateFiles("12345678"));
    }
    const mpl::Map_t cut(1, mplt::Database(g.folder), L"12345678", L"");
    EXPECT_TRUE(cut.Copyrights().empty());
}
