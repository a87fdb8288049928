#include "ODX/odx_OrveltXmlDevice.h"
#include "ODX/odx_DeviceModelType.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_XmlDeviceLocations.h"
#include "ODX/tests/odx_FaultyXfer.h"
#include "ODX/tests/odx_StubDeviceFile.h"

#include "GLO/glo_TimeSpan.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace odx;

constexpr XferDirection_t gcTo = XferDirection_t::eToDevice;
constexpr XferDirection_t gcFrom = XferDirection_t::eFromDevice;

// A description whose names, unit id and receiving patterns the test sets.
class Description_t : public test::StubDeviceFile_t
{
public:
    glo::Optional_t<std::wstring> name;
    std::wstring model;
    std::uint32_t unitId = 0;
    std::set<std::wstring> receiving;

    glo::Optional_t<std::wstring> DisplayName() const override { return name; }
    std::wstring ModelDescription() const override { return model; }
    std::uint32_t UnitId() const override { return unitId; }
    std::set<std::wstring> AllLocationsForReceiving() const override { return receiving; }
};

// Counts the paths it makes absolute.
class CountingXfer_t : public test::FaultyXfer_t
{
public:
    explicit CountingXfer_t(const std::wstring& root) : FaultyXfer_t(mVolume), mVolume(root, L"U")
    {
    }
    std::wstring AbsolutePath(const std::wstring& path) const override
    {
        ++absolutes;
        return FaultyXfer_t::AbsolutePath(path);
    }
    mutable int absolutes = 0;

private:
    DeviceXfer_t mVolume;
};

class TestDevice_t : public OrveltXmlDevice_t
{
public:
    TestDevice_t(Description_t* description, CountingXfer_t* xfer)
    {
        mDescription.Set(description);
        mXfer.reset(xfer);
        mLocations.reset(new XmlDeviceLocations_t(*description, *xfer));
    }
    std::wstring XmlFilePath() const override { return {}; }
    bool EnsureFileIsMarkedUnread(const std::wstring&) const override { return false; }
};

class XmlDevice : public ::testing::Test
{
protected:
    XmlDevice()
        : description(new Description_t), xfer(new CountingXfer_t(scratch.W())),
          device(description, xfer)
    {
    }

    std::wstring Root(const std::string& relative = std::string()) const
    {
        return scratch.W() + std::wstring(relative.begin(), relative.end());
    }

    win::test::ScratchFolder_t scratch;
    Description_t* description;
    CountingXfer_t* xfer;
    TestDevice_t device;
};

TEST_F(XmlDevice, LocationForXferIsTheDescribedLocationMadeAbsolute)
{
    description->locations[{gcCustomPOI, gcOPF, gcTo}] = {L"Orvelt/POI/*.opf", L"POI/*.opf"};
    EXPECT_EQ(device.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"trip", gcTo),
              Root("Orvelt/POI/trip.opf"));

    xfer->absolutes = 0;
    EXPECT_EQ(device.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"trip", gcFrom), L"");
    EXPECT_EQ(xfer->absolutes, 0);
}

TEST_F(XmlDevice, LocationLeavingTheRootIsRefused)
{
    description->locations[{gcCustomPOI, gcOPF, gcTo}] = {L"Orvelt/../../outside/*.opf"};
    EXPECT_THROW(device.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"trip", gcTo),
                 CommunicationsError_t);
}

TEST_F(XmlDevice, LocationsForXferListsTheFilesFoundOrTheDefault)
{
    description->patterns[{gcCustomPOI, gcOPF, gcTo}] = {L"Orvelt/POI/*.opf"};
    EXPECT_EQ(device.LocationsForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"poi", gcTo),
              std::vector<std::wstring>{Root("Orvelt/POI/poi.opf")});

    scratch.Write("Orvelt/POI/a.opf", "a");
    scratch.Write("Orvelt/POI/Sub/b.opf", "b");
    std::vector<std::wstring> found = device.LocationsForXfer(
        gcCustomPOI, std::vector<std::wstring>{gcOPF}, L"Orvelt/POI", L"poi", gcTo);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found,
              (std::vector<std::wstring>{Root("Orvelt/POI/Sub/b.opf"), Root("Orvelt/POI/a.opf")}));
}

TEST_F(XmlDevice, UpdateLocationWithoutAPlaceIsTheRoot)
{
    EXPECT_EQ(device.LocationForUpdate(L"123-X4567-89", L"Orvelt", L"update.bin"),
              device.VolumePrefix());
    EXPECT_EQ(device.VolumePrefix(), Root());
}

// So too on a volume mounted where a backslash stands in a name, which is the root as it
// stands.
TEST_F(XmlDevice, ReadableFilePaths)
{
    struct Case_t
    {
        std::wstring pattern;
        std::wstring path;
        bool readable;
    };
    for (const std::wstring& root : {Root(), Root("x\\y/")})
    {
        auto* described = new Description_t;
        TestDevice_t on(described, new CountingXfer_t(root));
        const std::vector<Case_t> cases = {
            {L"Orvelt/GPX/*.gpx", L"Orvelt/GPX/Day/a.GPX", true},
            {L"Orvelt/GPX/*.gpx", root + L"Orvelt/GPX/b.gpx", true},
            {L"Orvelt/GPX/*.gpx", root + L"Orvelt\\GPX//b.gpx", true},
            {L"Orvelt/GPX/*.gpx", L"Orvelt/a.gpx", false},
            {L"Orvelt/GPX/*.gpx", L"Orvelt/GPX/a.txt", false},
            {L"Orvelt/GPX/*.gpx", L"Orvelt/GPX/../a.gpx", false},
            {L"Orvelt/GPX/*.gpx", L"Orvelt/GPX/../../../a.gpx", false},
            {L"Orvelt/GPX/Current.gpx", L"Orvelt/GPX/Current.gpx", true},
            {L"Orvelt/GPX/Current.gpx", L"Orvelt/GPX/current.gpx", false},
            {L"Orvelt/GPX/Current.gpx", L"Orvelt/GPX/Day/Current.gpx", false},
            {L"", L"Orvelt/GPX/Current.gpx", false},
        };
        for (const Case_t& test : cases)
        {
            described->receiving.clear();
            if (!test.pattern.empty())
                described->receiving.insert(test.pattern);
            EXPECT_EQ(on.IsReadableFilePath(test.path), test.readable)
                << root << " " << test.pattern << " " << test.path;
        }
    }
}

TEST_F(XmlDevice, DisplayNameIsComputedOnce)
{
    description->model = L"Model X";
    description->unitId = 3456;
    EXPECT_EQ(device.DisplayName(), L"Model X (Unit ID 3456)");
    description->name = std::wstring(L"Renamed");
    EXPECT_EQ(device.DisplayName(), L"Model X (Unit ID 3456)");
}

TEST_F(XmlDevice, DisplayNameShowsAHighUnitIdUnsigned)
{
    description->model = L"Model X";
    description->unitId = 0x80000001u;
    EXPECT_EQ(device.DisplayName(), L"Model X (Unit ID 2147483649)");
}

TEST_F(XmlDevice, DisplayNameFromTheDescription)
{
    description->name = std::wstring(L"Trail Unit");
    EXPECT_EQ(device.DisplayName(), L"Trail Unit");
}

TEST_F(XmlDevice, UnreadFile)
{
    description->locations[{gcGPSData, gcGPX, gcTo}] = {L"Orvelt/NewFiles/*.gpx"};
    description->locations[{gcGPSData, gcGPX, gcFrom}] = {L"Orvelt/GPX/Current.gpx"};
    const glo::Time_t noon(2026, 12, 1, 12, 0, 0);
    EXPECT_FALSE(device.HasUnreadFile()) << "nothing sent";

    scratch.Write("Orvelt/NewFiles/Temp.gpx", "sent");
    win::SetFileWriteTimeStamp(Root("Orvelt/NewFiles/Temp.gpx"), noon);
    EXPECT_TRUE(device.HasUnreadFile()) << "nothing received";

    scratch.Write("Orvelt/GPX/Current.gpx", "received");
    win::SetFileWriteTimeStamp(Root("Orvelt/GPX/Current.gpx"), noon);
    EXPECT_FALSE(device.HasUnreadFile()) << "equal times";

    glo::Time_t earlier = noon;
    earlier -= glo::TimeSpan_t(1.0);
    win::SetFileWriteTimeStamp(Root("Orvelt/GPX/Current.gpx"), earlier);
    EXPECT_TRUE(device.HasUnreadFile()) << "received file older";

    description->capabilities.insert(Capability_t::eUserDataSync);
    EXPECT_FALSE(device.HasUnreadFile()) << "synchronising device";
}

TEST_F(XmlDevice, ForwardsToTheDescriptionAndHasNoAsyncInterface)
{
    description->capabilities = {Capability_t::eCustomPoiToDevice};
    description->unitId = 7;
    EXPECT_EQ(device.Capabilities(), description->capabilities);
    EXPECT_EQ(device.ReceiveUnitId(), 7u);
    EXPECT_TRUE(device.SupportsFileIntf());
    EXPECT_EQ(device.GetAsyncFileXferIntf().get(), nullptr);
}

TEST(DeviceModelType, FamilyByNameOrModel)
{
    struct Case_t
    {
        std::wstring name;
        std::wstring model;
        std::int32_t type;
    };
    const std::vector<Case_t> cases = {
        {L"My unit", L"Unknown 100", 0},  {L"", L"", 0},
        {L"Pathmark 3", L"", 1},          {L"P\u00c1THMARK 3", L"", 1},
        {L"My unit", L"Aurela 7", 11},    {L"Ridgeway Pro 20", L"", 5},
        {L"Ridgeway 20", L"", 4},         {L"ridgeway", L"RIDGEWAY PRO", 5},
        {L"Summ\u00edtra", L"", 6},       {L"Coastrider", L"", 3},
        {L"Tidewalker", L"", 7},          {L"L\u00famenroute 2", L"", 10},
        {L"Trekline 405", L"", 2},        {L"Trekline 40", L"", 8},
        {L"Unit", L"Trekline 80", 9},     {L"Trekline", L"", 2},
        {L"Pathmark", L"Trekline 80", 1},
    };
    for (const Case_t& test : cases)
        EXPECT_EQ(DeviceModelType(test.name, test.model), test.type)
            << test.name << " " << test.model;
}
} // namespace
