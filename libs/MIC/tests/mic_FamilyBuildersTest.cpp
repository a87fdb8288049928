#include "MIC/mic_FamilyMaps.h"
#include "MIC/mic_IndexBuilder.h"
#include "MIC/mic_TrafficBuilder.h"
#include "MIC/mic_TypeBuilder.h"

#include "mic_TestCatalogue.h"

#include "MIC/MDR/tests/mdr_TestSource.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/maps/odb_Map.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{
constexpr std::uint32_t gcIndexed = 0x00310001;
constexpr std::uint32_t gcTrafficOnly = 0x00320001;

const tst::ScratchFolder_t& FamilyCatalogue()
{
    static const auto folder = []
    {
        auto made = std::make_unique<tst::ScratchFolder_t>();
        // The language of the catalogue's sort table: code page 1252, sort id 1, version 1.
        const std::uint8_t language[] = {0xE4, 0x04, 1, 0, 1, 0};
        mict::CatalogueProduct_t indexed;
        indexed.family = 0x31;
        indexed.maps = {{1, {101}, {}}, {2, {102}, {}}, {3, {103}, {}}};
        indexed.mdrBytes = mdrtest::TestSource();
        std::copy(std::begin(language), std::end(language), indexed.mdrBytes.begin() + 21);
        indexed.typBytes = "types";
        mict::InstallCatalogueProduct(*made, indexed);
        // An index the trimmer refuses (feature tables it cannot place).
        mict::CatalogueProduct_t refused = indexed;
        refused.family = 0x33;
        refused.typBytes.clear();
        mdrtest::SourceOptions_t options;
        options.features_per_map = 2;
        refused.mdrBytes = mdrtest::TestSource(options);
        std::copy(std::begin(language), std::end(language), refused.mdrBytes.begin() + 21);
        mict::InstallCatalogueProduct(*made, refused);
        mict::CatalogueProduct_t traffic;
        traffic.family = 0x32;
        traffic.maps = {{5, {1005}, {}}, {6, {1006}, {}}};
        traffic.trfBytes = mict::TrafficTable(1000);
        mict::InstallCatalogueProduct(*made, traffic);
        // Tiles of two maps interleaved in the index.
        mict::CatalogueProduct_t interleaved;
        interleaved.family = 0x34;
        interleaved.maps = {{1, {202}, {}}, {2, {203, 201}, {}}};
        interleaved.extraIndex = {{204, 2}, {200, 3}};
        mict::InstallCatalogueProduct(*made, interleaved);
        return made;
    }();
    return *folder;
}

odb::Database_t FamilySet(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& maps)
{
    FamilyCatalogue();
    odb::Database_t set(odb::Name_t(L"Set"), 32);
    for (const auto& [product, map] : maps)
        set.map_insert(odb::Map_t(map, L"Map", product, L"Topo", L""));
    return set;
}

// Notes every percentage reported.
class FamilyProgress_t : public thr::Progress_t
{
public:
    void Completed(std::uint32_t n) override
    {
        heard.push_back(n);
        thr::Progress_t::Completed(n);
    }
    using thr::Progress_t::Completed;
    std::vector<std::uint32_t> heard;
};

std::vector<std::wstring> FamilyNames(const std::vector<std::wstring>& paths)
{
    std::vector<std::wstring> names;
    for (const std::wstring& path : paths)
        names.push_back(path.substr(path.rfind(L'/') + 1));
    return names;
}

// Per family, each map's tiles in index order, the maps in the map set's order; a map the
// index does not name adds none.
TEST(FamilyBuilders, FamilyMapsListTheTilesOfEachMapInIndexOrder)
{
    const odb::Database_t set =
        FamilySet({{0x00340001, 2}, {0x00340001, 1}, {0x00340001, 9}, {gcIndexed, 3}});
    thr::CancelRequestedFunctor_t never(nullptr);
    const mic::FamilyMaps_t families(set, never);
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(families.at(0x34), (std::vector<std::uint32_t>{202, 201, 203, 204}));
    EXPECT_EQ(families.at(0x31), (std::vector<std::uint32_t>{103}));
}

TEST(FamilyBuilders, MapsOfFamilyZeroGiveNoFiles)
{
    const odb::Database_t set = FamilySet({{0x00000001, 1}, {0x00000002, 2}});
    thr::CancelRequestedFunctor_t never(nullptr);
    FamilyProgress_t progress;
    EXPECT_TRUE(mic::IndexBuilder_t(progress, never, set).Paths().empty());
    EXPECT_TRUE(mic::TrafficBuilder_t(progress, never, set).Paths().empty());
    EXPECT_TRUE(mic::TypeBuilder_t(never, set).Paths().empty());
}

TEST(FamilyBuilders, IndexIsTrimmedIntoItsFolderAndDeletedWithTheBuilder)
{
    const odb::Database_t set = FamilySet({{gcIndexed, 1}, {gcIndexed, 2}});
    thr::CancelRequestedFunctor_t never(nullptr);
    FamilyProgress_t progress;
    std::vector<std::wstring> paths;
    {
        const mic::IndexBuilder_t builder(progress, never, set);
        paths = builder.Paths();
        EXPECT_EQ(FamilyNames(paths),
                  (std::vector<std::wstring>{L"00000049.MDR", L"00000049.SRT", L"00000049.MD2"}));
        ASSERT_FALSE(paths.empty());
        EXPECT_NE(paths.front().find(L"/OdxIndexBuilder"), std::wstring::npos);
        for (const std::wstring& path : paths)
            EXPECT_TRUE(win::FileExists(path)) << glo::Utf8(path);
    }
    for (const std::wstring& path : paths)
        EXPECT_FALSE(win::FileExists(path)) << glo::Utf8(path);
    EXPECT_EQ(progress.Total(), 200u);
    EXPECT_TRUE(std::find(progress.heard.begin(), progress.heard.end(), 100u) !=
                progress.heard.end());
}

TEST(FamilyBuilders, FailedMd2BuildKeepsTheTrimmedIndexAndItsSortTable)
{
    const odb::Database_t set = FamilySet({{gcIndexed, 1}});
    // Once the trim is done, a folder takes the companion index's place, so it cannot be written.
    class BlockingProgress_t : public thr::Progress_t
    {
    public:
        void Completed(std::uint32_t n) override
        {
            if (n == 100)
                std::filesystem::create_directory(glo::Utf8(win::AppTempPath()) +
                                                  "OdxIndexBuilder/00000049.MD2");
            thr::Progress_t::Completed(n);
        }
        using thr::Progress_t::Completed;
    };
    thr::CancelRequestedFunctor_t never(nullptr);
    BlockingProgress_t progress;
    const mic::IndexBuilder_t builder(progress, never, set);
    EXPECT_EQ(FamilyNames(builder.Paths()),
              (std::vector<std::wstring>{L"00000049.MDR", L"00000049.SRT"}));
}

TEST(FamilyBuilders, CancellationInsideATrimTerminates)
{
    const odb::Database_t set = FamilySet({{gcIndexed, 1}, {gcTrafficOnly, 5}});
    // Fires once the grouping has run: from the first question inside a trim.
    class AfterGrouping_t : public thr::CancelRequestedFunctor_t
    {
    public:
        AfterGrouping_t() : thr::CancelRequestedFunctor_t(nullptr) {}
        bool operator()() const override { return ++asked > 2; }
        mutable int asked = 0;
    };
    FamilyProgress_t progress;
    AfterGrouping_t index;
    EXPECT_THROW(mic::IndexBuilder_t(progress, index, set), glo::Terminate_t);
    AfterGrouping_t traffic;
    EXPECT_THROW(mic::TrafficBuilder_t(progress, traffic, set), glo::Terminate_t);
}

TEST(FamilyBuilders, TrafficOnlyFamilyGetsATrfFileReportedOnceFromZero)
{
    const odb::Database_t set = FamilySet({{gcTrafficOnly, 5}});
    thr::CancelRequestedFunctor_t never(nullptr);
    FamilyProgress_t progress;
    EXPECT_TRUE(mic::IndexBuilder_t(progress, never, set).Paths().empty());
    progress.heard.clear();
    std::vector<std::wstring> paths;
    {
        const mic::TrafficBuilder_t builder(progress, never, set);
        paths = builder.Paths();
        EXPECT_EQ(FamilyNames(paths), std::vector<std::wstring>{L"00000050.TRF"});
        EXPECT_NE(paths.front().find(L"/OdxTrafficBuilder"), std::wstring::npos);
        EXPECT_TRUE(win::FileExists(paths.front()));
    }
    EXPECT_FALSE(win::FileExists(paths.front()));
    ASSERT_FALSE(progress.heard.empty());
    EXPECT_EQ(std::count(progress.heard.begin(), progress.heard.end(), 0u), 1);
}

TEST(FamilyBuilders, TypeFilesAreListedNotOwned)
{
    const odb::Database_t set = FamilySet({{gcIndexed, 1}, {gcTrafficOnly, 5}});
    thr::CancelRequestedFunctor_t never(nullptr);
    std::vector<std::wstring> paths;
    {
        const mic::TypeBuilder_t builder(never, set);
        paths = builder.Paths();
    }
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(win::FileExists(paths.front()));
    thr::CancelRequestedFunctor_t cancelled(nullptr);
    cancelled.Set();
    EXPECT_THROW(mic::TypeBuilder_t(cancelled, set), glo::ExitThread_t);
}
TEST(FamilyBuilders, RefusedTrimIsAnExceptionOfTheTrimmersPlace)
{
    const odb::Database_t set = FamilySet({{0x00330001, 1}, {0x00330001, 2}});
    thr::CancelRequestedFunctor_t never(nullptr);
    FamilyProgress_t progress;
    try
    {
        const mic::IndexBuilder_t builder(progress, never, set);
        ADD_FAILURE() << "the trim was not refused";
    }
    catch (const glo::Exception_t& failure)
    {
        EXPECT_NE(failure.File().find("MIC/MDR/mdr_"), std::string::npos) << failure.File();
        EXPECT_NE(failure.Line(), 0u);
    }
}
} // namespace
