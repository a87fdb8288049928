// The sender's roads: save into a folder, install on a plain and on a described volume, remove
// our files and only ours, each ending with one callback; refusals and cancellation.

#include "POI/poi_OpfFileSender.h"
#include "BIN/bin_stringstream.h"
#include "GLO/glo_String.h"
#include "GLO/tests/glo_ReportedErrors.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_RootIdentity.h"
#include "ODX/odx_WriteAccess.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "ODX/tests/odx_SmallVolume.h"
#include "ODX/tests/odx_TestSupport.h"
#include "POI/poi_OpfFormat.h"
#include "POI/poi_OpfSend.h"
#include "THR/thr_RunLoop.h"
#include "TST/tst_ForkedBody.h"
#include "TST/tst_Mount.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "TST/tst_Threads.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unicode/locid.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// The sanitizers' runtime checks a dynamic type through a pipe of its own, which a process with
// no descriptor left cannot make: it then reports the object as broken. Their builds are
// clang's, which names them with a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_SANITIZED 1
#endif
#endif

namespace
{
using namespace poi;

#if defined(KELVANE_SANITIZED)
constexpr bool gcSanitized = true;
#else
constexpr bool gcSanitized = false;
#endif

class SenderClient_t : public OpfFileSenderBridge_t
{
public:
    void SendOpfSucceeded() override { ends.push_back(L"sent"); }
    void SendOpfFailed(const std::wstring& message) override
    {
        ends.push_back(L"send failed: " + message);
    }
    void RemoveOpfSucceeded() override { ends.push_back(L"removed"); }
    void RemoveOpfFailed(const std::wstring& message) override
    {
        ends.push_back(L"remove failed: " + message);
    }
    void ProgressPhaseChange(const std::wstring& phase) override { phases.push_back(phase); }
    void ProgressPercentChange(int percent, const std::wstring&) override
    {
        percents.push_back(percent);
    }
    void Cancelled() override { ends.push_back(L"cancelled"); }

    std::vector<std::wstring> ends;
    std::vector<std::wstring> phases;
    std::vector<int> percents;
};

// A device reached only through its protocol.
class SerialDevice_t : public odx::Device_t
{
public:
    std::wstring DisplayName() const override { return L"Trail 500"; }
    const odx::Capabilities_t& Capabilities() const override { return mCapabilities; }

private:
    odx::Capabilities_t mCapabilities;
};

// The bytes of a POI file of ours, and of one another program made.
std::string OpfBytes(const std::string& creator = gcOpfCreator)
{
    bin::stringstream out;
    thr::Progress_t progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    WriteOpfFile(out, std::vector<Category_t>(1), progress, cancel);
    std::string bytes(out.Buffer().begin(), out.Buffer().end());
    const std::size_t at = bytes.find(gcOpfCreator);
    bytes.replace(at, creator.size(), creator);
    return bytes;
}

// The bytes of the file, or empty.
std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CustomPoiIn(const std::string& path)
{
    std::string children = odx::test::gcCustomPoi;
    const std::string from = "<Path>Orvelt/POI</Path>";
    children.replace(children.find(from), from.size(), "<Path>" + path + "</Path>");
    return odx::test::Description(children);
}

class SenderTest : public testing::Test
{
protected:
    SenderTest()
        : mOldMount(odx::SetMountPointCheck([this](std::wstring folder)
                                            { return mounted.count(folder) != 0; }))
    {
        temp = scratch.Write("build/opf1.opf", ours);
    }
    ~SenderTest() override { odx::SetMountPointCheck(mOldMount); }

    // Serves the loop until the sender is idle (at most 30 s).
    void Serve()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (sender.IsBusy() && std::chrono::steady_clock::now() < deadline)
            thr::ProcessMessageUntil(std::chrono::steady_clock::now() +
                                     std::chrono::milliseconds(10));
        thr::ProcessMessageWithNoWait();
    }

    // A plain card, mounted at the folder.
    DevicePtr_t Card(const std::string& folder) { return CardIn(scratch, folder); }
    DevicePtr_t CardIn(const tst::ScratchFolder_t& parent, const std::string& folder)
    {
        std::filesystem::create_directories(parent.Path(folder));
        mounted.insert(parent.W(folder + "/"));
        return DevicePtr_t(new odx::RemovableMedia_t(parent.W(folder + "/"), L"CARD"));
    }

    // A volume whose description puts custom POI files in the path.
    DevicePtr_t Described(const std::string& folder, const std::string& path)
    {
        const std::wstring file =
            scratch.Write(folder + "/Orvelt/OrveltDevice.xml", CustomPoiIn(path));
        mounted.insert(scratch.W(folder + "/"));
        return DevicePtr_t(new odx::OrveltMassStorage_t(scratch.W(folder + "/"), file,
                                                        odx::OrveltDeviceFileFactory_t()));
    }

    std::vector<std::string> Names(const std::string& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(scratch.Path(folder)))
            names.insert(entry.path().lexically_relative(scratch.Path(folder)).string());
        return std::vector<std::string>(names.begin(), names.end());
    }

    // First made, last gone: the sender's worker thread has ended before the next test (and
    // before the process exits, which would otherwise find its thread-local state).
    tst::ThreadsEnd_t threadsEnd;
    const std::string ours = OpfBytes();
    tst::ScratchFolder_t scratch;
    std::wstring temp;
    std::set<std::wstring> mounted;
    SenderClient_t client;
    OpfFileSender_t sender{client};

private:
    odx::MountPointCheck_t mOldMount;
};

TEST_F(SenderTest, SavesIntoAFolderWithOneCallback)
{
    const std::wstring base = scratch.W("saved/sub/Cameras");
    EXPECT_FALSE(CheckIfFileExists(base));
    sender.SaveOpf(temp, base);
    Serve();
    EXPECT_EQ(client.ends, std::vector<std::wstring>{L"sent"});
    EXPECT_EQ(scratch.Read("saved/sub/Cameras.opf"), ours);
    EXPECT_TRUE(CheckIfFileExists(base));
    EXPECT_EQ(client.percents.back(), 100);

    // A second save while the first runs is turned away at once; the first still ends.
    client.ends.clear();
    sender.SaveOpf(scratch.W("missing.opf"), base);
    sender.SaveOpf(temp, scratch.W("saved/Other"));
    Serve();
    EXPECT_EQ(client.ends,
              (std::vector<std::wstring>{
                  L"send failed: Another transfer is still running.",
                  L"send failed: The POI file could not be saved.\n\nThere was a problem "
                  L"opening the file to be saved."}));
    EXPECT_EQ(scratch.Read("saved/sub/Cameras.opf"), ours);
}

TEST_F(SenderTest, InstallsOnAPlainCardAndWhereADescriptionSays)
{
    struct Case_t
    {
        DevicePtr_t device;
        std::string expected;
    };
    const std::vector<Case_t> cases = {
        {Card("card"), "card/Orvelt/POI/Cameras.opf"},
        {Described("unit", "Custom/My%20POI"), "unit/Custom/My POI/Cameras.opf"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.expected);
        client.ends.clear();
        EXPECT_FALSE(CheckIfFileExistsOnDevice(L"Cameras", c.device));
        sender.SendNamedOpf(temp, c.device, L"Cameras");
        Serve();
        EXPECT_EQ(client.ends, std::vector<std::wstring>{L"sent"});
        EXPECT_EQ(scratch.Read(c.expected), ours);
        EXPECT_TRUE(CheckIfFileExistsOnDevice(L"Cameras", c.device));
        EXPECT_FALSE(CheckIfFileExistsOnDevice(L"Other", c.device));
    }
    // A card whose folders are spelled otherwise gets no second folder.
    const DevicePtr_t shouting = Card("shouting");
    scratch.Write("shouting/ORVELT/poi/old.opf", "x");
    sender.SendNamedOpf(temp, shouting, L"Cameras");
    Serve();
    EXPECT_EQ(scratch.Read("shouting/ORVELT/poi/Cameras.opf"), ours);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("shouting/Orvelt")));
}

// A card mounted where a backslash stands in a name (an ext4 label may hold one), beside the
// folder that the name gives with slashes for backslashes: the listing, the install and the
// removal reach the card alone, and nothing is written beside it, the card's Id.txt neither;
// so too on a volume whose description names the POI folder.
TEST_F(SenderTest, ACardMountedAtAPathHoldingABackslashIsThatFolderAlone)
{
    const struct
    {
        std::string card;
        std::string beside;
        std::string poi;
    } cases[] = {{"a/x\\y", "a/x/y", ""},
                 {"b/x\\", "b/x", ""},
                 {"c/x\\\\y", "c/x/y", ""},
                 {"d/x\\y\\z", "d/x/y/z", ""},
                 {"e/x\\y", "e/x/y", "Custom/POI"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.card);
        client.ends.clear();
        const std::string poi = c.poi.empty() ? "Orvelt/POI" : c.poi;
        scratch.Write(c.beside + "/" + poi + "/A.opf", ours);
        const std::vector<std::string> beside = Names(c.beside);
        const DevicePtr_t card = c.poi.empty() ? Card(c.card) : Described(c.card, c.poi);
        scratch.Write(c.card + "/" + poi + "/A.opf", ours);
        scratch.Write(c.card + "/" + poi + "/deep/B.opf", ours);
        const std::vector<std::string> before = Names(c.card);
        PoiListing_t listing = CustomPoiFiles(*card);
        std::sort(listing.files.begin(), listing.files.end());
        EXPECT_EQ(listing.files,
                  (std::vector<std::wstring>{scratch.W(c.card + "/" + poi + "/A.opf"),
                                             scratch.W(c.card + "/" + poi + "/deep/B.opf")}));
        sender.SendNamedOpf(temp, card, L"Mine");
        Serve();
        sender.RemoveOpf(temp, card, listing);
        Serve();
        EXPECT_EQ(client.ends, (std::vector<std::wstring>{L"sent", L"removed"}));
        std::vector<std::string> after = before;
        after.erase(std::find(after.begin(), after.end(), poi + "/A.opf"));
        after.erase(std::find(after.begin(), after.end(), poi + "/deep/B.opf"));
        after.push_back(poi + "/Mine.opf");
        std::sort(after.begin(), after.end());
        EXPECT_EQ(Names(c.card), after);
        EXPECT_EQ(scratch.Read(c.card + "/" + poi + "/Mine.opf"), ours);
        EXPECT_EQ(Names(c.beside), beside);
    }
    EXPECT_TRUE(std::filesystem::exists(scratch.Path("a/x\\y/Id.txt")));
}

TEST_F(SenderTest, ANameWithWildcardCharactersLandsOnlyOnItsOwnFile)
{
    const std::string other = OpfBytes("custom POI made by Othersss");
    const std::vector<std::pair<DevicePtr_t, std::string>> devices = {
        {Card("card"), "card/Orvelt/POI/"}, {Described("unit", "Custom/POI"), "unit/Custom/POI/"}};
    for (const auto& [device, folder] : devices)
    {
        SCOPED_TRACE(folder);
        client.ends.clear();
        scratch.Write(folder + "Cameras.opf", other);
        for (const std::wstring name : {L"C*", L"Camera?"})
        {
            sender.SendNamedOpf(temp, device, name);
            Serve();
        }
        EXPECT_EQ(client.ends, (std::vector<std::wstring>{L"sent", L"sent"}));
        EXPECT_EQ(scratch.Read(folder + "Cameras.opf"), other);
        EXPECT_EQ(scratch.Read(folder + "C*.opf"), ours);
        EXPECT_EQ(scratch.Read(folder + "Camera?.opf"), ours);
    }
}

TEST_F(SenderTest, RefusesWhatItCannotOrMustNotDoAndTouchesNothing)
{
    const DevicePtr_t gone = Card("gone");
    const DevicePtr_t goneUnit = Described("goneunit", "Custom/POI");
    mounted.clear();
    const DevicePtr_t escaping = Described("escaping", "Custom/..%2f..%2f..%2fescaped");
    const DevicePtr_t serial(new SerialDevice_t);
    const DevicePtr_t readOnly = Card("readonly");
    const odx::test::ReadOnlyVolumes_t protect;

    sender.SendNamedOpf(temp, gone, L"Cameras");
    Serve();
    sender.SendNamedOpf(temp, goneUnit, L"Cameras");
    Serve();
    sender.RemoveOpf(temp, goneUnit);
    Serve();
    sender.SendNamedOpf(temp, escaping, L"Cameras");
    Serve();
    sender.SendNamedOpf(temp, serial, L"Cameras");
    Serve();
    sender.RemoveOpf(temp, serial);
    Serve();
    sender.SendNamedOpf(temp, readOnly, L"Cameras");
    Serve();

    // Each opens with what failed, then says why.
    const std::wstring notFound = L"The device could not be found.  Please confirm that the "
                                  L"device is plugged in and turned on and try again.";
    const std::wstring notSent = L"send failed: The POI file could not be loaded onto the "
                                 L"device.\n\n";
    const std::wstring notRemoved = L"remove failed: The custom POI files could not be "
                                    L"removed.\n\n";
    ASSERT_EQ(client.ends.size(), 7u);
    EXPECT_EQ(client.ends[0], notSent + notFound);
    EXPECT_EQ(client.ends[1], notSent + notFound);
    EXPECT_EQ(client.ends[2], notRemoved + notFound);
    // The description's entry leads off the volume and is left out: no place is named.
    EXPECT_EQ(client.ends[3], notSent + L"My Trail does not name a place for custom POI files.");
    EXPECT_EQ(client.ends[4], notSent + L"Custom POI files cannot be loaded onto Trail 500 yet.");
    EXPECT_EQ(client.ends[5],
              notRemoved + L"Custom POI files cannot be removed from Trail 500 yet.");
    EXPECT_TRUE(client.ends[6].starts_with(notSent + L"The file ")) << client.ends[6];
    EXPECT_FALSE(CheckIfFileExistsOnDevice(L"Cameras", serial));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("escaped")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("escaping/Orvelt/POI")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("gone/Orvelt")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("goneunit/Custom")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("readonly/Orvelt")));
}

TEST_F(SenderTest, RemovesOurFilesAndLeavesForeignOnes)
{
    const std::string foreign = OpfBytes("custom POI made by Othersss");
    const DevicePtr_t card = Card("card");
    const DevicePtr_t described = Described("unit", "Custom/POI");
    for (const std::string folder : {"card/Orvelt/POI/", "unit/Custom/POI/"})
    {
        scratch.Write(folder + "Cameras.opf", ours);
        scratch.Write(folder + "deep/Schools.OPF", ours);
        scratch.Write(folder + "random.opf", "\x01\x02 not a POI file");
        scratch.Write(folder + "other.opf", foreign);
        scratch.Write(folder + "notes.txt", ours);
        // Never opened: a pipe would block its reader.
        ASSERT_EQ(::mkfifo(scratch.Path(folder + "pipe.opf").c_str(), 0600), 0);
    }
    // Kept from the listing, the root's identity goes with the removal to its thread.
    for (const DevicePtr_t& device : {card, described})
    {
        sender.RemoveOpf(temp, device, CustomPoiFiles(*device));
        Serve();
    }
    EXPECT_EQ(client.ends, (std::vector<std::wstring>{L"removed", L"removed"}));
    EXPECT_EQ(Names("card/Orvelt/POI"), (std::vector<std::string>{"deep", "notes.txt", "other.opf",
                                                                  "pipe.opf", "random.opf"}));
    EXPECT_EQ(Names("unit/Custom/POI"), (std::vector<std::string>{"deep", "notes.txt", "other.opf",
                                                                  "pipe.opf", "random.opf"}));

    // Nothing to remove is no failure, and the default "poi.opf" is not asked for.
    client.ends.clear();
    sender.RemoveOpf(temp, Card("empty"));
    Serve();
    EXPECT_EQ(client.ends, std::vector<std::wstring>{L"removed"});
}

TEST_F(SenderTest, AFileLinkedFromOutsideThePoiFolderIsNeitherFollowedNorRemoved)
{
    // A volume's searches list regular files only: the link is no POI file of the device's,
    // and the removal names it as left.
    const DevicePtr_t card = Card("card");
    scratch.Write("card/Orvelt/POI/ours.opf", ours);
    scratch.Write("card/elsewhere.opf", ours);
    std::filesystem::create_symlink(scratch.Path("card/elsewhere.opf"),
                                    scratch.Path("card/Orvelt/POI/link.opf"));
    sender.RemoveOpf(temp, card);
    Serve();
    EXPECT_EQ(client.ends,
              std::vector<std::wstring>{L"remove failed: " + scratch.W("card/Orvelt/POI/link.opf") +
                                        L" is a link, which is neither followed nor replaced."});
    EXPECT_EQ(scratch.Read("card/elsewhere.opf"), ours);
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path("card/Orvelt/POI/link.opf")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/POI/ours.opf")));
}

// A POI folder, or a folder on its way, that is a link is neither entered nor emptied, and is
// named as such; so is each link below the POI folder named as a POI file, not one of another
// name. Each row on a card of its own, its links leading to files of ours off the POI folder.
TEST_F(SenderTest, ALinkForAPoiFolderOrAPoiFileIsNamedAndLeft)
{
    struct Case_t
    {
        const char* what;
        // The link below the card, and where it leads, below the card too.
        std::string link;
        std::string target;
        // The path named, below the card; none when nothing is to be named.
        std::string named;
    };
    const std::vector<Case_t> cases = {
        {"the POI folder", "Orvelt/POI", "real", "Orvelt/POI"},
        {"a folder on the way", "Orvelt", "real", "Orvelt"},
        {"a POI file deep down", "Orvelt/POI/deep/Linked.OPF", "real/Target.opf",
         "Orvelt/POI/deep/Linked.OPF"},
        {"a file of another name", "Orvelt/POI/notes.txt", "real/Target.opf", ""},
    };
    int row = 0;
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string card = "card" + std::to_string(row++);
        const DevicePtr_t device = Card(card);
        scratch.Write(card + "/real/Target.opf", ours);
        scratch.Write(card + "/real/POI/Target.opf", ours);
        std::filesystem::create_directories(scratch.Path(card + "/" + c.link).parent_path());
        std::filesystem::create_symlink(scratch.Path(card + "/" + c.target),
                                        scratch.Path(card + "/" + c.link));
        client.ends.clear();
        sender.RemoveOpf(temp, device);
        Serve();
        EXPECT_EQ(client.ends,
                  std::vector<std::wstring>{
                      c.named.empty() ? L"removed"
                                      : L"remove failed: " + scratch.W(card + "/" + c.named) +
                                            L" is a link, which is neither followed nor "
                                            L"replaced."});
        EXPECT_EQ(scratch.Read(card + "/real/Target.opf"), ours);
        EXPECT_EQ(scratch.Read(card + "/real/POI/Target.opf"), ours);
        EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path(card + "/" + c.link)));
    }
}

TEST_F(SenderTest, EachOfOurFilesThatStaysGetsALineOfItsOwn)
{
    const DevicePtr_t card = Card("card");
    const std::wstring a = scratch.Write("card/Orvelt/POI/a.opf", ours);
    const std::wstring b = scratch.Write("card/Orvelt/POI/b.opf", ours);
    const odx::test::ReadOnlyVolumes_t protect;
    sender.RemoveOpf(temp, card);
    Serve();
    ASSERT_EQ(client.ends.size(), 1u);
    const std::wstring& text = client.ends[0];
    EXPECT_TRUE(text.starts_with(L"remove failed: ")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 1) << text;
    for (const std::wstring& file : {a, b})
        EXPECT_NE(text.find(file + L" could not be removed. The file " + file +
                            L" could not be written. Please check"),
                  std::wstring::npos)
            << text;
    EXPECT_EQ(scratch.Read("card/Orvelt/POI/a.opf"), ours);
}

TEST_F(SenderTest, ACancelEndsASendOnceAndLeavesNoFileButASaveRunsToItsEnd)
{
    temp = scratch.Write("build/big.opf", std::string(16 * odx::gcCopyChunk, 'b'));
    const DevicePtr_t card = Card("card");

    sender.CancelRequest();
    sender.SendNamedOpf(temp, card, L"Big");
    sender.CancelRequest();
    Serve();
    EXPECT_EQ(client.ends, std::vector<std::wstring>{L"cancelled"});
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/POI/Big.opf")));

    // Twice: told at once, and the transfer's own end stays silent.
    client.ends.clear();
    sender.SendNamedOpf(temp, card, L"Big");
    sender.CancelRequest();
    sender.CancelRequest();
    EXPECT_EQ(client.ends, std::vector<std::wstring>{L"cancelled"});
    Serve();
    EXPECT_EQ(client.ends, std::vector<std::wstring>{L"cancelled"});

    client.ends.clear();
    sender.SaveOpf(temp, scratch.W("saved/Big"));
    sender.CancelRequest();
    Serve();
    EXPECT_EQ(client.ends, std::vector<std::wstring>{L"sent"});
    EXPECT_EQ(std::filesystem::file_size(scratch.Path("saved/Big.opf")), 16 * odx::gcCopyChunk);
}

// What counts as removed is only what is seen gone: a file whose folder, held since the
// listing, holds it no more, by the name the listing spelled (another file whose name differs
// in case alone is another). A file in a folder that cannot be read, or that was not held,
// tells nothing. The folders held answer wherever their paths lead: a card's point that is
// none any more, or a device folder moved away and another made at its name, tells what went
// from the folders listed, never from the other; a listing that holds no folder of a device
// that has one answers with an error, not with absence.
TEST_F(SenderTest, OnlyAFileSeenGoneFromTheFoldersListedCountsAsGone)
{
    namespace fs = std::filesystem;
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t open;
    const DevicePtr_t card = CardIn(open, "card");
    const std::wstring poi = open.W("card/Orvelt/POI/");
    open.Write("card/Orvelt/POI/stays.opf", ours);
    open.Write("card/Orvelt/POI/shut/inside.opf", ours);
    open.Write("card/Orvelt/POI/GONE-TOO.opf", ours);
    const PoiListing_t files = {CustomPoiFiles(*card).folders,
                                {poi + L"gone.opf", poi + L"stays.opf", poi + L"shut/inside.opf",
                                 poi + L"missing/a.opf", poi + L"gone-too.opf"}};
    const std::vector<std::wstring> gone = {poi + L"gone.opf", poi + L"gone-too.opf"};
    EXPECT_EQ(FilesSeenGone(*card, files), gone);

    // The folder "shut" may not be read: of mode 0, which refuses its owner too, but not root,
    // who is asked as the ordinary user.
    const fs::perms all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(open.Path(), all);
    for (const auto& entry : fs::recursive_directory_iterator(open.Path()))
        if (entry.is_directory())
            fs::permissions(entry.path(), all);
    fs::permissions(open.Path("card/Orvelt/POI/shut"),
                    ::geteuid() == 0 ? fs::perms::owner_all : fs::perms::none);
    tst::AsOrdinaryUser([&] { EXPECT_EQ(FilesSeenGone(*card, files), gone); });
    fs::permissions(open.Path("card/Orvelt/POI/shut"), fs::perms::owner_all);

    mounted.clear();
    EXPECT_EQ(FilesSeenGone(*card, files), gone);
    EXPECT_THROW(FilesSeenGone(*card, PoiListing_t{nullptr, files.files}), glo::Exception_t);
    // A device folder kept on disk, moved away, and another at its name that lacks the file.
    const tst::ScratchFolder_t kept(win::FsPath(odx::ProxyDevicePath()));
    const std::wstring description = kept.Write("OrveltDevice.xml", CustomPoiIn("Orvelt/POI"));
    const DevicePtr_t folder(
        new odx::OrveltMassStorage_t(kept.W(), description, odx::OrveltDeviceFileFactory_t()));
    ASSERT_TRUE(folder->MountedVolumeRoot().empty());
    kept.Write("Orvelt/POI/stays.opf", ours);
    const PoiListing_t inKept = CustomPoiFiles(*folder);
    ASSERT_EQ(inKept.files, std::vector<std::wstring>{kept.W("Orvelt/POI/stays.opf")});
    const tst::ScratchFolder_t aside;
    fs::rename(kept.Path(), aside.Path("away"));
    fs::create_directories(kept.Path("Orvelt/POI"));
    EXPECT_EQ(FilesSeenGone(*folder, inKept), std::vector<std::wstring>());
    fs::remove(aside.Path("away/Orvelt/POI/stays.opf"));
    EXPECT_EQ(FilesSeenGone(*folder, inKept), inKept.files);
    fs::remove_all(kept.Path());
    fs::rename(aside.Path("away"), kept.Path());
}

// The removal's cancel test, polled before each file: at the poll of that number it takes the
// step given, and it never asks to stop.
class StepAtPoll_t : public thr::CancelRequestedFunctor_t
{
public:
    StepAtPoll_t(int at, std::function<void()> step)
        : thr::CancelRequestedFunctor_t(nullptr), mAt(at), mStep(std::move(step))
    {
    }
    bool operator()() const override
    {
        if (++mPolls == mAt)
            mStep();
        return false;
    }

private:
    int mAt;
    std::function<void()> mStep;
    mutable int mPolls = 0;
};

// The removal's progress, counted after each file: once that many are done, it takes the step.
class StepAtCount_t : public odx::XferProgress_t
{
public:
    StepAtCount_t(std::uint32_t at, std::function<void()> step) : mAt(at), mStep(std::move(step)) {}
    using odx::XferProgress_t::Increment;
    void Increment(std::uint32_t n) override
    {
        odx::XferProgress_t::Increment(n);
        if (Completed() == mAt)
            mStep();
    }

private:
    std::uint32_t mAt;
    std::function<void()> mStep;
};

// A device is the folder its removal listed, never its path: where by the end another folder
// stands at a card's or a device folder's name, or another volume is mounted at a card's
// point, the removal fails as for a device no longer there, nothing is taken from the other
// folder (which holds a file of ours), what the removal had not reached stays in the folder
// moved away, and the count of what went names what went from the folders listed. At each
// moment: between the listing and the removal, before the first file, between the two, after
// the last, after the removal.
TEST_F(SenderTest, AnotherFolderOrVolumeAtTheDevicesPlaceIsNoLongerTheDevice)
{
    namespace fs = std::filesystem;
    enum class Moment_t
    {
        eBeforeRemoval,
        eBeforeFirst,
        eBetween,
        eAfterLast,
        eAfterRemoval
    };
    enum class Place_t
    {
        eCardFolder,
        eKeptFolder,
        eVolume
    };
    const std::vector<std::pair<Moment_t, const char*>> moments = {
        {Moment_t::eBeforeRemoval, "between the listing and the removal"},
        {Moment_t::eBeforeFirst, "before the first file"},
        {Moment_t::eBetween, "between the files"},
        {Moment_t::eAfterLast, "after the last file"},
        {Moment_t::eAfterRemoval, "after the removal"}};
    const std::vector<std::pair<Place_t, const char*>> places = {
        {Place_t::eCardFolder, "another folder at a card's name"},
        {Place_t::eKeptFolder, "another folder at a device folder's name"},
        {Place_t::eVolume, "another volume mounted at a card's point"}};
    std::vector<std::string> skipped;
    int row = 0;
    const auto rows = [&](Place_t place, const char* where)
    {
        for (const auto& [moment, when] : moments)
        {
            SCOPED_TRACE(std::string(where) + ", " + when);
            std::optional<tst::ScratchFolder_t> kept;
            DevicePtr_t device;
            fs::path folder;
            if (place == Place_t::eKeptFolder)
            {
                if (odx::ProxyDevicePath().empty())
                {
                    skipped.push_back(std::string(where) + ": no data folder for kept devices");
                    continue;
                }
                kept.emplace(win::FsPath(odx::ProxyDevicePath()));
                folder = kept->Path();
                device = DevicePtr_t(new odx::OrveltMassStorage_t(
                    kept->W(), kept->Write("OrveltDevice.xml", CustomPoiIn("Orvelt/POI")),
                    odx::OrveltDeviceFileFactory_t()));
            }
            else
            {
                const std::string name = "card" + std::to_string(row++);
                device = Card(name);
                folder = scratch.Path(name);
            }
            // Files of sub-folders are removed first.
            fs::create_directories(folder / "Orvelt/POI/a");
            std::ofstream(folder / "Orvelt/POI/a/First.opf", std::ios::binary) << ours;
            std::ofstream(folder / "Orvelt/POI/Second.opf", std::ios::binary) << ours;
            const fs::path away = fs::path(folder) += "-away";
            std::optional<odx::test::SmallVolume_t> other;
            // The other folder holds a file of ours, of a name the removal has listed.
            const auto replace = [&]
            {
                if (place == Place_t::eVolume)
                    other.emplace(folder, 1 << 20);
                else
                {
                    fs::rename(folder, away);
                    fs::create_directories(folder);
                    if (place == Place_t::eKeptFolder)
                        fs::copy_file(away / "OrveltDevice.xml", folder / "OrveltDevice.xml");
                }
                fs::create_directories(folder / "Orvelt/POI");
                std::ofstream(folder / "Orvelt/POI/Second.opf", std::ios::binary) << ours;
            };
            const PoiListing_t listing = CustomPoiFiles(*device);
            ASSERT_EQ(listing.files.size(), 2u);
            if (moment == Moment_t::eBeforeRemoval)
                replace();
            StepAtPoll_t cancel(moment == Moment_t::eBeforeFirst ? 1
                                : moment == Moment_t::eBetween   ? 2
                                                                 : 0,
                                replace);
            StepAtCount_t progress(moment == Moment_t::eAfterLast ? 2 : 0, replace);
            bool removalFailed = false;
            try
            {
                RemoveOpfFiles(*device, progress, cancel, listing);
            }
            catch (const glo::Exception_t&)
            {
                removalFailed = true;
            }
            if (moment == Moment_t::eAfterRemoval)
                replace();
            EXPECT_EQ(removalFailed, moment != Moment_t::eAfterRemoval);
            std::vector<std::wstring> gone;
            if (moment >= Moment_t::eBetween)
                gone.push_back(listing.files[0]);
            if (moment >= Moment_t::eAfterLast)
                gone.push_back(listing.files[1]);
            EXPECT_EQ(FilesSeenGone(*device, listing), gone);
            EXPECT_EQ(Bytes(folder / "Orvelt/POI/Second.opf"), ours);
            // What the removal reached before the other came, it took from the device.
            if (place == Place_t::eVolume)
                other.reset();
            const fs::path original = place == Place_t::eVolume ? folder : away;
            EXPECT_EQ(fs::exists(original / "Orvelt/POI/a/First.opf"), moment < Moment_t::eBetween);
            EXPECT_EQ(fs::exists(original / "Orvelt/POI/Second.opf"),
                      moment < Moment_t::eAfterLast);
            if (place != Place_t::eVolume)
            {
                fs::remove_all(folder);
                fs::rename(away, folder);
            }
        }
    };
    // The volume's rows where a volume may be mounted.
    for (const auto& [place, where] : places)
        if (place != Place_t::eVolume)
            rows(place, where);
        else
            tst::WhereItMayMount(
                [&, place = place, where = where]
                {
                    if (!odx::test::SmallVolume_t(scratch.Path("probe"), 1 << 20).Mounted())
                        GTEST_SKIP() << where << ": no volume can be mounted here";
                    rows(place, where);
                });
    if (!skipped.empty())
        GTEST_SKIP() << testing::PrintToString(skipped);
}

// A removal works in the folders it listed, through the descriptors it holds: where the POI
// folder is renamed away and another made at its name (before a file, or between a file's
// check and its unlink, from the write check's hook), or another folder is bind-mounted over
// it, nothing in the other folder is read or removed (it holds a file of ours and a foreign
// one at the listed names), the removal stops at the next file, and the count names only what
// went from the folder listed.
TEST_F(SenderTest, APoiFolderMovedOrCoveredMidRemovalKeepsTheOtherFolderUntouchedAndUncounted)
{
    namespace fs = std::filesystem;
    const std::string foreign = OpfBytes("custom POI made by Othersss");
    enum class Step_t
    {
        eRenamedBeforeAFile,
        eSwappedBeforeAnUnlink,
        eBoundOver
    };
    int row = 0;
    const auto once = [&](Step_t step)
    {
        const std::string name = "moved" + std::to_string(row++);
        const DevicePtr_t card = Card(name);
        const fs::path poi = scratch.Path(name + "/Orvelt/POI");
        const fs::path away = scratch.Path(name + "/Orvelt/POI-away");
        // The other folder, at the POI folder's place from the step on.
        const fs::path other = step == Step_t::eBoundOver ? scratch.Path(name + "-other") : poi;
        scratch.Write(name + "/Orvelt/POI/a/First.opf", ours);
        scratch.Write(name + "/Orvelt/POI/Second.opf", ours);
        const PoiListing_t listing = CustomPoiFiles(*card);
        ASSERT_EQ(listing.files,
                  (std::vector<std::wstring>{scratch.W(name + "/Orvelt/POI/a/First.opf"),
                                             scratch.W(name + "/Orvelt/POI/Second.opf")}));
        bool stepped = false;
        const auto take = [&]
        {
            stepped = true;
            if (step == Step_t::eBoundOver)
                fs::create_directories(other);
            else
            {
                fs::rename(poi, away);
                fs::create_directories(poi);
            }
            fs::create_directories(other / "a");
            std::ofstream(other / "a/First.opf", std::ios::binary) << foreign;
            std::ofstream(other / "Second.opf", std::ios::binary) << ours;
            if (step == Step_t::eBoundOver)
            {
                ASSERT_EQ(::mount(other.c_str(), poi.c_str(), nullptr, MS_BIND, nullptr), 0);
            }
        };
        StepAtPoll_t cancel(step == Step_t::eSwappedBeforeAnUnlink ? 0 : 2, take);
        // Asked before each write, once the file's folder was checked.
        const odx::WriteAccessCheck_t oldCheck = odx::SetWriteAccessCheck(
            [&](const std::wstring& path)
            {
                if (step == Step_t::eSwappedBeforeAnUnlink && !stepped &&
                    path.ends_with(L"/First.opf"))
                    take();
                return true;
            });
        odx::XferProgress_t progress;
        EXPECT_THROW(RemoveOpfFiles(*card, progress, cancel, listing), glo::Exception_t);
        odx::SetWriteAccessCheck(oldCheck);
        EXPECT_TRUE(stepped);
        EXPECT_EQ(FilesSeenGone(*card, listing), std::vector<std::wstring>{listing.files[0]});
        EXPECT_EQ(Bytes(other / "a/First.opf"), foreign);
        EXPECT_EQ(Bytes(other / "Second.opf"), ours);
        if (step == Step_t::eBoundOver)
            ::umount2(poi.c_str(), MNT_DETACH);
        const fs::path listed = step == Step_t::eBoundOver ? poi : away;
        EXPECT_FALSE(fs::exists(listed / "a/First.opf"));
        EXPECT_EQ(Bytes(listed / "Second.opf"), ours);
    };
    {
        SCOPED_TRACE("the POI folder renamed and another made before a file");
        once(Step_t::eRenamedBeforeAFile);
    }
    {
        SCOPED_TRACE("a folder swapped in between a file's check and its unlink");
        once(Step_t::eSwappedBeforeAnUnlink);
    }
    SCOPED_TRACE("another folder bind-mounted over the POI folder before a file");
    tst::WhereItMayMount([&] { once(Step_t::eBoundOver); });
}

// A card lazily unmounted during its removal, nothing else holding it, and another tmpfs
// mounted at its point with files of ours of the listed names: while the listing holds the
// card, a plain unmount fails as busy and the card's numbers (device, root inode, mount) are
// given to no other, so the other is never taken for the card: the removal stops, nothing of
// the other is touched, and the count names only what went from the card. The row says
// whether the numbers come back where nothing holds the card.
TEST_F(SenderTest, ACardUnmountedAndAnotherMountedAtItsPointIsNeverTouchedOrCounted)
{
    namespace fs = std::filesystem;
    tst::WhereItMayMount(
        [&]
        {
            const fs::path point = scratch.Path("unmounted");
            fs::create_directories(point);
            const auto mountTmpfs = [&]
            {
                return ::mount("tmpfs", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                               "size=1048576,mode=0755") == 0;
            };
            if (!mountTmpfs())
                GTEST_SKIP() << "no tmpfs can be mounted here";
            // Where nothing holds the card.
            const std::optional<odx::RootIdentity_t> first =
                odx::RootIdentityOf(win::WidePath(point));
            ::umount2(point.c_str(), MNT_DETACH);
            ASSERT_TRUE(mountTmpfs());
            const std::optional<odx::RootIdentity_t> again =
                odx::RootIdentityOf(win::WidePath(point));
            ASSERT_TRUE(first && again);
            std::printf("With nothing holding the card, its numbers %s.\n",
                        odx::SameRoot(*first, *again) ? "came back" : "did not come back");
            // The card, its point playing a mount point.
            const DevicePtr_t card = Card("unmounted");
            scratch.Write("unmounted/Orvelt/POI/a/First.opf", ours);
            scratch.Write("unmounted/Orvelt/POI/Second.opf", ours);
            const std::optional<odx::RootIdentity_t> listed =
                odx::RootIdentityOf(win::WidePath(point));
            std::optional<PoiListing_t> listing = CustomPoiFiles(*card);
            ASSERT_EQ(listing->files.size(), 2u);
            const int plain = ::umount2(point.c_str(), 0);
            const int error = errno;
            EXPECT_NE(plain, 0);
            EXPECT_EQ(error, EBUSY);
            std::optional<odx::RootIdentity_t> other;
            StepAtPoll_t cancel(2,
                                [&]
                                {
                                    ::umount2(point.c_str(), MNT_DETACH);
                                    ASSERT_TRUE(mountTmpfs());
                                    other = odx::RootIdentityOf(win::WidePath(point));
                                    scratch.Write("unmounted/Orvelt/POI/a/First.opf", ours);
                                    scratch.Write("unmounted/Orvelt/POI/Second.opf", ours);
                                });
            odx::XferProgress_t progress;
            EXPECT_THROW(RemoveOpfFiles(*card, progress, cancel, *listing), glo::Exception_t);
            ASSERT_TRUE(listed && other);
            std::printf("With the listing holding the card, its numbers %s.\n",
                        odx::SameRoot(*listed, *other) ? "came back" : "did not come back");
            EXPECT_FALSE(odx::SameRoot(*listed, *other));
            EXPECT_EQ(FilesSeenGone(*card, *listing), std::vector<std::wstring>{listing->files[0]});
            EXPECT_EQ(scratch.Read("unmounted/Orvelt/POI/a/First.opf"), ours);
            EXPECT_EQ(scratch.Read("unmounted/Orvelt/POI/Second.opf"), ours);
            // Let go, the card goes; the other stays until its own unmount.
            listing.reset();
            EXPECT_EQ(::umount2(point.c_str(), 0), 0);
        });
}

// The folders a removal holds are bounded, so that a wide tree never takes all the descriptors
// the process may open: the files of ours in the folders past the bound are named as left and
// stay, the others go, and the removal run again takes the rest.
TEST_F(SenderTest, FilesInMoreFoldersThanAreHeldAreNamedAsLeftAndTakenByTheNextRemoval)
{
    namespace fs = std::filesystem;
    const DevicePtr_t card = Card("wide");
    const std::size_t folders = 260;
    for (std::size_t i = 0; i < folders; ++i)
        scratch.Write("wide/Orvelt/POI/f" + std::to_string(i) + "/P.opf", ours);
    const PoiListing_t listing = CustomPoiFiles(*card);
    ASSERT_EQ(listing.files.size(), folders);
    odx::XferProgress_t progress;
    thr::CancelRequestedFunctor_t cancel(nullptr);
    const std::wstring told = RemoveOpfFiles(*card, progress, cancel, listing);
    const std::vector<std::wstring> gone = FilesSeenGone(*card, listing);
    EXPECT_EQ(gone.size(), 256u);
    std::wistringstream lines(told);
    std::size_t left = 0;
    for (std::wstring line; std::getline(lines, line); ++left)
        EXPECT_TRUE(line.ends_with(L"/P.opf was left on the device: more folders than can be "
                                   L"held at once hold custom POI files; run the removal again, "
                                   L"or remove it by hand."))
            << line;
    EXPECT_EQ(left, folders - gone.size());
    for (const std::wstring& file : listing.files)
        EXPECT_EQ(fs::exists(win::FsPath(file)),
                  std::find(gone.begin(), gone.end(), file) == gone.end());
    // The first listing, which held none of their folders, never counts them.
    EXPECT_EQ(RemoveOpfFiles(*card, progress, cancel), L"");
    EXPECT_EQ(FilesSeenGone(*card, listing), gone);
    for (const std::wstring& file : listing.files)
        EXPECT_FALSE(fs::exists(win::FsPath(file)));
}

// Under a low limit of descriptors, of which the rest of the program holds many, the listing
// holds no more folders than the limit leaves room for: the files in the folders held go, the
// others are named as left, and no folder reads as gone for want of a descriptor; with none
// left at all, the removal stops, saying so, and removes nothing.
TEST_F(SenderTest, ALowLimitOfDescriptorsBoundsTheFoldersHeldAndAFailedOpenSaysWhy)
{
    namespace fs = std::filesystem;
    const DevicePtr_t card = Card("card");
    const std::size_t folders = 60;
    for (std::size_t i = 0; i < folders; ++i)
        scratch.Write("card/Orvelt/POI/D" + std::to_string(i) + "/P.opf", ours);
    tst::RunForked(
        [] { return true; },
        [&]
        {
            struct rlimit limit = {};
            ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
            limit.rlim_cur = 40;
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
            std::vector<int> others;
            for (int i = 0; i < 15; ++i)
                others.push_back(::open("/", O_PATH | O_CLOEXEC));
            ASSERT_GE(*std::min_element(others.begin(), others.end()), 0);
            odx::XferProgress_t progress;
            thr::CancelRequestedFunctor_t cancel(nullptr);
            const PoiListing_t listing = CustomPoiFiles(*card);
            ASSERT_EQ(listing.files.size(), folders);

            // Every descriptor taken, under the sanitizers too much for their own checks.
            if (!gcSanitized)
            {
                std::vector<int> taken;
                for (int file = 0; (file = ::open("/", O_PATH | O_CLOEXEC)) >= 0;)
                    taken.push_back(file);
                ASSERT_EQ(errno, EMFILE);
                std::wstring stopped;
                try
                {
                    RemoveOpfFiles(*card, progress, cancel, listing);
                }
                catch (const glo::Exception_t& error)
                {
                    stopped = error.Reason();
                }
                for (const int file : taken)
                    ::close(file);
                EXPECT_NE(stopped.find(glo::FromUtf8(std::generic_category().message(EMFILE))),
                          std::wstring::npos)
                    << stopped;
                EXPECT_EQ(stopped.find(L"no longer there"), std::wstring::npos) << stopped;
                EXPECT_EQ(FilesSeenGone(*card, listing), std::vector<std::wstring>());
            }

            const std::wstring told = RemoveOpfFiles(*card, progress, cancel, listing);
            const std::vector<std::wstring> gone = FilesSeenGone(*card, listing);
            EXPECT_FALSE(gone.empty());
            // Ten named, the rest counted.
            std::wistringstream lines(told);
            std::size_t left = 0;
            for (std::wstring line; std::getline(lines, line);)
            {
                std::size_t more = 0;
                if (std::swscanf(line.c_str(),
                                 L"%zu more were left, in folders that could not be held either.",
                                 &more) == 1)
                {
                    left += more;
                    continue;
                }
                EXPECT_TRUE(line.ends_with(L"/P.opf was left on the device: more folders than can "
                                           L"be held at once hold custom POI files; run the "
                                           L"removal again, or remove it by hand."))
                    << line;
                ++left;
            }
            EXPECT_EQ(left, folders - gone.size());
            for (const std::wstring& file : listing.files)
                EXPECT_EQ(fs::exists(win::FsPath(file)),
                          std::find(gone.begin(), gone.end(), file) == gone.end());
        },
        tst::gcBodyTimeLimit, "the body under a limit of 40 descriptors");
}

// Makes renameat2 with flags fail in this process with EINVAL, as a file system that cannot
// rename without replacing answers (some FUSE file systems); false where that cannot be had.
bool RefuseRenameFlags()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A foreign file renamed over a listed file of ours in its own folder, just after the removal
// saw the name to be the file it read, is neither removed nor counted: it goes back to its
// name, or, where another file took the name meanwhile, or where the file system cannot
// rename without replacing (which might take another's place), stays at the removal's own
// name, which the removal tells. The other file of ours goes.
TEST_F(SenderTest, AForeignFileRenamedOverOneOfOursMidRemovalIsNeitherRemovedNorCounted)
{
    namespace fs = std::filesystem;
    const std::string foreign = OpfBytes("custom POI made by Othersss");
    struct Hook_t
    {
        explicit Hook_t(RemovalHook_t hook) : old(SetRemovalHook(std::move(hook))) {}
        ~Hook_t() { SetRemovalHook(old); }
        RemovalHook_t old;
    };
    const struct
    {
        std::string card;
        bool taken;
        bool replacing;
    } cases[] = {{"free", false, false}, {"taken", true, false}, {"fuse", false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.card);
        const std::string folder = c.card + "/Orvelt/POI/";
        const DevicePtr_t card = Card(c.card);
        scratch.Write(folder + "A.opf", ours);
        scratch.Write(folder + "B.opf", ours);
        const PoiListing_t listing = CustomPoiFiles(*card);
        const Hook_t hook(
            [&](RemovalStep_t step, const std::wstring& path)
            {
                if (!path.ends_with(L"/A.opf"))
                    return;
                if (step == RemovalStep_t::eChecked)
                    fs::rename(scratch.Path(folder + "theirs"), scratch.Path(folder + "A.opf"));
                else if (c.taken)
                    scratch.Write(folder + "A.opf", "newcomer");
            });
        scratch.Write(folder + "theirs", foreign);
        const auto remove = [&]
        {
            odx::XferProgress_t progress;
            thr::CancelRequestedFunctor_t cancel(nullptr);
            const std::wstring told = RemoveOpfFiles(*card, progress, cancel, listing);
            // Where the foreign file stayed aside, the name listed holds nothing: that file
            // of ours went, put out of place by the other program.
            std::vector<std::wstring> gone = {scratch.W(folder + "B.opf")};
            if (c.replacing)
                gone.insert(gone.begin(), scratch.W(folder + "A.opf"));
            std::vector<std::wstring> seen = FilesSeenGone(*card, listing);
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, gone);
            const std::vector<std::string> names = Names(folder);
            if (!c.taken && !c.replacing)
            {
                EXPECT_EQ(told, L"");
                EXPECT_EQ(names, std::vector<std::string>{"A.opf"});
                EXPECT_EQ(scratch.Read(folder + "A.opf"), foreign);
                return;
            }
            ASSERT_EQ(names.size(), c.taken ? 2u : 1u);
            const std::string aside = names.front();
            EXPECT_TRUE(aside.starts_with(".") && aside.ends_with(".opf")) << aside;
            EXPECT_EQ(scratch.Read(folder + aside), foreign);
            if (c.taken)
            {
                EXPECT_EQ(scratch.Read(folder + "A.opf"), "newcomer");
            }
            EXPECT_EQ(told, scratch.W(folder + "A.opf") +
                                L" was put in place of a file of ours while that was removed, and "
                                L"was left as " +
                                scratch.W(folder + aside) +
                                L", since it could not go back under its name without the risk "
                                L"of taking another file's place; rename it by hand.");
        };
        if (!c.replacing)
        {
            remove();
            continue;
        }
        tst::RunForked(
            []
            {
                const bool refused = RefuseRenameFlags();
                if (!refused)
                    ADD_FAILURE() << "no seccomp filter could be set: " << std::strerror(errno);
                return refused;
            },
            remove, tst::gcBodyTimeLimit, "the body whose renames cannot refuse to replace");
    }
}

// Names that are not UTF-8 text reach no removal: each found below the POI folder is named as
// left, the first ten of them, and the rest counted; what can be removed still goes.
TEST_F(SenderTest, FilesNamedOutsideUtf8AreToldAsLeftTheFirstTenByName)
{
    const int count = 25;
    const DevicePtr_t card = Card("card");
    scratch.Write("card/Orvelt/POI/a.opf", ours);
    const std::filesystem::path folder = scratch.Path("card/Orvelt/POI");
    for (int i = 0; i < count; ++i)
        std::ofstream(folder / ("\xE9" + std::to_string(100000 + i) + ".opf")) << ours;
    // Neither a name of another kind nor a file of another extension is told.
    std::ofstream(folder / "\xE9.txt") << "x";
    sender.RemoveOpf(temp, card);
    Serve();
    ASSERT_EQ(client.ends.size(), 1u);
    const std::wstring& told = client.ends[0];
    EXPECT_TRUE(told.starts_with(L"remove failed: ")) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), L'\n'), 10);
    EXPECT_TRUE(told.ends_with(L"\n" + std::to_wstring(count - 10) +
                               L" more were left, their names not UTF-8 text either."))
        << told.substr(told.size() - 100);
    // In listing order, each named as it is, its byte that is not UTF-8 shown by its value.
    std::wistringstream lines(told.substr(std::wstring(L"remove failed: ").size()));
    std::size_t named = 0;
    for (std::wstring line; std::getline(lines, line) && named < 10; ++named)
    {
        EXPECT_TRUE(line.starts_with(scratch.W("card/Orvelt/POI/\\xE91000"))) << line;
        EXPECT_TRUE(line.ends_with(L".opf was left on the device: its name is not UTF-8 text; "
                                   L"remove it by hand or rename it."))
            << line;
    }
    EXPECT_EQ(named, 10u);
    EXPECT_FALSE(std::filesystem::exists(folder / "a.opf"));
}

// A folder below the POI folder that cannot be read is no folder that holds nothing: the
// removal tells it as left unsearched, and removes what it can. It refuses the ordinary user
// (of mode 0, which refuses its owner too; root is asked as the ordinary user).
TEST_F(SenderTest, AFolderThatCannotBeReadIsToldAsLeftUnsearched)
{
    namespace fs = std::filesystem;
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t open;
    const DevicePtr_t card = CardIn(open, "card");
    open.Write("card/Orvelt/POI/Plain.opf", ours);
    open.Write("card/Orvelt/POI/shut/Inner.opf", ours);
    const fs::perms all = fs::perms::all;
    fs::permissions(open.Path(), all);
    for (const auto& entry : fs::recursive_directory_iterator(open.Path()))
        if (entry.is_directory())
            fs::permissions(entry.path(), all);
    fs::permissions(open.Path("card/Orvelt/POI/shut"),
                    ::geteuid() == 0 ? fs::perms::owner_all : fs::perms::none);
    tst::AsOrdinaryUser(
        [&]
        {
            sender.RemoveOpf(temp, card);
            Serve();
            EXPECT_EQ(client.ends, std::vector<std::wstring>{
                                       L"remove failed: " + open.W("card/Orvelt/POI/shut") +
                                       L"/ could not be read: the custom POI files it may hold "
                                       L"were left on the device."});
        });
    fs::permissions(open.Path("card/Orvelt/POI/shut"), fs::perms::owner_all);
    EXPECT_EQ(open.Read("card/Orvelt/POI/shut/Inner.opf"), ours);
    EXPECT_FALSE(fs::exists(open.Path("card/Orvelt/POI/Plain.opf")));
}

// A volume that refuses the install: the folder it needs may not be made, or may not be
// written. The page names the cause and the folder; nothing is installed. Each row on a card
// of its own.
TEST_F(SenderTest, AnInstallRefusedByTheVolumeNamesTheCause)
{
    const tst::ScratchFolder_t open;
    const std::wstring sent = open.Write("build/opf1.opf", ours);
    const std::wstring notSent = L"send failed: The POI file could not be loaded onto the "
                                 L"device.\n\n";
    for (const std::string card : {"card", "other"})
    {
        const std::string folder = card == "card" ? "card/Orvelt" : "other/Orvelt/POI";
        SCOPED_TRACE(folder);
        const DevicePtr_t device = CardIn(open, card);
        std::filesystem::create_directories(open.Path(folder));
        std::optional<tst::RefusedWrite_t> refused;
        refused.emplace(open.Path(), open.Path(folder), open.Path(folder));
        refused->Run(
            [&]
            {
                client.ends.clear();
                sender.SendNamedOpf(sent, device, L"Cameras");
                Serve();
                ASSERT_EQ(client.ends.size(), 1u);
                const std::wstring& told = client.ends[0];
                EXPECT_TRUE(told.starts_with(notSent)) << told;
                // The cause, on one line, names the folder that refused.
                EXPECT_NE(told.find(open.W(folder), notSent.size()), std::wstring::npos) << told;
                EXPECT_EQ(told.find(L'\n', notSent.size()), std::wstring::npos) << told;
            });
        refused.reset();
        EXPECT_FALSE(std::filesystem::exists(open.Path(card + "/Orvelt/POI/Cameras.opf")));
    }
}

// Where folder permissions refuse, as they do for every user but root: the save says why. An
// ordinary user running the tests is refused by a folder of mode 0555, its own; root is asked
// as the ordinary user, in a folder that stays root's.
TEST_F(SenderTest, ASaveAnOrdinaryUserMayNotMakeSaysWhy)
{
    namespace fs = std::filesystem;
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t open;
    const std::wstring saved = open.Write("build/opf1.opf", ours);
    fs::create_directories(open.Path("theirs"));
    const auto save = [&]
    {
        sender.SaveOpf(saved, open.W("theirs/Cameras"));
        Serve();
        EXPECT_EQ(client.ends, std::vector<std::wstring>{
                                   L"send failed: The POI file could not be saved.\n\nYou may not "
                                   L"write in the folder " +
                                   open.W("theirs") + L" (Permission denied)."});
    };
    if (::geteuid() != 0)
    {
        fs::permissions(open.Path("theirs"), fs::perms::owner_read | fs::perms::owner_exec);
        save();
        fs::permissions(open.Path("theirs"), fs::perms::owner_all);
    }
    else
    {
        const fs::perms all =
            fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
        for (const char* folder : {"", "build", "theirs"})
            fs::permissions(open.Path(folder), all);
        tst::AsOrdinaryUser(save);
    }
    EXPECT_TRUE(fs::is_empty(open.Path("theirs")));
}

// Where the save, the install and the removal are refused, the page says what refused: a file
// that may not be read, a folder whose mode refuses a new file (for whoever runs the tests;
// as root, the ordinary user the roads run as).
TEST_F(SenderTest, EachRoadTellsWhatRefusedIt)
{
    namespace fs = std::filesystem;
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t open;
    fs::permissions(open.Path(), fs::perms::owner_all | fs::perms::others_exec);
    const std::wstring source = open.Write("build/opf1.opf", ours);
    const std::wstring closed = open.Write("build/closed.opf", ours);
    fs::create_directories(open.Path("card/Orvelt/POI"));
    fs::create_directories(open.Path("saved"));
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    for (const char* folder : {"build", "card", "card/Orvelt"})
        fs::permissions(open.Path(folder), fs::perms::all);
    for (const char* folder : {"card/Orvelt/POI", "saved"})
        fs::permissions(open.Path(folder), readOnly);
    fs::permissions(open.Path("build/opf1.opf"), fs::perms::owner_all | fs::perms::others_read);
    fs::permissions(open.Path("build/closed.opf"), fs::perms::none);
    mounted.insert(open.W("card/"));
    const DevicePtr_t card(new odx::RemovableMedia_t(open.W("card/"), L"CARD"));
    tst::AsOrdinaryUser(
        [&]
        {
            sender.SaveOpf(closed, open.W("build/Cameras"));
            Serve();
            sender.SaveOpf(source, open.W("saved/Cameras"));
            Serve();
            sender.SendNamedOpf(source, card, L"Cameras");
            Serve();
            EXPECT_EQ(client.ends,
                      (std::vector<std::wstring>{
                          L"send failed: The POI file could not be saved.\n\nYou may not read " +
                              closed + L" (Permission denied).",
                          L"send failed: The POI file could not be saved.\n\nYou may not write "
                          L"in the folder " +
                              open.W("saved") + L" (Permission denied).",
                          L"send failed: The POI file could not be loaded onto the device.\n\nYou "
                          L"may not write in the folder " +
                              open.W("card/Orvelt/POI") + L" (Permission denied)."}));
        });
    EXPECT_TRUE(fs::is_empty(open.Path("saved")));
    EXPECT_TRUE(fs::is_empty(open.Path("card/Orvelt/POI")));
    EXPECT_FALSE(fs::exists(open.Path("build/Cameras.opf")));
}

// Where a folder refuses the save or the removal, the page names that folder: the first on the
// way that may not be passed, the folder of mode 0 that the file was to be saved in, the POI
// folder that may be entered but not listed; not the file that was to be made. The modes
// refuse their owner too; root is asked as the ordinary user, to whom the folders are given.
TEST_F(SenderTest, TheFolderThatRefusedIsNamedNotTheFileToBeMadeInIt)
{
    namespace fs = std::filesystem;
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t open;
    const std::wstring source = open.Write("build/opf1.opf", ours);
    const DevicePtr_t card = CardIn(open, "card");
    open.Write("card/Orvelt/POI/Cameras.opf", ours);
    fs::create_directories(open.Path("far/open"));
    fs::create_directories(open.Path("shut"));
    for (const char* folder : {"", "build", "card", "card/Orvelt", "far/open"})
        fs::permissions(open.Path(folder), fs::perms::all);
    fs::permissions(open.Path("build/opf1.opf"), fs::perms::owner_all | fs::perms::others_read);
    const struct
    {
        const char* folder;
        fs::perms mode;
    } closed[] = {{"far", fs::perms::owner_read | fs::perms::owner_write},
                  {"shut", fs::perms::none},
                  {"card/Orvelt/POI", fs::perms::owner_write | fs::perms::owner_exec}};
    for (const auto& folder : closed)
    {
        fs::permissions(open.Path(folder.folder), folder.mode);
        if (::geteuid() == 0 && std::string_view(folder.folder) != "far")
        {
            ASSERT_EQ(0, ::chown(open.Path(folder.folder).c_str(), tst::gcOrdinaryUserId,
                                 tst::gcOrdinaryUserId));
        }
    }
    tst::AsOrdinaryUser(
        [&]
        {
            sender.SaveOpf(source, open.W("far/open/Cameras"));
            Serve();
            sender.SaveOpf(source, open.W("shut/Cameras"));
            Serve();
            sender.RemoveOpf(source, card);
            Serve();
            EXPECT_EQ(
                client.ends,
                (std::vector<std::wstring>{
                    L"send failed: The POI file could not be saved.\n\nYou may not open the "
                    L"folder " +
                        open.W("far") + L" (Permission denied).",
                    L"send failed: The POI file could not be saved.\n\nYou may not open the "
                    L"folder " +
                        open.W("shut") + L" (Permission denied).",
                    L"remove failed: The custom POI files could not be removed.\n\nYou may not "
                    L"open the folder " +
                        open.W("card/Orvelt/POI/") + L" (Permission denied)."}));
        });
    for (const auto& folder : closed)
        fs::permissions(open.Path(folder.folder), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_TRUE(fs::is_empty(open.Path("far/open")));
    EXPECT_TRUE(fs::is_empty(open.Path("shut")));
    EXPECT_EQ(open.Read("card/Orvelt/POI/Cameras.opf"), ours);
}

// In a shared folder with the sticky bit (mode 1777), a user who owns neither the folder nor
// a file may save a new file beside it and remove their own, but neither save over that file
// nor remove it: the page says so, not that the folder may not be written.
TEST_F(SenderTest, AnotherUsersFileInASharedFolderIsToldAsTheirsOnEachRoad)
{
    namespace fs = std::filesystem;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t open;
    fs::permissions(open.Path(), fs::perms::owner_all | fs::perms::others_exec);
    const std::wstring source = open.Write("build/opf1.opf", ours);
    open.Write("shared/Old.opf", ours);
    open.Write("card/Orvelt/POI/Old.opf", ours);
    open.Write("card/Orvelt/POI/Mine.opf", ours);
    for (const char* folder : {"build", "card", "card/Orvelt"})
        fs::permissions(open.Path(folder), fs::perms::all);
    for (const char* folder : {"shared", "card/Orvelt/POI"})
        fs::permissions(open.Path(folder), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(open.Path("build/opf1.opf"), fs::perms::owner_all | fs::perms::others_read);
    // Neither root's nor the ordinary user's.
    const unsigned other = tst::gcOrdinaryUserId - 1;
    for (const char* file : {"shared/Old.opf", "card/Orvelt/POI/Old.opf"})
        ASSERT_EQ(0, ::chown(open.Path(file).c_str(), other, other));
    ASSERT_EQ(0, ::chown(open.Path("card/Orvelt/POI/Mine.opf").c_str(), tst::gcOrdinaryUserId,
                         tst::gcOrdinaryUserId));
    mounted.insert(open.W("card/"));
    const DevicePtr_t card(new odx::RemovableMedia_t(open.W("card/"), L"CARD"));
    const auto theirs = [](const std::wstring& file, const std::wstring& folder)
    {
        return file + L" belongs to another user: in the shared folder " + folder +
               L" only its owner may remove or replace it.";
    };
    const std::wstring old = open.W("card/Orvelt/POI/Old.opf");
    tst::AsOrdinaryUser(
        [&]
        {
            sender.SaveOpf(source, open.W("shared/New"));
            Serve();
            sender.SaveOpf(source, open.W("shared/Old"));
            Serve();
            sender.RemoveOpf(source, card);
            Serve();
            EXPECT_EQ(client.ends, (std::vector<std::wstring>{
                                       L"sent",
                                       L"send failed: The POI file could not be saved.\n\n" +
                                           theirs(open.W("shared/Old.opf"), open.W("shared")),
                                       L"remove failed: " + old + L" could not be removed. " +
                                           theirs(old, open.W("card/Orvelt/POI"))}));
        });
    EXPECT_EQ(open.Read("shared/New.opf"), ours);
    EXPECT_EQ(open.Read("shared/Old.opf"), ours);
    EXPECT_EQ(open.Read("card/Orvelt/POI/Old.opf"), ours);
    EXPECT_FALSE(fs::exists(open.Path("card/Orvelt/POI/Mine.opf")));
}

// The immutable flag, which refuses root too, on the file saved over and on a file to remove.
TEST_F(SenderTest, AnImmutableFileIsToldAsSuchOnEachRoad)
{
    const DevicePtr_t card = Card("card");
    scratch.Write("saved/Pinned.opf", "pinned");
    scratch.Write("card/Orvelt/POI/Pinned.opf", ours);
    const tst::Immutable_t saved(scratch.Path("saved/Pinned.opf"));
    const tst::Immutable_t removed(scratch.Path("card/Orvelt/POI/Pinned.opf"));
    if (!saved.Held() || !removed.Held())
        GTEST_SKIP() << (saved.Held() ? removed : saved).WhyNotHeld();
    sender.SaveOpf(temp, scratch.W("saved/Pinned"));
    Serve();
    sender.RemoveOpf(temp, card);
    Serve();
    const auto pinned = [](const std::wstring& file)
    { return file + L" is marked immutable: it may not be changed, replaced or removed."; };
    const std::wstring onCard = scratch.W("card/Orvelt/POI/Pinned.opf");
    EXPECT_EQ(client.ends,
              (std::vector<std::wstring>{L"send failed: The POI file could not be saved.\n\n" +
                                             pinned(scratch.W("saved/Pinned.opf")),
                                         L"remove failed: " + onCard + L" could not be removed. " +
                                             pinned(onCard)}));
    EXPECT_EQ(scratch.Read("saved/Pinned.opf"), "pinned");
}

// A name the disk cannot hold (256 bytes with the extension) is told as such; the folder
// stays as it was.
TEST_F(SenderTest, ASaveUnderANameTooLongForTheDiskSaysSo)
{
    const std::wstring name(252, L'n');
    std::filesystem::create_directories(scratch.Path("saved"));
    sender.SaveOpf(temp, scratch.W("saved/") + name);
    Serve();
    EXPECT_EQ(client.ends, std::vector<std::wstring>{L"send failed: The POI file could not be "
                                                     L"saved.\n\nThe name " +
                                                     name + L".opf is too long for the disk."});
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path("saved")));
}

// A failure of another family than the program's own, met on each road, ends it with the
// reason on the page instead of leaving the window waiting for good.
TEST_F(SenderTest, AFailureOfAnotherFamilyEndsEachRoadWithItsReason)
{
    const DevicePtr_t card = Card("card");
    odx::SetMountPointCheck([](const std::wstring&) -> bool
                            { throw std::runtime_error("mount table went away"); });
    const odx::FreeSpaceQuery_t oldQuery = odx::SetFreeSpaceQuery(
        [](const std::wstring&) -> std::uint64_t { throw std::runtime_error("statfs failed"); });
    const glo::test::ReportedErrors_t reports;
    sender.SendNamedOpf(temp, card, L"Cameras");
    Serve();
    sender.RemoveOpf(temp, card);
    Serve();
    sender.SaveOpf(temp, scratch.W("saved/Cameras"));
    Serve();
    odx::SetFreeSpaceQuery(oldQuery);
    EXPECT_EQ(client.ends,
              (std::vector<std::wstring>{
                  L"send failed: The POI file could not be loaded onto the device.\n\nmount "
                  L"table went away",
                  L"remove failed: The custom POI files could not be removed.\n\nmount table "
                  L"went away",
                  L"send failed: The POI file could not be saved.\n\nstatfs failed"}));
    // The log has each with its reason.
    std::vector<std::string> reasons;
    for (const std::string& line : reports.Get())
        if (line.starts_with("Exception caught at ") &&
            line.find("poi_OpfFileSender.cpp, ") != line.npos)
            reasons.push_back(line.substr(line.rfind(": ") + 2));
    EXPECT_EQ(reasons, (std::vector<std::string>{"mount table went away", "mount table went away",
                                                 "statfs failed"}));
}

// An MTP storage is no mounted volume, although its files have a mirror folder on the
// computer: the file goes through the storage's file interface, and comes off it again.
TEST_F(SenderTest, InstallsOnAndRemovesFromAnMtpMemoryCard)
{
    odx::test::FakeMtp_t fake;
    auto& unit = fake.AddDevice(L"usb:1-2", L"Trail 500");
    odx::SmartDevices_t found;
    odx::MtpDeviceFinder_t(false).AppendSmartDevices(found, tui::DummyMessageBox());
    ASSERT_EQ(found.size(), 1U);
    const auto onUnit = [&unit]() -> std::string
    {
        for (const auto& [handle, object] : unit.Objects())
            if (object.name == L"Cameras.opf")
                return std::string(object.content.begin(), object.content.end());
        return "none";
    };

    sender.SendNamedOpf(temp, found[0], L"Cameras");
    Serve();
    EXPECT_EQ(client.ends, std::vector<std::wstring>{L"sent"});
    EXPECT_EQ(onUnit(), ours);

    sender.RemoveOpf(temp, found[0]);
    Serve();
    EXPECT_EQ(client.ends, (std::vector<std::wstring>{L"sent", L"removed"}));
    EXPECT_EQ(onUnit(), "none");
}

TEST_F(SenderTest, SuccessTextsNameTheCountAndTheDeviceOrFolder)
{
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    EXPECT_EQ(GetSuccessStr(Card("card"), 1234),
              L"Congratulations. You have successfully installed 1,234 Points of Interest on your "
              L"CARD.");
    EXPECT_EQ(GetSuccessStr(Card("card"), 1),
              L"Congratulations. You have successfully installed 1 Point of Interest on your "
              L"CARD.");
    EXPECT_EQ(GetSuccessStr(std::wstring(L"/home/u/POI"), 0),
              L"Congratulations. You have successfully saved 0 Points of Interest to /home/u/POI.");
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    EXPECT_EQ(GetSuccessStr(std::wstring(L"/home/u/POI"), 100000),
              L"Congratulations. You have successfully saved 100.000 Points of Interest to "
              L"/home/u/POI.");
    icu::Locale::setDefault(before, status);
}
} // namespace
