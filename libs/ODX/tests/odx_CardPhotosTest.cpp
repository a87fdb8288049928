// Photos on a plain card: sent as copies that carry the waypoint in their EXIF data, linked
// photos fetched into the workspace, geotagged photos received as photo waypoints.

#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_TestSupport.h"
#include "XIF/tests/xif_TestPhoto.h"

#include "GEO/geo_Position.h"
#include "ODB/core/odb_Links.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "ODX/odx_Exception.h"
#include "WIN/win_AppWorkspace.h"
#include "XIF/xif_Geotagging.h"
#include "XIF/xif_Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace odx
{
namespace card_photos
{
namespace
{
// Turns degrees into semicircles, where 180 degrees are 2^31 units: 46.5 becomes 554766609 after
// the cast drops the fraction. Arguments must stay below 180, as 180 itself would give 2^31, one
// more than an int32 holds.
geo::Position_t At(double lat, double lon)
{
    return geo::Position_t(
        geo::Semicircle_t(static_cast<std::int32_t>(lat / 180.0 * 2147483648.0)),
        geo::Semicircle_t(static_cast<std::int32_t>(lon / 180.0 * 2147483648.0)));
}

class CardPhotos : public ::testing::Test
{
protected:
    // Only the card's root is made here, so a test that finds Orvelt/JPEG after a send also shows
    // that the send created it.
    CardPhotos() { std::filesystem::create_directories(scratch.Path("card")); }

    // A JPEG in the scratch folder, with a GPS position when one is given.
    std::wstring Photo(const std::string& name, const geo::Position_t* position = nullptr)
    {
        std::filesystem::create_directories(scratch.Path(name).parent_path());
        xif::test::MakeJpeg(scratch.Path(name));
        if (position)
        {
            // The text Summit is stored in the photo along with the position. The test for fetched
            // links later expects it as the waypoint's description.
            EXPECT_TRUE(xif::UpdatePhotoExifData(*position, {}, L"Summit", scratch.W(name)));
        }
        return scratch.W(name);
    }
    // Puts a waypoint at 46.5, 7.5 into the database and returns its id for a later lookup. The
    // waypoint's own photo and its links are separate inputs: the geotagged tests use the first,
    // the linked photo tests leave it empty and use the second.
    odb::WaypointId_t Insert(const std::wstring& name, odb::WaypointType_t::Type_t type,
                             const std::wstring& photo, std::vector<std::wstring> links = {})
    {
        odb::Waypoint_t waypoint(At(46.5, 7.5));
        waypoint.ResetPhotoImage(photo);
        waypoint.Links(odb::Links_t(links));
        const odb::WaypointId_t id(odb::Name_t(name), type);
        database.wpt_insert(id, waypoint);
        return id;
    }
    std::wstring Root() const { return scratch.W("card/"); }

    win::test::ScratchFolder_t scratch;
    odb::Database_t database{odb::Name_t(L"Test"), 32};
    test::PhaseLog_t progress;
    test::CancelAfter_t never{1000000};
    test::AskLog_t answers;
};

TEST_F(CardPhotos, AGeotaggedPhotoGoesAsACopyWithTheWaypointInItsExifData)
{
    const std::wstring photo = Photo("photos/View.jpg");
    // The bytes before the send, to show later that the position was written to the copy and not
    // to the user's own file.
    const std::string original = scratch.Read("photos/View.jpg");
    Insert(L"View", odb::WaypointType_t::GeotaggedPhoto, photo);
    RemovableMedia_t card(Root(), L"CARD");
    card.SendGeotaggedPhotos(database, never, progress, answers);

    const xif::Image_t sent(scratch.W("card/Orvelt/JPEG/View.jpg"));
    // The source photo was made without a position, so one found here can only come from the
    // waypoint. This is an ASSERT because the next line reads the value.
    ASSERT_TRUE(sent.Position().IsKnown());
    // EXIF keeps angles as degrees, minutes and seconds in fractions, so the value is compared
    // with a tolerance and not for equality.
    EXPECT_NEAR(sent.Position().Value().LatDegrees(), 46.5, 1e-4);
    EXPECT_EQ(scratch.Read("photos/View.jpg"), original);
    EXPECT_EQ(progress.phases.back().first, thr::TransferPhase_t::eComplete);
}

TEST_F(CardPhotos, OnlyAGeotaggedFirstWaypointIsSentAsThePhoto)
{
    // The waypoint has a photo but is of the user type, so its type alone keeps it from being
    // sent.
    Insert(L"A", odb::WaypointType_t::UserWaypoint, Photo("a.jpg"));
    RemovableMedia_t card(Root(), L"CARD");
    card.SendGeotaggedPhoto(database, never, progress, answers, scratch.W("card/one.jpg"));
    // The copy phase is announced before the waypoint is looked at, and without a photo to send no
    // completion follows.
    ASSERT_EQ(progress.phases.size(), 1u);
    EXPECT_EQ(progress.phases[0].first, thr::TransferPhase_t::eFileCopy);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/one.jpg")));
}

TEST_F(CardPhotos, LinkedJpegsGoToTheCardAndTheOtherLinksStay)
{
    // The upper-case JPEG extension is deliberate: the file counts as a JPEG all the same and is
    // named a.jpg on the card.
    const std::wstring photo = Photo("photos/a.JPEG");
    const std::string original = scratch.Read("photos/a.JPEG");
    const std::wstring notes = scratch.Write("notes.png", "png");
    const odb::WaypointId_t id = Insert(L"Linked", odb::WaypointType_t::UserWaypoint,
                                        std::wstring(), {photo, notes, L"http://example.com/page"});
    RemovableMedia_t card(Root(), L"CARD");
    card.SendLinkedPhotos(database, never, progress, answers);

    // The JPEG's link becomes a path relative to the card's root. The PNG and the web page keep
    // their text, and the order of the three links is unchanged.
    EXPECT_EQ(database.wpt_find(id)->second.Links().Vector(),
              (std::vector<std::wstring>{L"Orvelt/JPEG/a.jpg", notes, L"http://example.com/page"}));
    EXPECT_TRUE(xif::Image_t(scratch.W("card/Orvelt/JPEG/a.jpg")).Position().IsKnown());
    EXPECT_EQ(scratch.Read("photos/a.JPEG"), original);
}

// A waypoint's link names a file of the user's only as a regular file: a symbolic link that
// came with the waypoint's data is never read and sent.
TEST_F(CardPhotos, ALinkedPhotoThatIsASymbolicLinkIsNotSent)
{
    const std::wstring photo = Photo("photos/real.jpg");
    // The target is a valid JPEG, so the refusal can only be due to the link itself.
    std::filesystem::create_symlink(scratch.Path("photos/real.jpg"),
                                    scratch.Path("photos/link.jpg"));
    Insert(L"Linked", odb::WaypointType_t::UserWaypoint, std::wstring(),
           {scratch.W("photos/link.jpg")});
    RemovableMedia_t card(Root(), L"CARD");
    EXPECT_THROW(card.SendLinkedPhotos(database, never, progress, answers), CommunicationsError_t);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/JPEG/link.jpg")));
}

TEST_F(CardPhotos, LinkedPhotosAreFetchedAndAMissingOneIsDropped)
{
    const geo::Position_t where = At(46.5, 7.5);
    Photo("card/Orvelt/JPEG/a.JPEG", &where);
    // Three links for three outcomes: a JPEG on the card is fetched, a PNG is left as it is, and a
    // JPEG that the card lacks is dropped.
    const odb::WaypointId_t id =
        Insert(L"Linked", odb::WaypointType_t::UserWaypoint, std::wstring(),
               {L"Orvelt/JPEG/a.JPEG", L"x.png", L"Orvelt/JPEG/missing.jpg"});
    // When the missing photo is the only link, nothing is fetched for the waypoint and its link
    // stays, as the last check shows.
    const odb::WaypointId_t only = Insert(L"Only", odb::WaypointType_t::UserWaypoint,
                                          std::wstring(), {L"Orvelt/JPEG/missing.jpg"});
    RemovableMedia_t card(Root(), L"CARD");
    card.ReceiveLinkedPhotos(database, never, progress, answers);

    const odb::Waypoint_t& linked = database.wpt_find(id)->second;
    EXPECT_EQ(linked.Links().Vector(),
              (std::vector<std::wstring>{win::AppWorkspace() + L"LinkedPhotos/a.JPEG", L"x.png"}));
    // Insert sets no description, so this one was taken from the fetched photo's EXIF data.
    EXPECT_EQ(linked.Description(), L"Summit");
    EXPECT_EQ(database.wpt_find(only)->second.Links().Vector(),
              std::vector<std::wstring>{L"Orvelt/JPEG/missing.jpg"});
}

TEST_F(CardPhotos, GeotaggedPhotosBecomeUniqueWaypointsAndOneWithoutGpsAddsNothing)
{
    const geo::Position_t where = At(46.5, 7.5);
    // Two photos share the name P1 in different folders. Waypoints are stored under their name and
    // type, so the second needs a changed name to be kept beside the first.
    Photo("card/DCIM/a/P1.jpg", &where);
    Photo("card/DCIM/b/P1.jpg", &where);
    Photo("card/DCIM/c/Plain.jpg");
    RemovableMedia_t card(Root(), L"CARD");
    for (const char* path : {"card/DCIM/a/P1.jpg", "card/DCIM/b/P1.jpg", "card/DCIM/c/Plain.jpg"})
    {
        // Each photo gets a folder named after its whole path, such as
        // received/card/DCIM/a/P1.jpg/, so that the second P1.jpg does not meet the first one's
        // local copy.
        const std::string folder = std::string("received/") + path + "/";
        std::filesystem::create_directories(scratch.Path(folder));
        card.ReceiveGeotaggedPhoto(database, never, progress, answers, scratch.W(path),
                                   scratch.W(folder));
    }
    ASSERT_EQ(database.wpt_size(), 2u);
    for (auto w = database.wpt_begin(); w != database.wpt_end(); ++w)
    {
        EXPECT_EQ(w->first.Type(), odb::WaypointType_t::GeotaggedPhoto);
        // A match at position 0 means that the name begins with P1, whatever was added to make it
        // unique.
        EXPECT_EQ(w->first.Name().rfind(L"P1", 0), 0u);
        EXPECT_TRUE(w->second.HasPhoto());
    }
    // The last call was for the photo without GPS, so a receive that adds no waypoint still
    // reports completion.
    EXPECT_EQ(progress.phases.back().first, thr::TransferPhase_t::eComplete);
}
} // namespace
} // namespace card_photos
} // namespace odx
