// The adventure's value types: metadata, comments, server states and the waypoint order, and
// the package names joined to a package folder.
#include "ADV/adv_AdventureMetadata.h"
#include "ADV/adv_Comment.h"
#include "ADV/adv_PackageNames.h"
#include "ADV/adv_ServerState.h"
#include "ADV/adv_WaypointOrder.h"

#include "WIN/win_PathNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
odb::WaypointId_t Waypoint(const std::wstring& name)
{
    return odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
}

// The names of the order's waypoints through index 0.
std::vector<std::wstring> ByOrder(const adv::WaypointOrder_t& order)
{
    std::vector<std::wstring> names;
    for (const adv::WaypointOrderItem_t& item : order.get<adv::WaypointOrderByIndexTag_t>())
        names.push_back(item.mWptId.Name());
    return names;
}

adv::Comment_t Comment(const std::wstring& reviewer, const glo::Optional_t<glo::Time_t>& time)
{
    adv::Comment_t comment;
    comment.Reviewer(reviewer);
    comment.TimeStamp(time);
    comment.Title(L"Great");
    comment.Text(L"Lovely walk");
    comment.URL(L"http://example.invalid/c");
    return comment;
}

TEST(AdventureMetadata, DefaultsAndCopiesAreIndependent)
{
    const adv::AdventureMetadata_t fresh;
    EXPECT_EQ(fresh.Difficulty(), 1u);
    EXPECT_FALSE(fresh.CoverPhotoId().IsKnown());
    EXPECT_TRUE(fresh.MainTrackId().Name().empty());
    EXPECT_TRUE(fresh.MainTrackId().Type().IsUser());
    EXPECT_TRUE(fresh.Title().empty() && fresh.Description().empty() && fresh.Type().empty());
    EXPECT_TRUE(fresh.Tags().empty());

    adv::AdventureMetadata_t record;
    record.Tags({L"alps", L"lakes"});
    record.CoverPhotoId(Waypoint(L"Summit"));
    adv::AdventureMetadata_t copy(record);
    copy.Tags({});
    copy.CoverPhotoId(glo::Optional_t<odb::WaypointId_t>());
    EXPECT_TRUE(copy.Tags().empty());
    EXPECT_FALSE(copy.CoverPhotoId().IsKnown());
    EXPECT_EQ(record.Tags(), (std::vector<std::wstring>{L"alps", L"lakes"}));
    ASSERT_TRUE(record.CoverPhotoId().IsKnown());
    EXPECT_EQ(record.CoverPhotoId().Value().Name(), L"Summit");

    adv::AdventureMetadata_t& same = record;
    record = same;
    EXPECT_EQ(record.Tags().size(), 2u) << "assigned to itself";
}

TEST(Comment, EqualityComparesTextsWithCaseAndTimeStampsToTheSecond)
{
    const glo::Time_t noon(2013, 7, 4, 12, 0, 0);
    const struct
    {
        const char* what;
        adv::Comment_t left, right;
        bool equal;
    } cases[] = {
        {"same fields", Comment(L"Ann", noon), Comment(L"Ann", glo::Time_t(noon.Get())), true},
        {"both times unknown", Comment(L"Ann", {}), Comment(L"Ann", {}), true},
        {"reviewer case differs", Comment(L"Ann", noon), Comment(L"ann", noon), false},
        {"known against unknown time", Comment(L"Ann", noon), Comment(L"Ann", {}), false},
        {"one second apart", Comment(L"Ann", noon), Comment(L"Ann", glo::Time_t(noon.Get() + 1)),
         false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.left.Equals(c.right), c.equal) << c.what;
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
    }

    adv::Comment_t otherUrl = Comment(L"Ann", noon);
    otherUrl.URL(L"http://example.invalid/C");
    const std::vector<adv::Comment_t> comments{Comment(L"Ann", noon), Comment(L"Bo", {})};
    EXPECT_EQ(comments, (std::vector<adv::Comment_t>{Comment(L"Ann", noon), Comment(L"Bo", {})}));
    EXPECT_NE(comments, (std::vector<adv::Comment_t>{otherUrl, Comment(L"Bo", {})}));
    EXPECT_NE(comments, (std::vector<adv::Comment_t>{Comment(L"Ann", noon)}));
}

TEST(Comment, AMovedFromCommentIsEmpty)
{
    adv::Comment_t source = Comment(L"Ann", glo::Time_t(1000));
    const adv::Comment_t moved(std::move(source));
    EXPECT_EQ(moved, Comment(L"Ann", glo::Time_t(1000)));
    EXPECT_EQ(source, adv::Comment_t()) << "moved by construction";

    adv::Comment_t again = Comment(L"Bo", glo::Time_t(2000));
    source = std::move(again);
    EXPECT_EQ(source, Comment(L"Bo", glo::Time_t(2000)));
    EXPECT_EQ(again, adv::Comment_t()) << "moved by assignment";
}

TEST(ServerState, NamesOfTheServiceBothWays)
{
    EXPECT_EQ(adv::ServerStateName(adv::ServerState_t::Draft), "DRAFT");
    EXPECT_EQ(adv::ServerStateName(adv::ServerState_t::Active), "ACTIVE");
    EXPECT_EQ(adv::ServerStateName(adv::ServerState_t::Archived), "ARCHIVED");
    EXPECT_EQ(adv::ServerStateName(static_cast<adv::ServerState_t>(3)), "");
    const struct
    {
        const char* name;
        std::uint32_t state;
    } cases[] = {{"DRAFT", 0},    {"ACTIVE", 1}, {"ARCHIVED", 2},
                 {"whatever", 1}, {"draft", 1},  {"", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(adv::ServerStateFromName(c.name)), c.state) << c.name;
    glo::Optional_t<adv::ServerState_t> held;
    EXPECT_FALSE(held.IsKnown());
    held = adv::ServerState_t::Draft;
    EXPECT_TRUE(held.Equal(adv::ServerState_t::Draft)) << "a known 0 is not unknown";
}

TEST(WaypointOrder, IteratesByOrderNumberKeepingInsertionOrderAmongEquals)
{
    adv::WaypointOrder_t order;
    auto& byIndex = order.get<adv::WaypointOrderByIndexTag_t>();
    EXPECT_TRUE(order.empty());
    for (const auto& [number, name] :
         {std::pair{10u, L"X"}, {5u, L"Y"}, {10u, L"Z"}, {4294967295u, L"Last"}, {0u, L"First"}})
        EXPECT_TRUE(byIndex.insert(adv::WaypointOrderItem_t(number, Waypoint(name))).second);
    EXPECT_EQ(ByOrder(order), (std::vector<std::wstring>{L"First", L"Y", L"X", L"Z", L"Last"}));
    EXPECT_EQ(order.size(), 5u);
}

TEST(WaypointOrder, AKeyPresentInAnyCaseIsNotInsertedAgain)
{
    adv::WaypointOrder_t order;
    auto& byIndex = order.get<adv::WaypointOrderByIndexTag_t>();
    byIndex.insert(adv::WaypointOrderItem_t(10, Waypoint(L"X")));
    byIndex.insert(adv::WaypointOrderItem_t(20, Waypoint(L"Y")));
    for (const auto& [number, name] : {std::pair{3u, L"x"}, {10u, L"X"}, {30u, L" y "}})
        EXPECT_FALSE(byIndex.insert(adv::WaypointOrderItem_t(number, Waypoint(name))).second)
            << number;
    EXPECT_EQ(ByOrder(order), (std::vector<std::wstring>{L"X", L"Y"}));

    const auto& byId = order.get<adv::WaypointOrderByIdTag_t>();
    const auto found = byId.find(Waypoint(L"y"));
    ASSERT_NE(found, byId.end());
    EXPECT_EQ(found->mOrder, 20u);
    EXPECT_EQ(found->mWptId.Name(), L"Y");
    EXPECT_EQ(byId.find(Waypoint(L"Z")), byId.end());
}

TEST(WaypointOrder, CopiesAreIndependent)
{
    adv::WaypointOrder_t order;
    order.get<adv::WaypointOrderByIndexTag_t>().insert(adv::WaypointOrderItem_t(1, Waypoint(L"A")));
    adv::WaypointOrder_t copy(order);
    copy.get<adv::WaypointOrderByIndexTag_t>().insert(adv::WaypointOrderItem_t(2, Waypoint(L"B")));
    adv::WaypointOrder_t assigned;
    assigned = copy;
    copy.clear();
    EXPECT_EQ(ByOrder(order), std::vector<std::wstring>{L"A"});
    EXPECT_EQ(ByOrder(assigned), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_TRUE(copy.empty());
}

// Package paths join a relative name to the package folder through win::NormalizePath.
TEST(PackageNames, JoinToThePackageFolderWithOneSeparator)
{
    const std::wstring package = L"/data/Adventures/a1.adb/";
    const struct
    {
        const wchar_t* name;
        const wchar_t* path;
    } cases[] = {
        {adv::gcAdventureAdvFilename, L"/data/Adventures/a1.adb/metadata.adv"},
        {adv::gcPackageDatabaseFilename, L"/data/Adventures/a1.adb/data.odb"},
        {adv::gcPackagePhotosFolder, L"/data/Adventures/a1.adb/Photos/"},
        {adv::gcPackagePublishFolder, L"/data/Adventures/a1.adb/Publish/"},
        {adv::gcPackageKmlOverlaysFolder, L"/data/Adventures/a1.adb/KmlOverlays/"},
        {adv::gcPackageVideoThumbnailsFolder, L"/data/Adventures/a1.adb/VideoThumbnails/"},
        // Beside the package's own folders, not inside them.
        {adv::gcBulkImportPhotosFolder, L"/data/Adventures/a1.adb/../../photos-cache/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::NormalizePath(package + c.name), c.path) << c.name;
    EXPECT_EQ(
        win::NormalizePath(package + adv::gcPackagePublishFolder + adv::gcPublishWebPreviewFolder),
        L"/data/Adventures/a1.adb/Publish/WebPreview/");
}
} // namespace
