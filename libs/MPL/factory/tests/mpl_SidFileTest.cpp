// The point-addressing side files of a family as the engine's side-file hooks see them.
#include "MPL/factory/mpl_SidFile.h"

#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/host/mpl_HostFiles.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/sidefiles/mdb_Sid.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A side file of the content type; a wrong signature when bad.
std::string SidTestFile(std::uint16_t contentType, bool bad = false)
{
    // Both signatures are ten characters long, so a bad file has the same 16 bytes as a good one
    // except for the last signature letter.
    std::string bytes = bad ? "ORVELT SIX" : "ORVELT SID";
    // The explicit length keeps the three zero bytes; from the literal alone the string would end
    // after the 0x02.
    bytes += std::string("\x02\x00\x00\x00", 4);
    // Low byte first, so content type 3 is stored as 03 00.
    bytes += static_cast<char>(contentType & 0xFF);
    bytes += static_cast<char>(contentType >> 8);
    return bytes;
}
} // namespace

TEST(SidFileTest, IterationOpeningAndClosingThroughTheHooks)
{
    mpl::InstallHostFileHooks();
    mpl::RegisterStandardStrategies();
    const tst::ScratchFolder_t folder;
    // Product files open only inside an installed product's folders.
    mplt::AddBundleProduct(0x00C40001, mpl::gcBundleFileSystem, folder.W(), L"");
    tdb::Family_t family;
    family.mFileSystemType = mpl::gcBundleFileSystem;
    const char* names[] = {"a.sid", "b.sid", "c.sid", "d.sid"};
    const std::string bytes[] = {SidTestFile(3), SidTestFile(5), SidTestFile(3),
                                 SidTestFile(3, true)};
    for (int i = 0; i < 4; ++i)
    {
        folder.Write(names[i], bytes[i]);
        family.mPointAddressFiles.push_back(folder.W(names[i]));
    }
    // Listed but never written to the folder, so the list has five names and only four files
    // behind them.
    family.mPointAddressFiles.push_back(folder.W("missing.sid"));

    mpl::MapFactory_t factory = mpl::MapFactory();
    // The MDB calls below take no manager argument, yet they are expected to work on the list
    // loaded here.
    mpl::SidFileManager_t& files = mpl::MapFactoryImpl(factory).SidFiles();
    files.LoadFileList(family);
    // The missing file is not counted, while the one with the wrong signature is and keeps index
    // 3.
    EXPECT_EQ(4u, files.Count());

    MDB_sid_hndl_type sid = 0;
    MDB_sid_init_hndl(&sid);
    // Handles are list indexes: type 3 matches 0 and 2, and b.sid at 1 is passed over because its
    // type is 5.
    ASSERT_EQ(0, MDB_sid_iterate_first(3, &sid));
    EXPECT_EQ(0u, sid);
    ASSERT_EQ(0, MDB_sid_iterate_next(3, &sid));
    EXPECT_EQ(2u, sid);
    // The bad header at index 3 is never returned.
    EXPECT_EQ(3, MDB_sid_iterate_next(3, &sid));
    // A search that finds nothing more leaves the handle at its last value.
    EXPECT_EQ(2u, sid);
    EXPECT_EQ(3, MDB_sid_iterate_first(4, &sid));
    EXPECT_EQ(1, MDB_sid_hndls_equal(2, 2));
    EXPECT_EQ(0, MDB_sid_hndls_equal(2, 3));

    MDB_sid_wa_type first;
    MDB_sid_wa_type second;
    MDB_sid_init_wa(&first);
    MDB_sid_init_wa(&second);
    ASSERT_EQ(0, MDB_sid_open_wa(2, &first));
    EXPECT_EQ(3u, first.content_type);
    ASSERT_EQ(0, MDB_sid_open_wa(2, &second));
    // Two work areas open on one handle count as a single file handed out, and closing the first
    // already brings the count to 0.
    EXPECT_EQ(1u, files.HandedOut());
    MDB_sid_close_wa(&first);
    EXPECT_EQ(0u, files.HandedOut());
    EXPECT_EQ(4u, files.Count());
    MDB_sid_close_wa(&second);

    MDB_file_hndl_type file = nullptr;
    // Index 4 is one past the end and index 3 has the bad header; both fail with 1 and leave the
    // file handle null.
    EXPECT_EQ(1, mdb_sid_open(4, &file));
    EXPECT_EQ(1, mdb_sid_open(3, &file));
    EXPECT_EQ(nullptr, file);
}
