#include "MIC/TRF/trf_Trimmer.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_Reader.h"
#include "MIC/TRF/trf_ThrProgress.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"

#include "trf_TestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using trf_test::TrfFileTest;

constexpr std::uint32_t gcTrimMapBase = 1000;

trfw::Point_t TrimPoint(std::uint16_t id, std::vector<std::uint32_t> maps)
{
    trfw::Point_t p;
    p.id = id;
    p.position1 = id;
    p.explicitIndex = maps.size() > 1;
    p.group = maps.front();
    for (std::uint32_t m : maps)
        p.maps.push_back({m, 1, id, 1, 0, {1, 0, 1, 0}});
    return p;
}

// Fifty maps (ids 1000 to 1049). Country code 1: points of maps 5 and 7, one (id 103) kept
// only as the negative location of a kept point, one (id 102) reached as a reference before
// the scan meets it, two left out; roads reached through a point and each other, the first
// found holding a long label list while its source offsets are small; areas out of location
// id order with parents. Country code 2 keeps nothing; country code 0 keeps one point and
// its area.
trfw::File_t TrimSource()
{
    trfw::File_t f;
    for (std::uint32_t m = 0; m < 50; ++m)
        f.mapIds.push_back(gcTrimMapBase + m);
    f.labels = {"Centre", "Ring Rd", "Lake", "Hill", "Bay", "Port", "Far"};

    trfw::Country_t a;
    a.code = 1;
    a.coordBits = 16;
    trfw::Point_t p = TrimPoint(100, {5}); // 0
    p.labels = trfw::Labels_t{0, {{0, 0}}};
    p.negLoc = 3;
    p.road = 3;
    p.area = 1;
    a.points.push_back(p);
    p = TrimPoint(101, {7}); // 1
    p.posLoc = 2;
    a.points.push_back(p);
    a.points.push_back(TrimPoint(102, {5, 20})); // 2
    p = TrimPoint(103, {30});                    // 3
    p.labels = trfw::Labels_t{0, {{0, 6}}};
    a.points.push_back(p);
    a.points.push_back(TrimPoint(90, {40})); // 4
    a.points.push_back(TrimPoint(99, {7}));  // 5
    trfw::Road_t r;
    r.id = 50; // 0
    r.main = trfw::Labels_t{0, {{0, 1}}};
    r.location = 0;
    r.extension = true;
    r.parent = 1;
    a.roads.push_back(r);
    r = {};
    r.id = 40; // 1
    r.negRoad = 0;
    a.roads.push_back(r);
    r = {};
    r.id = 70; // 2: never reached
    a.roads.push_back(r);
    r = {};
    r.id = 60; // 3: last in the source, found first and written first; 400 entries of one
               // label
    r.posRoad = 0;
    r.second = trfw::Labels_t{0, {}};
    r.second->entries.assign(400, {0, 1});
    a.roads.push_back(r);
    trfw::Area_t ar;
    ar.id = 9; // 0
    ar.parent = 2;
    a.areas.push_back(ar);
    ar = {};
    ar.id = 3; // 1
    ar.labels = trfw::Labels_t{0, {{0, 2}}};
    a.areas.push_back(ar);
    ar = {};
    ar.id = 5; // 2
    ar.parent = 1;
    a.areas.push_back(ar);
    f.countries.push_back(a);

    trfw::Country_t b;
    b.code = 2;
    b.points.push_back(TrimPoint(1, {45}));
    ar = {};
    ar.id = 1;
    ar.labels = trfw::Labels_t{0, {{0, 3}}};
    b.areas.push_back(ar);
    f.countries.push_back(b);

    trfw::Country_t c;
    c.code = 0;
    c.points.push_back(TrimPoint(7, {7}));
    ar = {};
    ar.id = 4;
    ar.labels = trfw::Labels_t{0, {{0, 4}}};
    c.areas.push_back(ar);
    f.countries.push_back(c);
    return f;
}

// A progress callback that notes each percentage in a std::vector<int>.
bool TrimHear(std::uint8_t percent, void* heard)
{
    static_cast<std::vector<int>*>(heard)->push_back(percent);
    return true;
}

class TrfTrimTest : public TrfFileTest
{
protected:
    // Trims the source to the maps into T.TRF; the bytes written (empty when none).
    trfw::Bytes_t Trim(const trfw::Bytes_t& source, const std::vector<std::uint32_t>& maps,
                       trf::ProgressCallback_t callback = nullptr, void* context = nullptr)
    {
        trf::Trimmer_t trimmer(Open(source));
        trimmer.TrimTrf(mFolder.W("T.TRF"), maps, callback, context);
        const std::string written = mFolder.Read("T.TRF");
        EXPECT_EQ(trimmer.NothingWritten(), written.empty());
        return trfw::Bytes_t(written.begin(), written.end());
    }

    // Reads the trimmed bytes whole.
    void ReadBack(const trfw::Bytes_t& bytes, trfw::ReadFile_t& file)
    {
        trfw::ReadAll(Open(bytes), file);
        mOut = bytes;
    }

    // The text of a label of the file read back.
    std::string LabelText(const trf::InfoRecordBase_t::LabelLang_t* label) const
    {
        trf_pckd_trf_hdr_type h{};
        std::memcpy(h.bytes, mOut.data(), trf::gcHeaderSize);
        return reinterpret_cast<const char*>(mOut.data() + h.LabelTableOffset() +
                                             label->sourceLabelId);
    }

    template <typename Record_t>
    static const Record_t* ById(const std::vector<std::unique_ptr<Record_t>>& records,
                                std::uint16_t id)
    {
        for (const auto& r : records)
            if (r->locationId == id)
                return r.get();
        ADD_FAILURE() << "no record of location id " << id;
        return nullptr;
    }

    template <typename Record_t>
    static std::vector<std::uint16_t> Ids(const std::vector<std::unique_ptr<Record_t>>& records)
    {
        std::vector<std::uint16_t> ids;
        for (const auto& r : records)
            ids.push_back(r->locationId);
        return ids;
    }

    tst::ScratchFolder_t mFolder;
    trfw::Bytes_t mOut;
};

// The map table of the file read back: (map id, info offset).
std::vector<std::pair<std::uint32_t, std::uint32_t>> TrimMapTable(const TRF_wa_type& wa)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> table;
    const std::uint32_t offsetBytes = wa.map_rec_size - 4u;
    for (std::uint32_t i = 0; i < wa.map_count; ++i)
    {
        const std::uint8_t* r = wa.map_tbl + std::size_t{i} * wa.map_rec_size;
        std::uint32_t offset = 0, id = 0;
        for (std::uint32_t b = offsetBytes; b-- > 0;)
            offset = offset << 8 | r[b];
        for (std::uint32_t b = 4; b-- > 0;)
            id = id << 8 | r[offsetBytes + b];
        table.emplace_back(id, offset);
    }
    return table;
}

TEST_F(TrfTrimTest, KeepsThePointsOfTheMapsAndWhatTheyReach)
{
    const trfw::Bytes_t trimmed = Trim(trfw::Encode(TrimSource()), {1007, 9999, 1005, 1006});
    ASSERT_FALSE(trimmed.empty());
    trfw::ReadFile_t file;
    ReadBack(trimmed, file);

    EXPECT_EQ(file.header.Get(trf::gcHdrLength, 2), trf::gcHeaderSize);
    EXPECT_EQ(file.header.Flags() & 3u, 3u);
    // The map-0 record first, the kept maps ascending; map 1006 has an empty range.
    const auto maps = TrimMapTable(mWa);
    ASSERT_EQ(maps.size(), 4u);
    EXPECT_EQ(maps[0], std::make_pair(0u, 0u));
    EXPECT_EQ(maps[1].first, 1005u);
    EXPECT_GT(maps[1].second, 0u);
    EXPECT_EQ(maps[2].first, 1006u);
    EXPECT_EQ(maps[3].first, 1007u);
    EXPECT_EQ(maps[2].second, maps[3].second);
    EXPECT_GT(maps[3].second, maps[1].second);

    // Countries in code order; code 2 kept nothing.
    ASSERT_EQ(file.countries.size(), 2u);
    EXPECT_EQ(file.countries[0].record.code3, 0);
    const trfw::ReadCountry_t& a = file.countries[1];
    EXPECT_EQ(a.record.code3, 1);
    // Each point once, ascending by location id.
    EXPECT_EQ(Ids(a.points), (std::vector<std::uint16_t>{99, 100, 101, 102, 103}));

    // Reached only as a negative location: its info opens the info table (map-0 group),
    // without map info.
    const trf::LocationRecord_t* p103 = ById(a.points, 103);
    ASSERT_NE(p103, nullptr);
    EXPECT_EQ(a.record.info_offsets[0] + p103->infoOffset, 0u);
    EXPECT_FALSE(p103->info->flags & trf::InfoTableRecord_t::gcMapInfo);
    EXPECT_EQ(LabelText(p103->info->labels.at(0)), "Far");
    const trf::LocationRecord_t* p100 = ById(a.points, 100);
    ASSERT_NE(p100, nullptr);
    EXPECT_EQ(p100->info->negLoc, p103);

    // Reached from point 101 before the scan met it, kept in the group of map 1005 with
    // only that map's info, which an implicit index finds.
    const trf::LocationRecord_t* p102 = ById(a.points, 102);
    ASSERT_NE(p102, nullptr);
    EXPECT_EQ(ById(a.points, 101)->info->posLoc, p102);
    ASSERT_EQ(p102->info->mapInfos.size(), 1u);
    EXPECT_EQ(file.mapIds.at(p102->info->mapInfos[0].mapIndex), 1005u);
    for (const auto& point : a.points)
        for (const auto& map : point->info->mapInfos)
            EXPECT_TRUE(file.mapIds.at(map.mapIndex) == 1005 || file.mapIds[map.mapIndex] == 1007);

    // Roads: the long one was found first and the others lie beyond a 1-byte offset.
    EXPECT_EQ(Ids(a.roads), (std::vector<std::uint16_t>{40, 50, 60}));
    const trf::RoadRecord_t* r50 = ById(a.roads, 50);
    const trf::RoadRecord_t* r60 = ById(a.roads, 60);
    ASSERT_TRUE(r50 && r60);
    EXPECT_GT(r50->infoOffset, 0xFFu);
    EXPECT_EQ(r60->info->secondLabels.size(), 400u);
    EXPECT_EQ(r60->info->posRoad, r50);
    EXPECT_EQ(r50->info->parentRoad, ById(a.roads, 40));
    EXPECT_EQ(r50->info->location, p100);
    EXPECT_EQ(p100->info->road, r60);

    // Every area, ascending by id; parents follow their records, not source positions.
    EXPECT_EQ(Ids(a.areas), (std::vector<std::uint16_t>{3, 5, 9}));
    EXPECT_EQ(a.areaInfos[2]->parentIndex, 1u); // id 9 -> id 5
    EXPECT_EQ(a.areaInfos[1]->parentIndex, 0u); // id 5 -> id 3
    EXPECT_EQ(p100->info->area, ById(a.areas, 3));
    EXPECT_EQ(LabelText(a.areaInfos[0]->labels.at(0)), "Lake");
    EXPECT_EQ(LabelText(file.countries[0].areaInfos.at(0)->labels.at(0)), "Bay");

    // Labels copied once each, only those of kept records.
    std::vector<std::string> texts;
    for (const auto* label : file.labels)
        texts.push_back(LabelText(label));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Bay", "Centre", "Far", "Lake", "Ring Rd"}));
}

TEST_F(TrfTrimTest, ATrimToOneMapReadsBackWhole)
{
    const trfw::Bytes_t trimmed = Trim(trfw::Encode(TrimSource()), {1007});
    trfw::ReadFile_t file;
    ReadBack(trimmed, file);
    const auto maps = TrimMapTable(mWa);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].first, 0u);
    EXPECT_EQ(maps[1].first, 1007u);
    // Points 7 and 99 and 101 by their map, 102 only by reference.
    ASSERT_EQ(file.countries.size(), 2u);
    EXPECT_EQ(Ids(file.countries[0].points), (std::vector<std::uint16_t>{7}));
    EXPECT_EQ(Ids(file.countries[1].points), (std::vector<std::uint16_t>{99, 101, 102}));
    for (const auto& c : file.countries)
        for (const auto& point : c.points)
        {
            const std::uint32_t at = c.record.info_offsets[0] + point->infoOffset;
            const bool inMapZero = at < maps[1].second;
            EXPECT_EQ(point->info->mapInfos.empty(), inMapZero) << point->locationId;
            for (const auto& map : point->info->mapInfos)
                EXPECT_EQ(file.mapIds.at(map.mapIndex), 1007u);
        }
    // The trimmed file trims again to the same maps, to a file of its own size.
    EXPECT_EQ(trf::TRF_Reader_t::GetInfoBytesForMapId(mWa, {1007}), mWa.info_tbl_size);
    const trfw::Bytes_t again = Trim(trimmed, {1007});
    trfw::ReadFile_t second;
    ReadBack(again, second);
    EXPECT_EQ(again.size(), trimmed.size());
}

TEST_F(TrfTrimTest, NoFileWithoutAKeptMapOrPoint)
{
    std::vector<int> heard;
    // Only maps the source lacks: completion reported.
    EXPECT_TRUE(Trim(trfw::Encode(TrimSource()), {5, 0}, TrimHear, &heard).empty());
    EXPECT_EQ(heard, std::vector<int>{100});
    // A kept map without points: the scan reports each point and the end.
    heard.clear();
    EXPECT_TRUE(Trim(trfw::Encode(TrimSource()), {1049}, TrimHear, &heard).empty());
    EXPECT_EQ(heard.size(), 9u);
    EXPECT_EQ(heard.back(), 100);
    // No point at all: 0 at the end.
    trfw::File_t empty = TrimSource();
    for (trfw::Country_t& c : empty.countries)
        c.points.clear();
    heard.clear();
    EXPECT_TRUE(Trim(trfw::Encode(empty), {1007}, TrimHear, &heard).empty());
    EXPECT_EQ(heard, std::vector<int>{0});
}

TEST_F(TrfTrimTest, ProgressRisesToTheEndAndACancelLeavesNoFile)
{
    std::vector<int> heard;
    Trim(trfw::Encode(TrimSource()), {1005}, TrimHear, &heard);
    // One report per source point (8) and the end.
    ASSERT_EQ(heard.size(), 9u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard[0], 12); // 1 of 8
    EXPECT_EQ(heard.back(), 100);

    // Through the thread framework's types: a cancel stops the trim at its first report, and
    // at the last one, before the file replaces the old one.
    const std::wstring path = mFolder.Write("T.TRF", "old");
    for (std::uint32_t allowed : {0u, 8u})
    {
        thr::CancelRequestedFunctor_t cancel(nullptr);
        thr::Progress_t progress;
        trf::ThrProgress_t context{progress, cancel};
        struct Gate_t
        {
            trf::ThrProgress_t* to;
            std::uint32_t left;
            thr::CancelRequestedFunctor_t* cancel;
        } gate{&context, allowed, &cancel};
        const auto stopAfter = [](std::uint8_t percent, void* c)
        {
            auto& g = *static_cast<Gate_t*>(c);
            if (g.left-- == 0)
                g.cancel->Set();
            return trf::ReportThrProgress(percent, g.to);
        };
        trf::Trimmer_t trimmer(Open(trfw::Encode(TrimSource())));
        EXPECT_THROW(trimmer.TrimTrf(path, {1005}, stopAfter, &gate), trf::Abort_t) << allowed;
        EXPECT_EQ(mFolder.Read("T.TRF"), "old");
        EXPECT_EQ(progress.Total(), 100u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// Damaged sources the trim refuses before it reads them without end.
TEST_F(TrfTrimTest, SourcesThatWouldCostTheSquareOfTheirSizeAreRefused)
{
    struct Case_t
    {
        const char* name;
        std::function<void(trfw::File_t&)> shape;
        std::function<void(trfw::Bytes_t&, const trfw::Layout_t&)> damage;
        const char* message;
    };
    const std::vector<Case_t> cases = {
        {"points all naming one long info record",
         [](trfw::File_t& f)
         {
             trfw::Country_t c;
             trfw::Point_t p = TrimPoint(0, {1});
             p.labels = trfw::Labels_t{0, {}};
             p.labels->entries.assign(300, {0, 0});
             c.points.push_back(p);
             for (std::uint16_t id = 1; id < 20; ++id)
                 c.points.push_back(TrimPoint(id, {1}));
             f.countries = {c};
         },
         [](trfw::Bytes_t& b, const trfw::Layout_t& layout)
         {
             // Records of 2 + 2 + 4 bytes: id, info offset, two 16-bit positions.
             for (std::uint32_t i = 1; i < 20; ++i)
                 b[layout.pointTables[0] + 8 * i + 2] = b[layout.pointTables[0] + 8 * i + 3] = 0;
         },
         "Info records of the TRF file share their bytes"},
        {"two countries on one point table",
         [](trfw::File_t& f)
         {
             f.countries.assign(2, {});
             for (std::uint16_t id = 0; id < 10; ++id)
                 f.countries[0].points.push_back(TrimPoint(id, {1}));
             f.countries[1].code = 1;
             f.countries[1].points.push_back(TrimPoint(1, {1}));
         },
         [](trfw::Bytes_t& b, const trfw::Layout_t& layout)
         {
             // The second country's point table offset (after 3 code bytes and 4 bounds of
             // 24 bits) set to the first one's; the first one's area record size 0, so that
             // its areas do not end where the second country begins.
             const std::size_t first = layout.countryOffset + 15;
             b[first + layout.countryRecordSize] = b[first];
             b[first + 7] = b[first + 8] = 0;
         },
         "Country sub-tables overlap in the location table"},
    };
    for (const Case_t& c : cases)
    {
        trfw::File_t f = TrimSource();
        c.shape(f);
        trfw::Layout_t layout;
        trfw::Bytes_t bytes = trfw::Encode(f, &layout);
        c.damage(bytes, layout);
        trf::Trimmer_t trimmer(Open(bytes));
        try
        {
            trimmer.TrimTrf(mFolder.W("T.TRF"), {1001}, nullptr, nullptr);
            ADD_FAILURE() << c.name << ": nothing raised";
        }
        catch (const trf::Assert_t& e)
        {
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        EXPECT_TRUE(mFolder.Read("T.TRF").empty()) << c.name;
    }
}

TEST(TrfTrimEstimate, ScalesTheFileByTheShareOfItsInfoTable)
{
    EXPECT_EQ(trf::Trimmer_t::ScaleEstimate(1000000, 50000, 200000), 275000u);
    EXPECT_EQ(trf::Trimmer_t::ScaleEstimate(1000000, 0, 0), 0u);
    EXPECT_EQ(trf::Trimmer_t::ScaleEstimate(0xFFFFFFFF, 7, 7),
              static_cast<std::uint32_t>(std::uint64_t(float(0xFFFFFFFFu) * 1.1f)));
}

TEST_F(TrfTrimTest, TheEstimateCountsTheChosenMapsAndMapZero)
{
    const trfw::Bytes_t source = trfw::Encode(TrimSource());
    trf::Trimmer_t trimmer(Open(source));
    std::vector<std::uint32_t> ids;
    trimmer.GetMapIds(ids);
    EXPECT_EQ(ids.size(), 50u);
    const auto all = static_cast<std::uint32_t>(float(source.size()) * 1.1f);
    EXPECT_EQ(trimmer.EstimateSize(ids), all);
    EXPECT_EQ(trimmer.EstimateSize({}), 0u);
    const std::uint32_t some = trimmer.EstimateSize({1005});
    EXPECT_GT(some, 0u);
    EXPECT_LT(some, all);

    TRF_wa_type closed;
    TRF_init_work_area(&closed);
    try
    {
        trf::Trimmer_t refused(closed);
        ADD_FAILURE() << "nothing raised";
    }
    catch (const trf::Assert_t& e)
    {
        EXPECT_NE(e.File().find("trf_Trimmer"), std::string::npos);
    }
}
} // namespace
