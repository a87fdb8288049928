/*
 * Checks where files of a given data type and file type lie on a plain card and on a device with a
 * description. LocationForXfer names one fixed place, while LocationsForXfer searches the volume
 * by patterns and falls back to a default path made from the first pattern and the name. Answers
 * are relative to the volume, whose root is the card folder in the scratch folder. An unknown pair
 * gives an empty answer instead of an error.
 */
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_RemovableMediaLocations.h"
#include "ODX/odx_XmlDeviceLocations.h"
#include "ODX/tests/odx_StubDeviceFile.h"
#include "ODX/tests/odx_TestSupport.h"

#include "GLO/glo_String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace odx;
using Paths_t = std::vector<std::wstring>;
constexpr XferDirection_t gcSend = XferDirection_t::eToDevice;
constexpr XferDirection_t gcReceive = XferDirection_t::eFromDevice;

class Locations : public ::testing::Test
{
protected:
    // The transfer needs the scratch path and the locations need the transfer, so the three
    // members have to be declared in this order.
    Locations() : xfer(scratch.W("card/"), L"CARD"), card(xfer)
    {
        std::filesystem::create_directories(scratch.Path("card"));
    }

    Paths_t Existing(const std::wstring& dataType, const std::wstring& fileType,
                     const std::wstring& name, XferDirection_t direction = gcSend) const
    {
        // The list starts with an entry that must vanish, which proves that the call replaces its
        // contents and does not append.
        Paths_t found = {L"stale"};
        card.LocationsForXfer(dataType, fileType, L"ignored", name, direction, found);
        return found;
    }

    win::test::ScratchFolder_t scratch;
    DeviceXfer_t xfer;
    RemovableMediaLocations_t card;
};

// Both directions give the same place. GPS data and FIT locations have a fixed file name, so "run"
// does not appear there, and both JNX types share one path. Sonar recordings have no single place,
// although the pattern search below knows their folder.
TEST_F(Locations, TheCardLayoutGivesOnePlacePerPairAndIgnoresOtherCase)
{
    const struct
    {
        std::wstring dataType;
        std::wstring fileType;
        std::wstring location;
    } cases[] = {
        {gcGPSData, gcGPX, L"Orvelt/GPX/userdata.gpx"},
        {gcUserDataSync, gcGPX, L"Orvelt/GPX/userdata.gpx"},
        {gcGPSData, gcADM, L"Orvelt/userdata/userdata.adm"},
        {gcUserDataSync, gcADM, L"Orvelt/userdata/userdata.adm"},
        {gcGeotaggedPhotos, gcJPG, L"Orvelt/JPEG/run.jpg"},
        {gcFITLocations, gcFIT, L"Orvelt/Locations/Locations.fit"},
        {gcFITActivities, gcFIT, L"Orvelt/Activities/run.fit"},
        {gcKmlOverlays, gcKML, L"Orvelt/CustomMaps/run.kml"},
        {gcJnxOverlays, gcJNX, L"Orvelt/Corvaine/run.jnx"},
        {gcJnxOverlays, gcJNX4, L"Orvelt/Corvaine/run.jnx"},
        {gcSonarRecordings, gcRSD, L""},
        {L"gpsdata", gcGPX, L""},
        {gcGeotaggedPhotos, L"jpg", L""},
        {gcCustomPOI, gcOPF, L""},
    };
    for (const auto& c : cases)
        for (const XferDirection_t direction : {gcSend, gcReceive})
            EXPECT_EQ(card.LocationForXfer(c.dataType, c.fileType, L"x", L"run", direction),
                      c.location)
                << glo::Utf8(c.dataType) << " " << glo::Utf8(c.fileType);
}

// Here the given name is used even for GPS data, giving trip.gpx where LocationForXfer gives
// userdata.gpx. An empty name is not replaced and leaves just ".gpx". A pair without a pattern
// gets no default.
TEST_F(Locations, AnEmptyCardGivesTheFirstPatternWithTheDefaultName)
{
    const struct
    {
        std::wstring dataType;
        std::wstring fileType;
        std::wstring name;
        Paths_t locations;
    } cases[] = {
        {gcGPSData, gcGPX, L"trip", {L"Orvelt/gpx/trip.gpx"}},
        {gcGPSData, gcGPX, L"", {L"Orvelt/gpx/.gpx"}},
        {gcUserDataSync, gcADM, L"u", {L"Orvelt/userdata/u.adm"}},
        {gcGeotaggedPhotos, gcJPG, L"p", {L"Orvelt/JPEG/p.jpg"}},
        {gcFITLocations, gcFIT, L"l", {L"Orvelt/Locations/l.fit"}},
        {gcFITActivities, gcFIT, L"a", {L"Orvelt/Activities/a.fit"}},
        {gcKmlOverlays, gcKML, L"m", {L"Orvelt/CustomMaps/m.kml"}},
        {gcJnxOverlays, gcJNX4, L"j", {L"Orvelt/Corvaine/j.jnx"}},
        {gcSonarRecordings, gcRSD, L"s", {L"Orvelt/Sonar_Recordings/s.rsd"}},
        {gcCustomPOI, gcOPF, L"poi", {}},
        {L"GPSDATA", gcGPX, L"trip", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Existing(c.dataType, c.fileType, c.name), c.locations)
            << glo::Utf8(c.dataType) << " " << glo::Utf8(c.fileType);
}

TEST_F(Locations, ExistingFilesAreListedAndPhotosFromTheCardComeFromDcimFirst)
{
    for (const char* file :
         {"card/Orvelt/JPEG/b.jpg", "card/DCIM/100/a.jpg", "card/Orvelt/GPX/x.gpx",
          "card/Orvelt/Sonar_Recordings/r.RSD", "card/Orvelt/CustomMaps/k.kmz"})
        scratch.Write(file, "x");
    // DCIM is searched only when receiving, and its photos come first; the same call for sending
    // lists the JPEG folder alone.
    EXPECT_EQ(Existing(gcGeotaggedPhotos, gcJPG, L"n", gcReceive),
              (Paths_t{L"DCIM/100/a.jpg", L"Orvelt/JPEG/b.jpg"}));
    EXPECT_EQ(Existing(gcGeotaggedPhotos, gcJPG, L"n", gcSend), (Paths_t{L"Orvelt/JPEG/b.jpg"}));
    // "Orvelt/gpx" and "Orvelt/GPX" are one folder, as on a card.
    EXPECT_EQ(Existing(gcGPSData, gcGPX, L"n"), (Paths_t{L"Orvelt/GPX/x.gpx"}));
    // The extension matches in any case, and the path comes back as the file is spelled.
    EXPECT_EQ(Existing(gcSonarRecordings, gcRSD, L"n"),
              (Paths_t{L"Orvelt/Sonar_Recordings/r.RSD"}));
    // The second pattern finds what the first does not; no default is added.
    EXPECT_EQ(Existing(gcKmlOverlays, gcKML, L"m"), (Paths_t{L"Orvelt/CustomMaps/k.kmz"}));
}

TEST_F(Locations, EveryFileTypeOfAMixedListContributesItsOwnDefault)
{
    Paths_t found = {L"stale"};
    card.LocationsForXfer(gcJnxOverlays, Paths_t{gcJNX, gcJNX4}, L"", L"j", gcSend, found);
    // Both types lead to the same path, and it is listed twice: duplicates are not merged.
    EXPECT_EQ(found, (Paths_t{L"Orvelt/Corvaine/j.jnx", L"Orvelt/Corvaine/j.jnx"}));
}

TEST_F(Locations, ADescribedDeviceAnswersFromItsDescription)
{
    test::StubDeviceFile_t description;
    // The stub is keyed by data type, file type and direction, and keeps locations apart from
    // patterns: the single-place call below answers from the first, the search from the second.
    description.locations[{gcCustomPOI, gcOPF, gcSend}] = {L"Orvelt/POI/*.opf", L"Other/*.opf"};
    description.patterns[{gcCustomPOI, gcOPF, gcSend}] = {L"Orvelt/POI/*.opf"};
    description.patterns[{gcGPSData, gcGPX, gcReceive}] = {L"Orvelt/Current.gpx"};
    description.patterns[{gcKmlOverlays, gcKML, gcSend}] = {L"Maps/*.kml", L"Maps/*.kmz"};
    const XmlDeviceLocations_t described(description, xfer);

    // Of the two locations the one in the folder passed in is used, with the name in place of the
    // star.
    EXPECT_EQ(described.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"poi", gcSend),
              L"Orvelt/POI/poi.opf");
    // Nothing is described for receiving this pair, so the sending entry must not be used.
    EXPECT_EQ(described.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"poi", gcReceive), L"");

    Paths_t found = {L"stale"};
    // No such file exists yet, so the pattern itself becomes the path.
    described.LocationsForXfer(gcCustomPOI, gcOPF, L"", L"poi", gcSend, found);
    EXPECT_EQ(found, Paths_t{L"Orvelt/POI/poi.opf"});
    // A pattern without "*" that matches nothing comes back unchanged.
    described.LocationsForXfer(gcGPSData, gcGPX, L"", L"n", gcReceive, found);
    EXPECT_EQ(found, Paths_t{L"Orvelt/Current.gpx"});
    // No entry exists for this pair, and the path left in the list by the call before is cleared.
    described.LocationsForXfer(gcGPSData, gcADM, L"", L"n", gcReceive, found);
    EXPECT_TRUE(found.empty());

    // The folder and extension differ in case from the patterns, and one file lies a level deeper;
    // both are still found, with their spelling on disk. Each of the two patterns adds its match,
    // so no default is needed.
    scratch.Write("card/maps/a.KML", "k");
    scratch.Write("card/maps/deep/b.kmz", "k");
    described.LocationsForXfer(gcKmlOverlays, gcKML, L"", L"n", gcSend, found);
    EXPECT_EQ(found, (Paths_t{L"maps/a.KML", L"maps/deep/b.kmz"}));
}
} // namespace
