/*
 * Checks how mounted volumes are recognised and named, first on plain strings (mount table lines,
 * mount points, udev labels), then through queries over a fake volume source that the fixture
 * installs for the whole process. The query tests create real folders, because a device is told
 * from other volumes by a description file on it. The last test covers the lifetime of the change
 * notifier.
 */
#include "ODX/iom_VolumeQueries.h"
#include "ODX/linux/iom_MountInfo.h"
#include "ODX/linux/iom_VolumeNotifier.h"
#include "ODX/linux/iom_VolumeSource.h"
#include "ODX/odx_WriteAccess.h"

#include "ODX/tests/odx_CardTestSupport.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace iom;

TEST(MountInfo, ParsesLinesOfTheTable)
{
    struct Case_t
    {
        const char* line;
        bool parsed;
        bool volume;
        const char* mountPoint;
        const char* source;
    };
    // A volume is expected where the mounted root is "/" and the source is a device: the bind
    // mount of /home/x and the btrfs subvolume /@home fail the first condition, proc and tmpfs the
    // second. Mount points carry octal escapes of three digits, so \040 becomes a space and \134 a
    // backslash, while the short \04 stays as written.
    const Case_t cases[] = {
        {"36 35 8:17 / /media/ann/NO\\040NAME rw,nosuid shared:1 - vfat /dev/sdb1 rw,uid=1000",
         true, true, "/media/ann/NO NAME", "/dev/sdb1"},
        {"37 35 179:1 / /run/media/bo/CARD rw - exfat /dev/mmcblk0p1 rw", true, true,
         "/run/media/bo/CARD", "/dev/mmcblk0p1"},
        {"38 35 8:1 /home/x /mnt/bind rw shared:2 master:1 - ext4 /dev/sda1 rw", true, false,
         "/mnt/bind", "/dev/sda1"},
        {"39 35 0:22 / /proc rw - proc proc rw", true, false, "/proc", "proc"},
        // NTFS through FUSE: major 0, the source names the device.
        {"39 35 0:52 / /media/ann/STICK rw - fuseblk /dev/sdc1 rw", true, true, "/media/ann/STICK",
         "/dev/sdc1"},
        {"39 35 0:31 /@home /home rw - btrfs /dev/nvme0n1p2 rw", true, false, "/home",
         "/dev/nvme0n1p2"},
        {"39 35 8:1 / /media/\377 rw - vfat /dev/sdd1 rw", true, true, "/media/\xff", "/dev/sdd1"},
        {"40 35 0:45 / /tmp/a\\011b\\134c rw - tmpfs tmpfs rw", true, false, "/tmp/a\tb\\c",
         "tmpfs"},
        {"41 35 8:1 / /x\\04 rw - ext4 /dev/sda1 rw", true, true, "/x\\04", "/dev/sda1"},
        {"42 35 8:1 / /x rw shared:1", false, false, "", ""},
        {"42 35 8:1 / /x rw -", false, false, "", ""},
        {"42 35 8x1 / /x rw - ext4 /dev/sda1 rw", false, false, "", ""},
        {"", false, false, "", ""},
    };
    for (const Case_t& c : cases)
    {
        const std::optional<MountEntry_t> entry = ParseMountInfoLine(c.line);
        // An assertion that ends the test, since the entry is dereferenced below whenever it
        // exists.
        ASSERT_EQ(entry.has_value(), c.parsed) << c.line;
        if (!entry)
            continue;
        EXPECT_EQ(IsVolumeMount(*entry), c.volume) << c.line;
        EXPECT_EQ(entry->mountPoint, c.mountPoint) << c.line;
        EXPECT_EQ(entry->source, c.source) << c.line;
    }
}

// Mount points are raw bytes, and the result must be valid text ending in one slash, whether or
// not the input had it. The byte ff cannot occur in UTF-8 and c3 needs a byte after it, so both
// give an empty path.
TEST(MountInfo, OnlyUtf8MountPointsBecomeVolumePaths)
{
    EXPECT_EQ(VolumePathOf("/media/ann/NO NAME"), L"/media/ann/NO NAME/");
    EXPECT_EQ(VolumePathOf("/media/\xc3\xa9t\xc3\xa9/"), L"/media/\u00e9t\u00e9/");
    EXPECT_EQ(VolumePathOf("/media/\xff"), L"");
    EXPECT_EQ(VolumePathOf("/media/\xc3"), L"");
    EXPECT_EQ(VolumePathOf(""), L"");
}

TEST(MountInfo, TheCardRule)
{
    struct Case_t
    {
        bool removable;
        const char* mmcType;
        std::vector<std::string> mountPoints;
        bool device;
    };
    // A disk qualifies by being removable or of type SD, and one system mount point among its
    // volumes then rules out the whole disk. /usr, /var and /home count only as exact paths, so
    // /usr/local and /home/ann/stick pass, whereas /bootx is refused like /boot. A disk with
    // nothing mounted still qualifies.
    const Case_t cases[] = {
        {true, "", {"/media/ann/STICK"}, true},
        {false, "", {"/media/ann/DATA"}, false},
        {false, "SD", {"/media/ann/CARD"}, true},
        // An internal eMMC, and cards of other kinds, are the computer's.
        {false, "MMC", {"/media/ann/EMMC"}, false},
        {false, "SDIO", {"/media/ann/WIFI"}, false},
        // A computer that boots from its card: no volume of that disk is a device.
        {false, "SD", {"/boot/firmware", "/"}, false},
        {false, "SD", {"/media/ann/DATA", "/home"}, false},
        {true, "", {"/boot"}, false},
        {true, "", {"/bootx"}, false},
        {true, "", {"/usr"}, false},
        {true, "", {"/var"}, false},
        {true, "", {"/efi"}, false},
        {true, "", {"/usr/local", "/var/cache", "/home/ann/stick"}, true},
        {true, "", {}, true},
    };
    for (const Case_t& c : cases)
    {
        std::string what = c.mmcType;
        for (const std::string& at : c.mountPoints)
            what += " " + at;
        EXPECT_EQ(IsDeviceDisk(c.removable, c.mmcType, c.mountPoints), c.device)
            << c.removable << " " << what;
    }
}

// Compares two answers instead of expecting true, because whether the root is mounted for writing
// depends on the machine running the test.
TEST(MountInfo, AMissingPathIsJudgedByItsNearestFolderUpToTheRoot)
{
    EXPECT_EQ(odx::VolumeIsWritable(L"/no/such/folder/at/all"), odx::VolumeIsWritable(L"/"));
    EXPECT_EQ(odx::VolumeIsWritable(L"/no-such-file"), odx::VolumeIsWritable(L"/"));
}

TEST(MountInfo, DecodesUdevLabels)
{
    EXPECT_EQ(DecodeUdevValue("NO\\x20NAME"), "NO NAME");
    // An escape takes exactly two hex digits: \x2f gives the slash and the b after it stays a
    // letter, although it is a hex digit too. The \x at the end has no digits and is kept.
    EXPECT_EQ(DecodeUdevValue("a\\x2fb\\x"), "a/b\\x");
    EXPECT_EQ(DecodeUdevValue("\\xzz"), "\\xzz");
}

// Puts a fake volume source in place for each test and gives the earlier one back at the end, so
// that no test sees the volumes of the computer or of another test.
class VolumeQueries : public ::testing::Test
{
protected:
    VolumeQueries()
        : source(std::make_shared<odx::test::FakeVolumeSource_t>()), old(SetVolumeSource(source))
    {
    }
    ~VolumeQueries() override { SetVolumeSource(old); }

    Volume_t& Add(const std::string& folder, const std::wstring& name, bool removable,
                  const std::string& usb)
    {
        // The folder has to exist for tests that put a description file on the volume. The volume
        // path ends in a slash, the form in which the queries take and return it.
        std::filesystem::create_directories(scratch.Path(folder));
        source->volumes.push_back({scratch.W(folder + "/"), name, removable, usb});
        return source->volumes.back();
    }

    win::test::ScratchFolder_t scratch;
    std::shared_ptr<odx::test::FakeVolumeSource_t> source;
    // Must stay declared after source: members are initialised in declaration order, and this
    // initializer installs source.
    std::shared_ptr<const VolumeSource_t> old;
};

TEST_F(VolumeQueries, ListsRemovableVolumesInPathOrder)
{
    EXPECT_TRUE(FindAllRemovableVolumes().empty());
    Add("b", L"B", true, "");
    Add("a", L"", true, "");
    Add("disk", L"DISK", false, "");
    // The volume without a label is named by its path less the final slash. The volumes were added
    // as b, a, and the fixed disk is left out.
    const std::map<std::wstring, std::wstring> expected = {{scratch.W("a/"), scratch.W("a")},
                                                           {scratch.W("b/"), L"B"}};
    EXPECT_EQ(FindAllRemovableVolumes(), expected);
    EXPECT_TRUE(FindAllOrveltDevices().empty());
    EXPECT_EQ(FindAllRemovableMedia().size(), 2u);
}

// Below /media/user and /run/media/user the last folder serves as the name; elsewhere the whole
// path does, without its final slash.
TEST_F(VolumeQueries, NamesFromMountPaths)
{
    Volume_t disk;
    for (const auto& [path, name] :
         std::vector<std::pair<std::wstring, std::wstring>>{{L"/media/ann/NO NAME/", L"NO NAME"},
                                                            {L"/run/media/bo/CARD/", L"CARD"},
                                                            {L"/mnt/card/", L"/mnt/card"}})
    {
        disk.path = path;
        EXPECT_EQ(GetOrveltDeviceName(disk), name);
    }
    // The path is still /mnt/card/ from the last round, so this shows that a label goes before the
    // path.
    disk.name = L"LABEL";
    EXPECT_EQ(GetOrveltDeviceName(disk), L"LABEL");
}

// Volumes belong together when they share a USB path: memory and card do, other sits on a
// different one. The internal disk shares the path and even has a description file, but is left
// out because it is not removable.
TEST_F(VolumeQueries, PairsVolumesOfOneUsbDevice)
{
    Add("memory", L"MEMORY", true, "/sys/usb1/1-2");
    scratch.Write("memory/ORVELT/orveltdevice.XML", "<Device/>");
    Add("card", L"CARD", true, "/sys/usb1/1-2");
    Add("other", L"OTHER", true, "/sys/usb1/1-3");
    Add("internal", L"INTERNAL", false, "/sys/usb1/1-2");
    scratch.Write("internal/Orvelt/OrveltDevice.xml", "<Device/>");

    ASSERT_EQ(FindAllOrveltDevices().size(), 1u);
    EXPECT_EQ(GetOrveltDeviceXMLPath(FindAllOrveltDevices()[0]),
              scratch.W("memory/ORVELT/orveltdevice.XML"));
    EXPECT_EQ(FindFirstOrveltDevice().Value().name, L"MEMORY");

    const std::vector<Disk_t> media = FindAllMediaForDeviceAtVolume(scratch.W("memory/"));
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media[0].name, L"CARD");
    const std::vector<Disk_t> devices = FindAllMStorsForMediaAtVolume(scratch.W("card/"));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].name, L"MEMORY");

    // The volume is looked up by its exact path, so the same folder without the final slash finds
    // nothing.
    EXPECT_TRUE(FindAllMediaForDeviceAtVolume(scratch.W("memory")).empty());
    EXPECT_TRUE(FindAllMStorsForMediaAtVolume(scratch.W("card")).empty());
    EXPECT_TRUE(FindAllMStorsForMediaAtVolume(scratch.W("internal/")).empty());
}
} // namespace

namespace
{
TEST(VolumeNotifier, StopsWithoutCallingBackWhenNothingChanged)
{
    int calls = 0;
    {
        // The inner block destroys the notifier before the count is read, so a callback made while
        // it shuts down would be counted too.
        const iom::VolumeNotifier_t notifier([&calls] { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}
} // namespace
