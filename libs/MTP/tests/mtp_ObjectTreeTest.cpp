/*
 * Tests of the object tree and its transfers, run against a scripted device instead of real USB.
 * Requests go from the transaction manager through the fake pipe to the responder, which records
 * the commands and holds the device's objects. A test fills the responder, scans it into a file
 * system map keyed by PathToKey, then reads, sends or removes and compares three things: the
 * commands sent, the objects left on the device and the entries in the map. The scan must come
 * before transfers and removals, since these look paths up in the map it fills. The storage's path
 * lies in a scratch folder, which receives local copies.
 */
#include "MTP/mtp_ObjectTree.h"
#include "MTP/mtp_Exception.h"
#include "MTP/tests/mtp_FakeMtpResponder.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace mtp;
using namespace mtp::test;

constexpr std::uint32_t gcStorage = 0x10001;

// The bytes of the string without a terminating zero, so sizes on the device equal the text's
// length: Text("new poi") is 7 bytes.
Bytes_t Text(const std::string& text)
{
    return Bytes_t(text.begin(), text.end());
}

// Keys are lower case with single forward slashes and none at the end. Map lookups in the other
// tests depend on this, as they spell the same object in differing case and with an extra slash.
TEST(PathToKey, IgnoresCaseDoubledAndTrailingSeparators)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/Mirror/Internal Storage//Orvelt/", L"/mirror/internal storage/orvelt"},
        {L"/mirror/internal storage/orvelt", L"/mirror/internal storage/orvelt"},
        {L"/a\\B\\c\\", L"/a/b/c"},
        {L"", L""},
    };
    for (const auto& [path, key] : cases)
        EXPECT_EQ(PathToKey(path), key) << path;
}

// Holds one device, its connection and the map for a single test. gtest builds a new fixture per
// test, so recorded commands and handles start afresh.
class ObjectTree : public ::testing::Test
{
protected:
    void SetUp() override { manager.Initialize(pipe); }

    // Registers the storage with the responder and builds by hand the object that stands for it,
    // under the same id. Call it before scanning, and once per test. The type decides how far a
    // scan goes: fixed RAM walks to the description file, removable RAM stops at the root.
    Object_t Storage(std::uint16_t type)
    {
        responder.AddStorage(gcStorage, type, L"Internal Storage");
        Object_t storage;
        storage.keyText = HandleText(gcStorage);
        storage.name = L"Internal Storage";
        storage.parentText = L"DEVICE";
        // Puts the storage's path below the scratch folder, so a file the scan copies lands there
        // and goes away with the test.
        storage.parentPath = win::WidePath(mirror.Path());
        storage.isStorage = true;
        storage.storageType = type;
        return storage;
    }
    std::wstring Mirror(const std::wstring& relative) const
    {
        return win::WidePath(mirror.Path()) + L"/Internal Storage/" + relative;
    }
    // The parent handles of the listings sent with the operation.
    std::vector<std::uint32_t> Listed(std::uint16_t operation, std::size_t parameter) const
    {
        // Takes one parameter of the matching commands, in the order sent. Its position depends on
        // the operation: the parent is parameter 2 of GetObjectHandles, but 1 of the vendor
        // listing and of SendObjectInfo. The commands add up over the whole test, so a later check
        // also sees the handles of earlier scans.
        std::vector<std::uint32_t> parents;
        for (const auto& command : responder.Commands())
            if (command.code == operation)
                parents.push_back(command.parameters[parameter]);
        return parents;
    }
    // A device whose root holds Orvelt (the description file and POI), Music with a song, and
    // a private folder that only the vendor listing shows.
    void MakerTree()
    {
        // Parent 0 places an object at the root. The handles are kept in the fixture so that tests
        // can compare them with the parents that were listed.
        orvelt = responder.Add(gcStorage, 0, L"Orvelt", true);
        responder.Add(gcStorage, orvelt, L"OrveltDevice.xml", false, Text("<Device/>"));
        responder.Add(gcStorage, orvelt, L"POI", true);
        music = responder.Add(gcStorage, 0, L"Music", true);
        responder.Add(gcStorage, music, L"song.mp3", false, Text("la"));
        hidden = responder.Add(gcStorage, 0, L"Private", true, {}, true);
        responder.Add(gcStorage, hidden, L"secret.bin", false, Text("s"));
    }

    std::shared_ptr<FakeUsbPipe_t> pipe = std::make_shared<FakeUsbPipe_t>();
    // Bound to the pipe by reference, so it must stay declared after it: members are built in
    // order of declaration and destroyed in reverse.
    FakeMtpResponder_t responder{*pipe};
    TransactionManager_t manager;
    tst::ScratchFolder_t mirror;
    FileSystem_t fileSystem;
    TransferProgress_t progress{1 << 20};
    std::uint32_t orvelt = 0;
    std::uint32_t music = 0;
    std::uint32_t hidden = 0;
};

TEST_F(ObjectTree, ScanningTheInternalStorageWalksToTheDescriptionAndCopiesIt)
{
    MakerTree();
    const Object_t storage = Storage(gcMtpStorageTypeFixedRam);
    EXPECT_TRUE(ScanFileSystem(manager, storage, fileSystem));

    // The root is asked for as 0xFFFFFFFF, then Orvelt is opened to reach the description. Music
    // is not opened, which is why its folder is in the map but its song is not.
    EXPECT_EQ(Listed(gcMtpOpGetObjectHandles, 2), (std::vector<std::uint32_t>{0xFFFFFFFF, orvelt}));
    EXPECT_EQ(Listed(gcMtpOpOrveltGetObjectHandles, 1), (std::vector<std::uint32_t>{0xFFFFFFFF}));
    const std::wstring root = storage.FileSystemKey();
    EXPECT_TRUE(fileSystem.contains(root + L"/orvelt/poi"));
    EXPECT_TRUE(fileSystem.contains(root + L"/music"));
    EXPECT_FALSE(fileSystem.contains(root + L"/music/song.mp3"));
    ASSERT_TRUE(fileSystem.contains(root + L"/private"));
    EXPECT_TRUE(fileSystem.at(root + L"/private").vendorListed);
    EXPECT_FALSE(fileSystem.at(root + L"/orvelt").vendorListed);
    // Written under the device's spelling.
    EXPECT_EQ(mirror.Read("Internal Storage/Orvelt/OrveltDevice.xml"), "<Device/>");

    // A vendor-listed folder's children come from the vendor listing.
    EXPECT_TRUE(
        ScanFileSystemAt(manager, storage, storage.Path() + L"/PRIVATE/secret.bin", fileSystem));
    // The first handle is from the scan above, the second from this walk. PRIVATE matches Private
    // because path components are compared by key.
    EXPECT_EQ(Listed(gcMtpOpOrveltGetObjectHandles, 1),
              (std::vector<std::uint32_t>{0xFFFFFFFF, hidden}));
    EXPECT_FALSE(
        ScanFileSystemAt(manager, storage, storage.Path() + L"/Music/none.mp3", fileSystem));
    // "/Internal" is a leading part of the text "/Internal Storage" but another path. Matching
    // must respect component boundaries, or this would count as inside the storage.
    EXPECT_FALSE(ScanFileSystemAt(manager, storage, win::WidePath(mirror.Path()) + L"/Internal",
                                  fileSystem));
    // Three listings in all: root, Orvelt, and Music while looking for none.mp3. The path outside
    // the storage caused none.
    EXPECT_EQ(Listed(gcMtpOpGetObjectHandles, 2).size(), 3U);
}

// With a removable storage the same tree gets neither the vendor listing nor the walk to the
// description, so nothing is copied either.
TEST_F(ObjectTree, ACardStorageListsOnlyItsRoot)
{
    MakerTree();
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    EXPECT_TRUE(ScanFileSystem(manager, storage, fileSystem));
    EXPECT_EQ(Listed(gcMtpOpGetObjectHandles, 2), (std::vector<std::uint32_t>{0xFFFFFFFF}));
    EXPECT_EQ(responder.Count(gcMtpOpOrveltGetObjectHandles), 0U);
    // The storage itself, Orvelt and Music. Private is absent because the ordinary listing does
    // not show it.
    EXPECT_EQ(fileSystem.size(), 3U);
    EXPECT_FALSE(std::filesystem::exists(mirror.Path("Internal Storage")));
}

// Names come from the device and become parts of local paths. "..", or a name with a separator,
// would lead out of the folder it is listed in, so such objects get no entry.
TEST_F(ObjectTree, NamesThatCannotBePathComponentsNeverReachTheMirror)
{
    for (const wchar_t* name : {L"..", L".", L"a/b", L"a\\b", L"ok"})
        responder.Add(gcStorage, 0, name, true);
    // The explicit length of 5 keeps the zero and the x behind it; built from the literal alone,
    // the string would end at "nul" and be an ordinary name.
    responder.Add(gcStorage, 0, std::wstring(L"nul\0x", 5), false);
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    // The storage and "ok".
    ASSERT_EQ(fileSystem.size(), 2U);
    EXPECT_TRUE(fileSystem.contains(storage.FileSystemKey() + L"/ok"));
}

// MTP strings are UTF-16, where 0x1F600 takes two units, a surrogate pair. 0xD83D alone is the
// first half of such a pair and no character, so that object is left out.
TEST_F(ObjectTree, NamesBeyondTheBasicPlaneKeepTheirCharactersAndHalvesAreLeftOut)
{
    responder.Add(gcStorage, 0, L"Trip \x1F600.gpx", false, Text("t"));
    responder.Add(gcStorage, 0, std::wstring(L"half") + wchar_t(0xD83D), false);
    responder.Add(gcStorage, 0, L"after.gpx", false);
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    // The storage, the trip and after.gpx, which was added behind the broken name: one bad name
    // must not end the scan.
    EXPECT_EQ(fileSystem.size(), 3U);
    const std::wstring key = PathToKey(storage.Path() + L"/trip \x1F600.gpx");
    ASSERT_TRUE(fileSystem.contains(key));
    EXPECT_EQ(fileSystem.at(key).name, L"Trip \x1F600.gpx");
    EXPECT_TRUE(fileSystem.contains(PathToKey(storage.Path() + L"/after.gpx")));

    const std::wstring source = mirror.Write("local/a.gpx", "new");
    // The other direction: a name sent to the device must arrive with its pair intact.
    TransferToDevice(manager, fileSystem, storage, source, storage.Path() + L"/\x1F30D.gpx",
                     progress);
    EXPECT_NE(responder.Find(0, L"\x1F30D.gpx"), nullptr);
}

// A device may list a folder inside itself. Following such handles would never end, so a handle
// already on the way down is dropped.
TEST_F(ObjectTree, AFolderListingItselfOrAFolderAboveItIsLeftOut)
{
    const std::uint32_t loop = responder.Add(gcStorage, 0, L"Loop", true);
    const std::uint32_t inner = responder.Add(gcStorage, loop, L"Inner", true);
    const std::uint32_t x = responder.Add(gcStorage, inner, L"x.txt", false, Text("x"));
    // The first argument is the folder, the second the handle it lists in addition: Loop lists
    // itself, and Inner lists both Loop and itself.
    responder.ListAlso(loop, loop);
    responder.ListAlso(inner, loop);
    responder.ListAlso(inner, inner);
    // Handles that name no object: the root, and none.
    responder.ListAlso(0, 0xFFFFFFFF);
    responder.ListAlso(0, 0);
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    EXPECT_TRUE(
        ScanFileSystemAt(manager, storage, storage.Path() + L"/Loop/Inner/x.txt/", fileSystem));
    const std::wstring root = storage.FileSystemKey();
    std::vector<std::wstring> keys;
    for (const auto& [key, object] : fileSystem)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::wstring>{root, root + L"/loop", root + L"/loop/inner",
                                               root + L"/loop/inner/x.txt"}));
    // One request per real object. The repeated handles, 0 and 0xFFFFFFFF are dropped before their
    // info is asked for.
    EXPECT_EQ(Listed(gcMtpOpGetObjectInfo, 0), (std::vector<std::uint32_t>{loop, inner, x}));
}

// The path with a trailing slash has the storage's own key, which is in the map. Removal must
// therefore pass over it quietly, while a transfer onto it throws before anything is deleted or
// sent.
TEST_F(ObjectTree, TheStorageItselfIsNeverDeletedNorReplaced)
{
    responder.Add(gcStorage, 0, L"a.txt", false, Text("a"));
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    RemoveFromDevice(manager, fileSystem, storage.Path() + L"/");
    const std::wstring source = mirror.Write("local/a.txt", "new");
    EXPECT_THROW(TransferToDevice(manager, fileSystem, storage, source, storage.Path(), progress),
                 Exception_t);
    EXPECT_EQ(responder.Count(gcMtpOpDeleteObject), 0U);
    EXPECT_EQ(responder.Count(gcMtpOpSendObjectInfo), 0U);
    EXPECT_TRUE(fileSystem.contains(storage.FileSystemKey()));
    EXPECT_NE(responder.Find(0, L"a.txt"), nullptr);
}

// An object's size is a 32-bit field in the info sent ahead of it. 5 << 30 is 5368709120, above
// the largest value of 4294967295.
TEST_F(ObjectTree, AFileTooLargeForTheDeviceLeavesTheOldObject)
{
    const std::uint32_t old = responder.Add(gcStorage, 0, L"map.img", false, Text("old map"));
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    const std::wstring huge = mirror.Write("local/map.img", "");
    std::filesystem::resize_file(mirror.Path("local/map.img"), 5ULL << 30);
    const std::size_t commands = responder.Commands().size();
    EXPECT_THROW(TransferToDevice(manager, fileSystem, storage, huge, storage.Path() + L"/map.img",
                                  progress),
                 Exception_t);
    // No command at all went out. The size must be checked before the old object is deleted,
    // otherwise a refused transfer would cost the user the file already there.
    EXPECT_EQ(responder.Commands().size(), commands);
    EXPECT_EQ(responder.Objects().at(old).content, Text("old map"));
    EXPECT_TRUE(fileSystem.contains(PathToKey(storage.Path() + L"/map.img")));
}

TEST_F(ObjectTree, AContainerFillingItsLastPacketEndsWithAZeroLengthPacket)
{
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    // 12 header bytes and 500 make one full packet of 512.
    const std::wstring source = mirror.Write("local/a.bin", std::string(500, 'z'));
    TransferToDevice(manager, fileSystem, storage, source, storage.Path() + L"/a.bin", progress);
    EXPECT_EQ(responder.ZeroLengthPackets(), 1U);
    EXPECT_EQ(responder.Find(0, L"a.bin")->content, Bytes_t(500, 'z'));
}

// The entry may leave the map only after the device has deleted the object; dropped earlier, the
// map would deny an object that still exists.
TEST_F(ObjectTree, RemovingOnADeviceThatIsGoneThrowsAndKeepsTheEntry)
{
    responder.Add(gcStorage, 0, L"a.txt", false);
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    // Must follow the scan, which needs a working pipe to create the entry.
    pipe->Unplug();
    EXPECT_THROW(RemoveFromDevice(manager, fileSystem, storage.Path() + L"/a.txt"),
                 glo::CommunicationsError_t);
    EXPECT_TRUE(fileSystem.contains(PathToKey(storage.Path() + L"/a.txt")));
}

TEST_F(ObjectTree, SendingCreatesMissingFoldersAndReplacesAnOldObject)
{
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    const std::wstring source = mirror.Write("local/a.opf", "new poi");

    TransferToDevice(manager, fileSystem, storage, source, storage.Path() + L"/Orvelt/POI/a.opf",
                     progress);
    const std::uint32_t orveltHandle = responder.HandleOf(0, L"Orvelt");
    const std::uint32_t poi = responder.HandleOf(orveltHandle, L"POI");
    ASSERT_NE(poi, 0U);
    EXPECT_EQ(responder.Find(poi, L"a.opf")->content, Text("new poi"));
    // SendObjectInfo's parents: the root as 0, then each new folder.
    EXPECT_EQ(Listed(gcMtpOpSendObjectInfo, 1), (std::vector<std::uint32_t>{0, orveltHandle, poi}));
    // Progress counts the 7 bytes of "new poi"; the two folders created on the way add nothing.
    EXPECT_EQ(progress.Completed(), 7U);
    const std::wstring key = PathToKey(storage.Path() + L"/orvelt/poi/a.opf");
    ASSERT_TRUE(fileSystem.contains(key));
    EXPECT_EQ(fileSystem.at(key).keyText, HandleText(responder.HandleOf(poi, L"a.opf")));

    const std::uint32_t old = responder.HandleOf(poi, L"a.opf");
    // A.opf differs from the old name in case alone and has the same key, so it replaces that
    // object rather than standing beside it.
    TransferToDevice(manager, fileSystem, storage, source, storage.Path() + L"/Orvelt/POI/A.opf",
                     progress);
    EXPECT_FALSE(responder.Objects().contains(old));
    EXPECT_EQ(Listed(gcMtpOpDeleteObject, 0), (std::vector<std::uint32_t>{old}));
    // Three from the first transfer (Orvelt, POI, a.opf) and one from the replacement: the folders
    // are found in the map and not created again.
    EXPECT_EQ(responder.Count(gcMtpOpSendObjectInfo), 4U);

    TransferToDevice(manager, fileSystem, storage, source, storage.Path() + L"/top.opf", progress);
    EXPECT_EQ(Listed(gcMtpOpSendObjectInfo, 1).back(), 0U);
}

// Sending takes two steps, SendObjectInfo to announce the object and SendObject for its bytes.
// Wherever it breaks off, the caller gets an exception and the map stays as it was.
TEST_F(ObjectTree, ARefusedSendRaisesAnErrorAndLeavesNoObjectAndNoEntry)
{
    struct Case_t
    {
        const char* name;
        std::uint16_t refused; // 0: SendObjectInfo answers without the new handle
        // How many SendObject commands the device should see: without an accepted announcement and
        // a handle, the bytes must not be sent.
        std::size_t sendObjects;
    };
    const Case_t cases[] = {
        {"SendObject refused", gcMtpOpSendObject, 1},
        {"SendObjectInfo refused", gcMtpOpSendObjectInfo, 0},
        {"no handle", 0, 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new pipe, device and manager per case, so that a refusal set for one case does not
        // reach the next.
        auto devicePipe = std::make_shared<FakeUsbPipe_t>();
        FakeMtpResponder_t device(*devicePipe);
        device.AddStorage(gcStorage, gcMtpStorageTypeRemovableRam, L"Card");
        if (c.refused)
            device.Refuse(c.refused, gcMtpRespStoreFull);
        else
            device.OmitNewHandle();
        TransactionManager_t deviceManager;
        deviceManager.Initialize(devicePipe);
        Object_t storage;
        storage.keyText = HandleText(gcStorage);
        storage.name = L"Card";
        storage.parentPath = win::WidePath(mirror.Path());
        storage.isStorage = true;
        FileSystem_t files;
        ScanFileSystem(deviceManager, storage, files);
        const std::wstring source = mirror.Write("a.opf", "poi");

        EXPECT_THROW(TransferToDevice(deviceManager, files, storage, source,
                                      storage.Path() + L"/a.opf", progress),
                     Exception_t);
        // Just the storage's own entry from the scan.
        EXPECT_EQ(files.size(), 1U);
        EXPECT_EQ(device.Count(gcMtpOpSendObject), c.sendObjects);
        if (c.refused == gcMtpOpSendObject)
        {
            // The announcement had succeeded here, so the device already knew the object; it must
            // not stay behind without its content.
            EXPECT_TRUE(device.Objects().empty());
        }
    }
}

TEST_F(ObjectTree, ARefusedFolderFailsWithItsParentAndName)
{
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    ScanFileSystem(manager, storage, fileSystem);
    responder.Refuse(gcMtpOpSendObjectInfo, gcMtpRespAccessDenied);
    try
    {
        CreateFolder(manager, fileSystem, storage, storage.Path() + L"/Orvelt/");
        ADD_FAILURE();
    }
    catch (const Exception_t& e)
    {
        // The parent is the root, shown as 0, and the name has lost the trailing slash of the
        // path.
        EXPECT_EQ(e.Reason(), L"\n\nfailed to create folder\nparent id: 0\nname: Orvelt");
    }
    EXPECT_THROW(CreateFolder(manager, fileSystem, storage, L"/elsewhere/x"), Exception_t);
}

TEST_F(ObjectTree, ReadsSizesDatesAndRemovals)
{
    const Object_t storage = Storage(gcMtpStorageTypeRemovableRam);
    Bytes_t content(10000);
    // Byte i holds i modulo 256, so a read from offset 100 must begin with 100; a read from the
    // start would begin with 0.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i);
    const std::uint32_t handle = responder.Add(gcStorage, 0, L"map.img", false, content);
    const std::wstring file = HandleText(handle);
    ScanFileSystem(manager, storage, fileSystem);

    responder.Overfill(100);
    // 64 spare bytes behind the 4096 asked for, filled with 0xEE. The first of them must be
    // unchanged even when the device sends more than was requested.
    std::vector<std::uint8_t> buffer(4096 + 64, 0xEE);
    EXPECT_EQ(ReadPartialObject(manager, file, 100, 4096, buffer.data()), 4096U);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 4096, content.begin() + 100));
    EXPECT_EQ(buffer[4096], 0xEE);
    // For a handle the device does not know, reads, sizes and dates report 0 or false, whereas
    // copying the whole object throws.
    EXPECT_EQ(ReadPartialObject(manager, L"999", 0, 10, buffer.data()), 0U);

    EXPECT_EQ(ObjectSize(manager, file), 10000U);
    EXPECT_EQ(ObjectSize(manager, L"not a handle"), 0U);
    EXPECT_FALSE(ModificationDate(manager, file).IsKnown());
    const glo::Time_t when(2024, 5, 6, 7, 8, 9);
    EXPECT_TRUE(ModificationDate(manager, file, when));
    EXPECT_EQ(ModificationDate(manager, file).Value(), when);
    EXPECT_FALSE(CreationDate(manager, file).IsKnown());
    EXPECT_FALSE(ModificationDate(manager, L"999", when));

    TransferFromDevice(manager, file, mirror.W("copy.img"));
    EXPECT_EQ(mirror.Read("copy.img"), std::string(content.begin(), content.end()));
    EXPECT_THROW(TransferFromDevice(manager, L"999", mirror.W("none")), glo::CommunicationsError_t);
    // A transfer that ends early is no copy of the object, and leaves none.
    responder.CutTransfer(handle, 4000);
    EXPECT_THROW(TransferFromDevice(manager, file, mirror.W("cut.img")),
                 glo::CommunicationsError_t);
    EXPECT_FALSE(std::filesystem::exists(mirror.Path("cut.img")));

    // A path that has no entry in the map is passed over without a command or an error.
    RemoveFromDevice(manager, fileSystem, storage.Path() + L"/never/scanned.txt");
    EXPECT_EQ(responder.Count(gcMtpOpDeleteObject), 0U);
    // Found despite the capitals, then removed from both the device and the map.
    RemoveFromDevice(manager, fileSystem, storage.Path() + L"/MAP.IMG");
    EXPECT_TRUE(responder.Objects().empty());
    EXPECT_FALSE(fileSystem.contains(PathToKey(storage.Path() + L"/map.img")));
}
} // namespace
