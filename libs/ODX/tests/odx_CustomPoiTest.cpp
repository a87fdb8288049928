// What each kind of device answers about custom POI files: whether the wizard offers it,
// where a file of a name goes, which files may be custom POI files, and whether its files
// are copied straight onto a mounted volume.

#include "ODX/odx_Device.h"
#include "ODX/odx_Gps.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_FakeGps.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "ODX/tests/odx_TestSupport.h"

#include "GLO/glo_String.h"
#include "TUI/tui_MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace odx;
using DevicePtr_t = glo::SmartPtr_t<Device_t>;

// A description that puts custom POI files in the path.
std::string CustomPoiFolderIn(const std::string& path)
{
    // The replace relies on the fixture holding this exact path element. Were it renamed there,
    // find would return npos and replace would throw std::out_of_range, so the tests fail loudly
    // instead of running on an unchanged description.
    std::string children = test::gcCustomPoi;
    const std::string from = "<Path>Orvelt/POI</Path>";
    children.replace(children.find(from), from.size(), "<Path>" + path + "</Path>");
    return test::Description(children);
}

// Here the folder itself is the volume's root, whereas Described gives each volume a subfolder of
// the shared scratch folder. The kept-on-disk case needs this, because its folder has to lie under
// ProxyDevicePath.
DevicePtr_t DescribedAt(const tst::ScratchFolder_t& folder, const std::string& description)
{
    const std::wstring file = folder.Write("Orvelt/OrveltDevice.xml", description);
    return DevicePtr_t(new OrveltMassStorage_t(folder.W(), file, OrveltDeviceFileFactory_t()));
}

// Each volume is a subfolder of one scratch folder. Google Test builds a new fixture object for
// each test, so names such as "unit" and "card" can be used again from test to test.
class CustomPoi : public ::testing::Test
{
protected:
    DevicePtr_t Described(const std::string& folder, const std::string& description)
    {
        // The root handed to the device ends in a slash, and MountedVolumeRoot is expected to give
        // it back in that form, for example scratch.W("unit/").
        const std::wstring file = scratch.Write(folder + "/Orvelt/OrveltDevice.xml", description);
        return DevicePtr_t(
            new OrveltMassStorage_t(scratch.W(folder + "/"), file, OrveltDeviceFileFactory_t()));
    }

    DevicePtr_t Card(const std::string& folder)
    {
        // The folder gets a file but no description, which leaves a plain card.
        scratch.Write(folder + "/Id.txt", "card");
        return DevicePtr_t(new RemovableMedia_t(scratch.W(folder + "/"), L"CARD"));
    }

    // Directory walks promise no order, so lists of found files are sorted before they are
    // compared. The list is taken by value and the caller's own stays as it was.
    static std::vector<std::wstring> Sorted(std::vector<std::wstring> paths)
    {
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    win::test::ScratchFolder_t scratch;
};

TEST_F(CustomPoi, EachKindSaysWhetherItIsOfferedAndWhetherItIsAMountedVolume)
{
    // A serial-protocol unit with the custom POI protocol.
    test::FakeUnit_t unit;
    glo::SmartPtr_t<test::FakeGps_t> serial(new test::FakeGps_t(unit));
    serial->Init(ioa::Protocols_t(std::vector<ioa::Protocol_t>{{'A', 917}}),
                 ioa::ProductData_t{501, 230, {L"Trailmark 20 Software"}},
                 GetAllCapabilitiesFinders(), nullptr);
    const DevicePtr_t described = Described("unit", test::Description(test::gcCustomPoi));
    const DevicePtr_t withoutPoi = Described("plain", test::Description("<MassStorageMode/>\n"));
    const DevicePtr_t card = Card("card");
    const DevicePtr_t locked = Card("locked");
    // A device folder kept on disk: a described folder, but no mounted volume.
    const tst::ScratchFolder_t keptFolder(glo::Utf8(ProxyDevicePath()));
    // This device has the same class and description as "described"; only the place of its folder
    // differs, and that alone changes the expected root.
    const DevicePtr_t kept = DescribedAt(keptFolder, test::Description(test::gcCustomPoi));
    // The two kinds of MTP storage.
    test::FakeMtp_t fake;
    auto& mtpUnit = fake.AddDevice(L"usb:1-2", L"Trail 500");
    test::FakeMtp_t::Put(mtpUnit, test::gcInternalStorage, L"Orvelt/OrveltDevice.xml",
                         test::Description(test::gcCustomPoi));
    mtpUnit.AddStorage(test::gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card");
    Devices_t mtp;
    MtpDeviceFinder_t(false).AppendDevices(mtp, tui::DummyMessageBox());
    // An ASSERT, because the table below indexes both entries. The card comes first in the list,
    // although its storage was added after the described one.
    ASSERT_EQ(mtp.size(), 2U);

    struct Case_t
    {
        const char* kind;
        // Borrowed from the smart pointers and the MTP list above, which have to outlive the
        // table.
        const Device_t* device;
        bool offered;
        std::wstring root;
    };
    const std::vector<Case_t> cases = {
        {"serial-protocol unit", serial.Get(), false, L""},
        {"described volume", described.Get(), true, scratch.W("unit/")},
        {"described volume without custom POI files", withoutPoi.Get(), false, scratch.W("plain/")},
        {"memory card", card.Get(), true, scratch.W("card/")},
        {"device folder kept on disk", kept.Get(), true, L""},
        {"MTP memory card", mtp[0], false, L""},
        {"described MTP storage", mtp[1], false, L""},
    };
    // The replaced check is kept so that it can be put back. The new one refuses only "locked/",
    // and it captures this.
    const auto writable = SetWriteAccessCheck([this](const std::wstring& path)
                                              { return path != scratch.W("locked/"); });
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Every kind but the one described without them holds capability 27.
        EXPECT_EQ(c.device->Capabilities().count(Capability_t::eCustomPoiToDevice),
                  c.device == withoutPoi.Get() ? 0U : 1U);
        // Being offered does not follow from the capability: the serial unit and both MTP storages
        // hold it and are still not offered.
        EXPECT_EQ(c.device->TakesCustomPoiFile(), c.offered);
        EXPECT_EQ(c.device->MountedVolumeRoot(), c.root);
    }
    // A card mounted read-only is not offered.
    EXPECT_FALSE(locked->TakesCustomPoiFile());
    // Without this, later tests would call a lambda whose captured fixture no longer exists.
    SetWriteAccessCheck(writable);
}

TEST_F(CustomPoi, ACardKeepsItsFilesInTheFixedFolder)
{
    const DevicePtr_t card = Card("card");
    EXPECT_EQ(card->CustomPoiLocation(L"Lakes"), L"Orvelt/POI/Lakes.opf");
    // With no custom POI file on the card, the list still holds one path, the default poi.opf.
    // Once real files exist, as below, that default is gone.
    EXPECT_EQ(card->CustomPoiLocations(),
              std::vector<std::wstring>{scratch.W("card/Orvelt/POI/poi.opf")});

    scratch.Write("card/Orvelt/POI/a.opf", "a");
    // Subfolders are searched and the extension matches in any letter case. The next two files
    // must stay out: one has another extension, the other lies outside the POI folder.
    scratch.Write("card/Orvelt/POI/deep/b.OPF", "b");
    scratch.Write("card/Orvelt/POI/c.txt", "c");
    scratch.Write("card/Orvelt/d.opf", "d");
    EXPECT_EQ(Sorted(card->CustomPoiLocations()),
              (std::vector<std::wstring>{scratch.W("card/Orvelt/POI/a.opf"),
                                         scratch.W("card/Orvelt/POI/deep/b.OPF")}));
}

TEST_F(CustomPoi, ADescribedVolumeNamesOnlyThePlaceItsDescriptionGives)
{
    const DevicePtr_t unit = Described("unit", CustomPoiFolderIn("Custom/My%20POI"));
    const std::wstring location = unit->CustomPoiLocation(L"Lakes");
    // Locations are compared as absolute paths, where the %20 of the description has become a
    // space.
    EXPECT_EQ(unit->GetFileXferIntf().AbsolutePath(location),
              scratch.W("unit/Custom/My POI/Lakes.opf"));
    scratch.Write("unit/Custom/My POI/a.opf", "a");
    scratch.Write("unit/Orvelt/POI/fixed.opf", "not the description's");
    const std::vector<std::wstring> found = unit->CustomPoiLocations();
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(unit->GetFileXferIntf().AbsolutePath(found[0]),
              scratch.W("unit/Custom/My POI/a.opf"));

    // An entry leading off the volume is left out: no place, and no fixed one either.
    const DevicePtr_t escaping =
        Described("escaping", CustomPoiFolderIn("Custom/..%2f..%2f..%2fescaped"));
    // Decoded, the path is Custom/../../../escaped. The first step up reaches the volume's root,
    // the second the scratch folder and the third its parent, so the entry ends outside the
    // volume.
    EXPECT_EQ(escaping->CustomPoiLocation(L"Lakes"), L"");
    // The offer does not depend on a usable place, so a caller has to check the location
    // separately.
    EXPECT_TRUE(escaping->TakesCustomPoiFile());
}
} // namespace
