/*
 * Checks which devices the finders report, and in what order, for mounted volumes and for the
 * folder of devices kept on disk. The tests lay out volumes or device folders under a scratch
 * folder, run one finder or a list of them, and compare the names and types of the devices found.
 * Questions put to the user go to a logging box, which shows whether a bad description was
 * reported. That log grows over a test, so a count after a second search includes the first.
 */
#include "ODX/odx_AllFinders.h"
#include "ODX/odx_Drives.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_OrveltMassStorageFinder.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_RemovableMediaFinder.h"
#include "ODX/odx_UsbFinder.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_VolumeTest.h"

#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace odx;
using test::Names;

class DescribedFinders : public test::VolumeTest_t
{
protected:
    test::AskLog_t box;
};

TEST_F(DescribedFinders, DescribedVolumeComesFirstThenCardsThenTheRejected)
{
    // The volumes are added in a different order from the one expected, so the result shows
    // sorting by kind and not by discovery. A described device is named by its description, the
    // other two by their volumes.
    AddVolume("card");
    AddVolume("unit", test::Description(test::gcCustomPoi));
    AddVolume("broken", "<Device/>");
    Devices_t devices;
    AppendAvailableDevices(devices, box);

    EXPECT_EQ(Names(devices), (std::vector<std::wstring>{L"My Trail", L"card", L"broken"}));
    // The one question is about the rejected description; the plain card raises none.
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].second, 48u);
    auto* unit = dynamic_cast<OrveltMassStorage_t*>(devices[0]);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Capabilities().count(Capability_t::eCustomPoiToDevice), 1u);
    // The path is joined from the volume's root, the folder, the base name "trip" and the
    // extension of the file type.
    EXPECT_EQ(unit->LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"trip",
                                    XferDirection_t::eToDevice),
              scratch.W("unit/Orvelt/POI/trip.opf"));
    EXPECT_NE(dynamic_cast<RemovableMedia_t*>(devices[1]), nullptr);
}

TEST_F(DescribedFinders, DescriptionFoundInAnyLetterCase)
{
    std::filesystem::create_directories(scratch.Path("unit"));
    scratch.Write("unit/ORVELT/orveltdevice.XML", test::Description(test::gcCustomPoi));
    // The volume is listed by hand because AddVolume takes the text of a description but not the
    // spelling of its path.
    source->volumes.push_back({scratch.W("unit/"), L"unit", true, ""});
    SmartDevices_t devices;
    AppendAvailableSmartOrveltMassStorage(devices, box);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->DisplayName(), L"My Trail");
}

TEST_F(DescribedFinders, ProxyFolders)
{
    // In a kept device folder the description lies at the top, not in an "Orvelt" subfolder as on
    // a volume.
    scratch.Write("Devices/dev/OrveltDevice.xml", test::Description(test::gcCustomPoi));
    std::filesystem::create_directories(scratch.Path("Devices/OCloud"));
    scratch.Write("Devices/file", "not a folder");
    Finders_t finders;
    finders.Add(ProxyOrveltMassStorageFinder_t(scratch.W("Devices/")));

    Devices_t devices;
    AppendAvailableDevices(devices, finders, box, true, false);
    EXPECT_EQ(Names(devices), std::vector<std::wstring>{L"My Trail"});
    // This has to hold before the second search, which counts its question in the same log.
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(dynamic_cast<OrveltMassStorage_t&>(*devices[0]).VolumePrefix(),
              scratch.W("Devices/dev/"));

    // Only "OCloud" as spelled is skipped; a folder without a description ends the search.
    std::filesystem::create_directories(scratch.Path("Devices/ocloud"));
    AppendAvailableDevices(devices, finders, box, true, false);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].second, 0u);
    EXPECT_NE(box.asked[0].first.find(L"Missing a necessary file"), std::wstring::npos);
}

TEST_F(DescribedFinders, ProxyFolderWithARejectedDescriptionIsNoDevice)
{
    // A mounted volume with this description is still listed under its volume name; a kept folder
    // gives no device at all.
    scratch.Write("Devices/dev/OrveltDevice.XML", "<Device/>");
    SmartDevices_t devices;
    ProxyOrveltMassStorageFinder_t(scratch.W("Devices/")).AppendSmartDevices(devices, box);
    EXPECT_TRUE(devices.empty());
    ProxyOrveltMassStorageFinder_t(L"").AppendSmartDevices(devices, box);
    EXPECT_TRUE(devices.empty());
}

TEST_F(DescribedFinders, DefaultListAndProxyFolder)
{
    for (const bool flag : {false, true})
    {
        const glo::SmartPtr_t<Finders_t> finders = GetAllFinders(flag);
        const auto& list = finders->Finders();
        // Guards the indexing below. The order is part of the contract, and the flag changes
        // neither the order nor the kinds.
        ASSERT_EQ(list.size(), 5u);
        EXPECT_NE(dynamic_cast<const UsbFinder_t*>(list[0]), nullptr);
        EXPECT_NE(dynamic_cast<const OrveltMassStorageFinder_t*>(list[1]), nullptr);
        EXPECT_NE(dynamic_cast<const RemovableMediaFinder_t*>(list[2]), nullptr);
        EXPECT_NE(dynamic_cast<const ProxyOrveltMassStorageFinder_t*>(list[3]), nullptr);
        EXPECT_NE(dynamic_cast<const MtpDeviceFinder_t*>(list[4]), nullptr);
    }
    // The closing slash lets a device folder's name be appended directly.
    EXPECT_TRUE(ProxyDevicePath().ends_with(L"/Orvelt/Devices/"));
}
} // namespace
