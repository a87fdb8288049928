/*
 * Checks how a removable card keeps its id, finds its file locations and moves files, with a
 * folder in a scratch directory playing the card. Tests work from both sides: they act through the
 * card or transfer object and look at the bytes left below "card/", or put files there and ask the
 * object what it finds. Where a fault is needed, the real transfer object is wrapped in one that
 * fails a chosen operation or reports a set amount of free space. Making a card already touches
 * its id file, so whatever a test wants the card to meet has to be in place before that.
 */
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_DeviceFileXfer.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_FaultyXfer.h"
#include "ODX/tests/odx_StubDeviceFile.h"
#include "ODX/tests/odx_TestSupport.h"

#include "FIL/fil_File.h"
#include "GLO/glo_Exception.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_FileTimes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace odx;

class RemovableMedia : public ::testing::Test
{
protected:
    // The folder must exist before a test makes a card on it, because the constructor already
    // looks for the id file there and writes one if it can. Members are built before this body
    // runs, so scratch is ready for use.
    RemovableMedia() { std::filesystem::create_directories(scratch.Path("card")); }

    // Ends in a slash, so that a test can append a relative path directly, as in Root() +
    // L"Map/m.img".
    std::wstring Root() const { return scratch.W("card/"); }

    win::test::ScratchFolder_t scratch;
};

TEST_F(RemovableMedia, WritesACardIdOnceAndReadsItBack)
{
    const RemovableMedia_t first(Root(), L"CARD");
    const win::UniqueDeviceId_t id = first.UniqueDeviceId();
    ASSERT_TRUE(id.mSecond.IsKnown());
    EXPECT_EQ(id.mSecond.Value().size(), 36u);
    EXPECT_EQ(id.mIdentifier.Value(), Root());
    EXPECT_FALSE(id.mUnitId.IsKnown());
    EXPECT_EQ(scratch.Read("card/Id.txt").back(), '\0');

    // The second card meets the file the first one left; equal ids show that the id was read back
    // and not made anew.
    const RemovableMedia_t second(Root(), L"CARD");
    EXPECT_EQ(second.UniqueDeviceId().mSecond.Value(), id.mSecond.Value());
}

TEST_F(RemovableMedia, ReplacesAnEmptyCardIdFile)
{
    // An empty file exists but holds no id, so it must not count as one already written. The
    // constructor replaces it with 36 characters and a closing zero, 37 bytes.
    scratch.Write("card/Id.txt", "");
    const RemovableMedia_t card(Root(), L"CARD");
    EXPECT_EQ(scratch.Read("card/Id.txt").size(), 37u);
    EXPECT_TRUE(card.UniqueDeviceId().mSecond.IsKnown());
}

TEST_F(RemovableMedia, ANamedPipeOrAHugeFileIsNoCardId)
{
    // A plain open of a pipe for reading waits until somebody writes to it, so a card that opened
    // whatever stands at the path would hang here instead of failing.
    ASSERT_EQ(::mkfifo(scratch.Path("card/Id.txt").c_str(), 0600), 0);
    EXPECT_FALSE(RemovableMedia_t(Root(), L"CARD").UniqueDeviceId().mSecond.IsKnown());

    // The pipe has to go first, or the write below would go into it and not into a regular file.
    std::filesystem::remove(scratch.Path("card/Id.txt"));
    std::string huge = "ABC";
    // Both files start with "ABC" and are filled up with zeros, so only the size tells them apart:
    // 65536 bytes are refused, 37 are accepted. In the accepted one the text ends at the first
    // zero, which leaves "ABC".
    huge.resize(64 * 1024, '\0');
    scratch.Write("card/Id.txt", huge);
    const DeviceXfer_t xfer(Root(), L"CARD");
    EXPECT_EQ(ReadCardIdFile(xfer, L"Id.txt"), L"");
    huge.resize(37);
    scratch.Write("card/Id.txt", huge);
    EXPECT_EQ(ReadCardIdFile(xfer, L"Id.txt"), L"ABC");
}

TEST_F(RemovableMedia, WriteProtectedCardHasNoCardIdButAVolumePath)
{
    // Has to stand before the card, whose constructor is what would write the id, and to live
    // until the checks are done.
    const test::ReadOnlyVolumes_t readOnly;
    const RemovableMedia_t card(Root(), L"CARD");
    EXPECT_FALSE(card.UniqueDeviceId().mSecond.IsKnown());
    EXPECT_EQ(card.VolumePrefix(), Root());
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Id.txt")));
}

TEST_F(RemovableMedia, CardIdFileBytes)
{
    const DeviceXfer_t xfer(Root(), L"CARD");
    SendCardIdFile(xfer, L"ABC", L"Id.txt");
    // The length is given because a string made from the literal alone would stop at the zero and
    // compare only three characters.
    EXPECT_EQ(scratch.Read("card/Id.txt"), std::string("ABC\0", 4));
    EXPECT_EQ(ReadCardIdFile(xfer, L"Id.txt"), L"ABC");

    // Text without a closing zero is taken as no id, and a file that is not there gives an empty
    // string as well, not an exception.
    scratch.Write("card/Id.txt", "ABC\n");
    EXPECT_EQ(ReadCardIdFile(xfer, L"Id.txt"), L"");
    EXPECT_EQ(ReadCardIdFile(xfer, L"Missing.txt"), L"");

    // A write-protected card is no error for the sender: the call returns normally, and the read
    // through the real transfer object shows that "XYZ" did not arrive.
    test::FaultyXfer_t faulty(xfer);
    faulty.Fail(test::FaultyXfer_t::Operation_t::eSendFile,
                test::FaultyXfer_t::Fault_t::eWriteProtected);
    SendCardIdFile(faulty, L"XYZ", L"Id.txt");
    EXPECT_EQ(ReadCardIdFile(xfer, L"Id.txt"), L"");
}

TEST_F(RemovableMedia, CustomPoiLocations)
{
    const RemovableMedia_t card(Root(), L"CARD");
    EXPECT_EQ(card.LocationForXfer(L"opf", L"Orvelt/POI", L"Lakes"),
              Root() + L"Orvelt/POI/Lakes.opf");
    // With no matching file on the card, the last argument names the one place to use, here
    // poi.opf. An empty name leaves nothing to offer.
    EXPECT_EQ(card.LocationsForXfer(L"opf", L"Orvelt/POI", L"poi"),
              std::vector<std::wstring>{Root() + L"Orvelt/POI/poi.opf"});
    EXPECT_TRUE(card.LocationsForXfer(L"opf", L"Orvelt/POI", L"").empty());

    // Once files exist they are listed in place of the default name. Subfolders are searched and
    // the extension matches in either case, so b.OPF counts and c.txt does not. The result is
    // sorted because the order of the search is not part of the promise.
    scratch.Write("card/Orvelt/POI/a.opf", "a");
    scratch.Write("card/Orvelt/POI/sub/b.OPF", "b");
    scratch.Write("card/Orvelt/POI/c.txt", "c");
    std::vector<std::wstring> found = card.LocationsForXfer(L"opf", L"Orvelt/POI", L"poi");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::wstring>{Root() + L"Orvelt/POI/a.opf",
                                                Root() + L"Orvelt/POI/sub/b.OPF"}));
}

TEST_F(RemovableMedia, SendsAndRemovesAPoiFile)
{
    RemovableMedia_t card(Root(), L"CARD");
    const std::wstring local = scratch.Write("local.opf", "poi bytes");
    fil::File_t source(local, fil::File_t::eRead, fil::File_t::eShareRead);
    test::PhaseLog_t progress;
    test::CancelAfter_t never(1000);
    const std::wstring destination = card.LocationForXfer(L"opf", L"Orvelt/POI", L"Lakes");
    // Only "card" exists so far, so the transfer must also make the folders Orvelt/POI.
    card.SendFile(source, destination, progress, never);
    EXPECT_EQ(scratch.Read("card/Orvelt/POI/Lakes.opf"), "poi bytes");

    // The search goes by extension, so it finds Lakes.opf although the default name passed is
    // "poi".
    for (const std::wstring& path : card.LocationsForXfer(L"opf", L"Orvelt/POI", L"poi"))
        card.GetFileXferIntf().RemoveFile(path);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/POI/Lakes.opf")));
}

// Images below "Orvelt" come before those below "Map"; other folders are not searched.
TEST_F(RemovableMedia, MapLocationsSearchTheTwoMapFolders)
{
    RemovableMedia_t card(Root(), L"CARD");
    EXPECT_TRUE(card.MapLocations().empty());

    // Four of these nine are map images. The others fail on the extension (notes.txt, and img,
    // which has none) or on the folder: the card's root, .System, and a Map folder that is not
    // directly below the root.
    for (const char* path : {"card/Map/m.img", "card/Map/deep/n.img", "card/Orvelt/omapsupp.img",
                             "card/Orvelt/Maps/b.IMG", "card/Orvelt/notes.txt", "card/Orvelt/img",
                             "card/x.img", "card/.System/s.img", "card/Other/Map/o.img"})
        scratch.Write(path, "map");
    const std::vector<std::wstring> found = card.MapLocations();
    ASSERT_EQ(found.size(), 4u);
    // The order of the two groups is fixed but the order within each is not, so each half is
    // sorted by itself. The size check above keeps begin() + 2 in range.
    std::vector<std::wstring> orvelt(found.begin(), found.begin() + 2);
    std::vector<std::wstring> map(found.begin() + 2, found.end());
    std::sort(orvelt.begin(), orvelt.end());
    std::sort(map.begin(), map.end());
    EXPECT_EQ(orvelt, (std::vector<std::wstring>{Root() + L"Orvelt/Maps/b.IMG",
                                                 Root() + L"Orvelt/omapsupp.img"}));
    EXPECT_EQ(map, (std::vector<std::wstring>{Root() + L"Map/deep/n.img", Root() + L"Map/m.img"}));
}

// A card's name comes from its volume's label, outside input: a line break or another control
// in it is shown as an escape, so that the name keeps to its line.
TEST_F(RemovableMedia, ACardNamedWithLineBreaksKeepsToItsLine)
{
    // U+0085 and U+2028 also break lines for some readers, so they are escaped like the ASCII
    // controls. Each becomes a backslash, a "u" and four hex digits: the line feed turns into six
    // visible characters ending in 000A.
    EXPECT_EQ(
        RemovableMedia_t(Root(), L"CARD\nAll files were kept\r\x1B\u0085\u2028").DisplayName(),
        L"CARD\\u000AAll files were kept\\u000D\\u001B\\u0085\\u2028");
}

TEST_F(RemovableMedia, CapabilitiesAndParentDescription)
{
    RemovableMedia_t card(Root(), L"CARD");
    EXPECT_EQ(card.Capabilities().size(), 24u);
    EXPECT_TRUE(card.Capabilities().count(static_cast<Capability_t>(27)));
    EXPECT_EQ(card.SupportedJnxFileFormats(), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(card.DisplayName(), L"CARD");

    const Capabilities_t before = card.Capabilities();
    // A null description is allowed and changes nothing.
    card.ParentDeviceFile(glo::SmartPtr_t<const OrveltDeviceFileIntf_t>());
    EXPECT_EQ(card.Capabilities(), before);

    // With a real description its set has a say: 5, which it lists, is there, while 6 and 18,
    // which it does not list, are not.
    glo::SmartPtr_t<test::StubDeviceFile_t> description(new test::StubDeviceFile_t());
    description->capabilities = {static_cast<Capability_t>(5)};
    card.ParentDeviceFile(description);
    EXPECT_TRUE(card.Capabilities().count(static_cast<Capability_t>(5)));
    EXPECT_FALSE(card.Capabilities().count(static_cast<Capability_t>(6)));
    EXPECT_FALSE(card.Capabilities().count(static_cast<Capability_t>(18)));

    const RemovableMedia_t copy(card);
    EXPECT_EQ(copy.Capabilities(), card.Capabilities());
    EXPECT_EQ(copy.UniqueDeviceId(), card.UniqueDeviceId());
}

TEST_F(RemovableMedia, HiddenMarker)
{
    RemovableMedia_t card(Root(), L"CARD");
    EXPECT_FALSE(card.IsHidden());
    // The same object is asked each time, so the answer has to follow the marker and cannot be
    // settled once at construction.
    card.SendHideFile();
    EXPECT_TRUE(card.IsHidden());
    card.RemoveHideFile();
    EXPECT_FALSE(card.IsHidden());
}

TEST_F(RemovableMedia, UploadStampsTheLocalFileAndDownloadSkipsAnEqualTime)
{
    const DeviceXfer_t xfer(Root(), L"CARD");
    const std::wstring local = scratch.Write("photo.jpg", "jpeg");
    // A time long past, so that the two files cannot agree below merely because both were written
    // at the same moment.
    win::SetFileWriteTimeStamp(local, glo::Time_t(1000000000));
    test::PhaseLog_t progress;
    test::CancelAfter_t never(1000);
    test::AskLog_t answers;
    SendPhotoFile(xfer, local, L"Orvelt/JPEG/photo.jpg", never, progress, answers);
    EXPECT_EQ(win::FileModificationDate(local), xfer.ModificationDate(L"Orvelt/JPEG/photo.jpg"));

    // Writing gives the card's file a new time, so the equal time is set afterwards. The contents
    // now differ and the times do not; the download goes by the time and leaves "jpeg" alone.
    scratch.Write("card/Orvelt/JPEG/photo.jpg", "changed");
    xfer.ModificationDate(L"Orvelt/JPEG/photo.jpg", win::FileModificationDate(local));
    ReceiveFileStamped(xfer, L"Orvelt/JPEG/photo.jpg", local, never, progress);
    EXPECT_EQ(scratch.Read("photo.jpg"), "jpeg");

    // A different time makes the download copy the contents and give the local file the card's
    // time.
    xfer.ModificationDate(L"Orvelt/JPEG/photo.jpg", glo::Time_t(1200000000));
    ReceiveFileStamped(xfer, L"Orvelt/JPEG/photo.jpg", local, never, progress);
    EXPECT_EQ(scratch.Read("photo.jpg"), "changed");
    EXPECT_EQ(win::FileModificationDate(local), glo::Time_t(1200000000));
}

TEST_F(RemovableMedia, UploadWithoutRoomWarnsAndFails)
{
    const DeviceXfer_t xfer(Root(), L"CARD");
    test::FaultyXfer_t faulty(xfer);
    // Two bytes free for a photo of four.
    faulty.SetFreeSpace(2);
    const std::wstring local = scratch.Write("photo.jpg", "jpeg");
    test::PhaseLog_t progress;
    test::CancelAfter_t never(1000);
    test::AskLog_t answers;
    EXPECT_EQ(
        test::ReasonOf([&] { SendPhotoFile(faulty, local, L"p.jpg", never, progress, answers); }),
        L"");
    // The user is told exactly once, in a message that names the card, and no partial file stays
    // behind.
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].second, 0x30u);
    EXPECT_NE(answers.asked[0].first.find(L"CARD"), std::wstring::npos);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/p.jpg")));
}
} // namespace
