/*
 * Gives two waypoints the same six links, runs FixReceivedWptLinks once over the database, and
 * checks which links now point into the received folder.
 */
#include "ODX/odx_DeviceUtilities.h"

#include "ODB/database/odb_Database.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

namespace
{
using odb::WaypointType_t;

// The type is part of the key, so the lookups below must use the type the waypoint was inserted
// with.
odb::WaypointId_t Key(const std::wstring& name, WaypointType_t::Type_t type)
{
    return odb::WaypointId_t(odb::Name_t(name), type);
}

TEST(FixReceivedWptLinks, PointsLinksToFilesInsideTheFolderOnly)
{
    win::test::ScratchFolder_t scratch;
    scratch.Write("received/photo.jpg", "p");
    scratch.Write("received/sub/note.txt", "n");
    // Exists, but beside the received folder, so a link to it stays unchanged because of where it
    // leads and not because the file is missing.
    scratch.Write("victim.txt", "v");
    const std::wstring folder = scratch.W("received/");

    odb::Database_t database(odb::Name_t(L"Received"), 32);
    // Two files in the folder, one missing, one web address, and two paths that climb out, the
    // last of them by way of the existing folder sub.
    const odb::Links_t links({L"photo.jpg", L"sub/note.txt", L"missing.jpg",
                              L"http://example.org/photo.jpg", L"../victim.txt",
                              L"sub/../../victim.txt"});
    for (const auto& [name, type] : {std::pair{L"User", WaypointType_t::UserWaypoint},
                                     std::pair{L"Photo", WaypointType_t::GeotaggedPhoto}})
    {
        odb::Waypoint_t waypoint(geo::Position_t(geo::Semicircle_t(1), geo::Semicircle_t(2)));
        waypoint.Links(links);
        database.wpt_insert(Key(name, type), waypoint);
    }

    odx::FixReceivedWptLinks(database, folder);

    // The first two gain the folder in front; the other four stay as they were, in the same order.
    const std::vector<std::wstring> fixed = {folder + L"photo.jpg", folder + L"sub/note.txt",
                                             L"missing.jpg",        L"http://example.org/photo.jpg",
                                             L"../victim.txt",      L"sub/../../victim.txt"};
    EXPECT_EQ(
        database.wpt_find(Key(L"User", WaypointType_t::UserWaypoint))->second.Links().Vector(),
        fixed);
    // The geotagged photo keeps all its links, even those to files that exist in the folder.
    EXPECT_EQ(
        database.wpt_find(Key(L"Photo", WaypointType_t::GeotaggedPhoto))->second.Links().Vector(),
        links.Vector());
}
} // namespace
