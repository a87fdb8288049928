// The publish folder of an adventure: made afresh, its KMZ custom maps, and the publish
// metadata document that lists its files.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_CustomMapLimits.h"
#include "ADV/adv_WaypointOrder.h"
#include "ADV/tests/adv_CancelTestSupport.h"
#include "ADV/tests/adv_CustomMapTestSupport.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "GLO/glo_Exception.h"
#include "ZIP/zip_UnzipFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    return names;
}

class Publishing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(mFolder.Path("trip.adb"));
        mAdventure->CreatePublishFolder();
    }
    fs::path Publish(const std::string& relative = std::string()) const
    {
        return mFolder.Path("trip.adb/Publish/" + relative);
    }
    std::wstring Jpeg(const std::string& name) const
    {
        return WriteImage(mFolder.Path("images/" + name), 8, 8);
    }

    win::test::ScratchFolder_t mFolder;
    std::unique_ptr<adv::Adventure_t> mAdventure = PackagedAdventure(mFolder);
    odb::Database_t& Db() { return mAdventure->Database(); }
    const CancelAt_t mNever;
};

TEST_F(Publishing, TheFolderIsMadeAfreshAndRemoved)
{
    mFolder.Write("trip.adb/Publish/old.gpx", "x");
    mFolder.Write("trip.adb/Publish/WebPreview/old.jpg", "x");
    mAdventure->CreatePublishFolder();
    EXPECT_EQ(Entries(Publish()), std::set<std::string>{"WebPreview/"});
    EXPECT_TRUE(fs::is_empty(Publish("WebPreview")));
    mAdventure->RemovePublishFolder();
    EXPECT_FALSE(fs::exists(Publish()));
    mAdventure->RemovePublishFolder();
}

TEST_F(Publishing, OnlyPublishableMapsGetAKmzFileInsideThePublishFolder)
{
    const std::wstring jpeg = Jpeg("ok.jpg");
    InsertCustomMap(Db(), L"Big", std::vector<std::wstring>(101, jpeg));
    InsertCustomMap(Db(), L"Trail", {jpeg, Jpeg("b.jpg"), Jpeg("c.jpg")});
    InsertCustomMap(Db(), L"Broken", {mFolder.Write("images/garbage.jpg", "no image")});
    InsertCustomMap(Db(), L"../x", {jpeg});
    // Two names that become one file name.
    InsertCustomMap(Db(), L"a/b", {jpeg});
    InsertCustomMap(Db(), L"a_b", {jpeg});

    EXPECT_TRUE(mAdventure->CreatePublishKmls(mNever).empty());
    EXPECT_EQ(Entries(Publish()), (std::set<std::string>{"WebPreview/", "Trail.kmz", ".._x.kmz",
                                                         "a_b.kmz", "a_b_2.kmz"}));
    EXPECT_TRUE(Entries(mFolder.Path("trip.adb")).count("x.kmz") == 0);
    fs::create_directories(mFolder.Path("out"));
    zip::UnzipFile_t(glo::FromUtf8(Publish("Trail.kmz").string())).Unzip(mFolder.W("out/"));
    EXPECT_TRUE(fs::exists(mFolder.Path("out/doc.kml")));
    EXPECT_EQ(Entries(mFolder.Path("out")).size(), 4U); // doc.kml and the three images
}

TEST_F(Publishing, AMapWhoseFileCannotBeWrittenIsNamed)
{
    InsertCustomMap(Db(), L"Trail", {Jpeg("a.jpg")});
    InsertCustomMap(Db(), L"Lake", {Jpeg("b.jpg")});
    fs::create_directories(Publish("Lake.kmz"));
    EXPECT_EQ(mAdventure->CreatePublishKmls(mNever), std::vector<std::wstring>{L"Lake"});
    EXPECT_TRUE(fs::is_regular_file(Publish("Trail.kmz")));
}

// Polls: before the map, before each of its two images, after them.
TEST_F(Publishing, CancellingTheKmzFilesAtEachPollWritesNoFurtherFile)
{
    InsertCustomMap(Db(), L"Trail", {Jpeg("a.jpg"), Jpeg("b.jpg")});
    for (std::size_t poll = 0; poll < 4; ++poll)
    {
        const CancelAt_t cancel(poll);
        EXPECT_THROW(mAdventure->CreatePublishKmls(cancel), glo::Terminate_t) << poll;
        EXPECT_FALSE(fs::exists(Publish("Trail.kmz"))) << poll;
    }
    Db().kovl_clear();
    const CancelAt_t cancelled(0);
    EXPECT_TRUE(mAdventure->CreatePublishKmls(cancelled).empty());
}

TEST_F(Publishing, TheMetadataListsThePublishFilesAndLeavesTheAdventuresOwnList)
{
    for (const char* name : {"adventure.gpx", "previewTrack.odb", "Trail.kmz", "IMG_1.JPG", "A.GPX",
                             "metadata.adv", "WebPreview/IMG_1.JPG"})
        mFolder.Write(std::string("trip.adb/Publish/") + name, "x");
    const adv::Adventure_t::UserDataFiles_t own = {{L"GpsData", L"own.gpx"}};
    mAdventure->DeviceUserDataFiles(own);

    mAdventure->CreatePublishMetadata(adv::WaypointOrder_t(), mNever);
    EXPECT_EQ(mAdventure->DeviceUserDataFiles(), own);
    const adv::Adventure_t written(glo::FromUtf8(Publish("metadata.adv").string()));
    adv::Adventure_t::UserDataFiles_t listed = written.DeviceUserDataFiles();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (adv::Adventure_t::UserDataFiles_t{{L"CustomMaps", L"Trail.kmz"},
                                                         {L"GeotaggedPhotos", L"IMG_1.JPG"},
                                                         {L"GeotaggedPhotos", L"metadata.adv"},
                                                         {L"GeotaggedPhotos", L"previewTrack.odb"},
                                                         {L"GpsData", L"A.GPX"},
                                                         {L"GpsData", L"adventure.gpx"}}));

    const CancelAt_t cancel(2);
    EXPECT_THROW(mAdventure->CreatePublishMetadata(adv::WaypointOrder_t(), cancel),
                 glo::Terminate_t);
    EXPECT_EQ(mAdventure->DeviceUserDataFiles(), own);
}
} // namespace
