/*
 * Runs the removable-media finders against a fake list of volumes backed by scratch folders. The
 * fixture installs that list and a factory that rejects device descriptions, and each test adds
 * volumes before it searches. The volume source and Drives() are shared by the whole process, so
 * the fixture resets them on both sides of a test. Messages to the user land in a log that the
 * tests read.
 */
#include "ODX/odx_Finder.h"
#include "ODX/linux/iom_VolumeSource.h"
#include "ODX/odx_Drives.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_RemovableMediaFinder.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_StubDeviceFile.h"

#include "TUI/tui_MessageBox.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace odx;
using test::Names;

// Rejects every description.
class RejectingFactory_t : public OrveltDeviceFileFactoryIntf_t
{
public:
    // Throws instead of returning a null pointer, so that a card with a description file takes the
    // error path.
    glo::AutoPtr<OrveltDeviceFileIntf_t> GetDeviceFile(const std::wstring&) const override
    {
        throw InvalidOrveltDeviceFile_t(__FILE__, __LINE__, L"rejected");
    }
};

class Finders : public ::testing::Test
{
protected:
    Finders()
        : source(std::make_shared<test::FakeVolumeSource_t>()), old(iom::SetVolumeSource(source))
    {
        // Drops what an earlier test may have left in the shared drives, before the finders are
        // used.
        Drives().Clear();
        Drives().Factory(&factory);
        finders.Add(RemovableMediaFinder_t());
    }
    ~Finders() override
    {
        // Runs before the members are destroyed, so Drives() is not left pointing at the dead
        // factory.
        Drives().Factory(nullptr);
        Drives().Clear();
        iom::SetVolumeSource(old);
    }

    // Makes the folder and lists it as a volume mounted there, named after it. The name is widened
    // character by character, so it must be plain ASCII.
    void Add(const std::string& folder, bool removable = true)
    {
        std::filesystem::create_directories(scratch.Path(folder));
        source->volumes.push_back(
            {scratch.W(folder + "/"), std::wstring(folder.begin(), folder.end()), removable, ""});
    }

    win::test::ScratchFolder_t scratch;
    std::shared_ptr<test::FakeVolumeSource_t> source;
    // Declared after source because its initializer installs source and keeps the one it replaces;
    // swapping the two would install a member not yet built.
    std::shared_ptr<const iom::VolumeSource_t> old;
    RejectingFactory_t factory;
    Finders_t finders;
    test::AskLog_t box;
};

TEST_F(Finders, NoVolumeNoDeviceNothingAsked)
{
    const DeviceFinder_t finder(finders, box);
    EXPECT_TRUE(finder.Devices().empty());
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(Finders, CardsInMountPathOrderAndARejectedDescriptionAtTheEnd)
{
    Add("c");
    Add("a");
    Add("b");
    Add("disk", false);
    scratch.Write("a/ORVELT/orveltdevice.xml", "<Device/>");
    const DeviceFinder_t finder(finders, box);
    // Added as c, a, b. The plain cards come back as b, c, and a goes last because its description
    // was rejected.
    EXPECT_EQ(Names(finder.Devices()), (std::vector<std::wstring>{L"b", L"c", L"a"}));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].second, 48u);
    EXPECT_NE(box.asked[0].first.find(L"Orvelt device a."), std::wstring::npos);
    // The search writes Id.txt to a removable card but leaves the volume that is not removable
    // untouched.
    EXPECT_TRUE(std::filesystem::exists(scratch.Path("b/Id.txt")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("disk/Id.txt")));
}

TEST_F(Finders, AccessibleSetSelectsOneCard)
{
    Add("a");
    Add("b");
    Finders_t limited;
    // The set names the card without the trailing slash that its mount path has, and must still
    // match.
    limited.Add(RemovableMediaFinder_t(true, {scratch.W("b")}));
    const DeviceFinder_t finder(limited, box);
    EXPECT_EQ(Names(finder.Devices()), std::vector<std::wstring>{L"b"});
    EXPECT_EQ(Drives().SetAside().size(), 1u);
}

TEST_F(Finders, WithoutClearingTwiceListsTwice)
{
    Add("a");
    DeviceFinder_t finder;
    // The third argument says whether to empty the list first: two calls with false give a twice,
    // and the later call with true brings it back to one.
    finder.AppendAvailableDevices(finders, box, false, true);
    finder.AppendAvailableDevices(finders, box, false, true);
    EXPECT_EQ(Names(finder.Devices()), (std::vector<std::wstring>{L"a", L"a"}));
    finder.AppendAvailableDevices(finders, box, true, true);
    EXPECT_EQ(finder.Devices().size(), 1u);
    // Cards have no unit id (capability 25): never found by it.
    EXPECT_EQ(finder.Device(0), nullptr);
}

TEST_F(Finders, SmartSearchUsesTheCatalogue)
{
    Add("a");
    SmartDevices_t devices;
    AppendAvailableSmartRemovableMedia(devices, box);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->DisplayName(), L"a");
}
} // namespace
