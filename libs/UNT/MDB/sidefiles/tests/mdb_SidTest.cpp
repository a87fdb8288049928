/*
 * Runs the SID work area functions against files built in memory and served through the host's
 * hook table. A test puts bytes under a handle in SidTestFiles, opens that handle into mWa and
 * compares the fields and texts read with the spec behind the bytes. The fixture saves the hooks,
 * swaps in its own open and close, and puts the saved table back afterwards. A count of open files
 * at the end makes a leaked file fail the test that leaked it.
 */
#include "UNT/MDB/sidefiles/mdb_Sid.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_Sid.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace
{
// The SID files the fake host knows, by handle.
std::map<MDB_sid_hndl_type, mdbw::Bytes_t>& SidTestFiles()
{
    static std::map<MDB_sid_hndl_type, mdbw::Bytes_t> files;
    return files;
}

// Hooks are plain functions with no pointer to the fixture, so the bytes are found through the
// shared map. An unknown handle fails before *file is written.
int SidTestOpen(MDB_sid_hndl_type sid, MDB_file_hndl_type* file)
{
    auto it = SidTestFiles().find(sid);
    if (it == SidTestFiles().end())
        return MDB_STATUS_FAILURE;
    *file =
        mdbw::OpenMemoryFile(it->second.data(), static_cast<std::uint32_t>(it->second.size()), 64);
    return MDB_STATUS_SUCCESS;
}

int SidTestClose(MDB_sid_hndl_type*, MDB_sid_wa_type* work_area)
{
    mdb_fclose(&work_area->sid_file);
    return MDB_STATUS_SUCCESS;
}

class SidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = MDB_get_host_hooks();
        // Starting from a copy keeps the host's other slots, since only the two SID slots are
        // replaced.
        MDB_host_hooks_type hooks = mSaved;
        hooks.sid_open = SidTestOpen;
        hooks.sid_close = SidTestClose;
        MDB_set_host_hooks(&hooks);
        SidTestFiles().clear();
        MDB_sid_init_wa(&mWa);
    }
    void TearDown() override
    {
        // The close has to come before the count, and the hooks go back last so that the fixture's
        // sid_close is still in place for it.
        if (mWa.sid_file)
            MDB_sid_close_wa(&mWa);
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
        MDB_set_host_hooks(&mSaved);
    }

    int Open(const mdbw::Bytes_t& bytes)
    {
        SidTestFiles()[7] = bytes;
        return MDB_sid_open_wa(7, &mWa);
    }

    // The text as a string, or "<null>" when none came back.
    static std::string SidTestText(int (*get)(MDB_sid_wa_type*, char**), MDB_sid_wa_type* wa,
                                   int* status)
    {
        // A non-null start value means that a getter must itself store null to be reported as
        // "<null>"; a pointer left untouched would not pass for one.
        char* text = reinterpret_cast<char*>(1);
        *status = get(wa, &text);
        std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
        return text ? std::string(text) : std::string("<null>");
    }

    MDB_sid_wa_type mWa;
    // The engine's hook table before the fixture's own slots.
    MDB_host_hooks_type mSaved{};
};

TEST_F(SidTest, OpensAndReadsTheHeaderAndItsTexts)
{
    mdbw::SidSpec_t spec;
    spec.packed_length = 40; // read as 28
    spec.content_byte1 = 5;
    spec.content_byte2 = 6;
    spec.content_version = 2;
    ASSERT_EQ(Open(mdbw::SidFile(spec)), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.sid_hndl, 7u);
    EXPECT_EQ(mWa.content_type, 1);
    EXPECT_EQ(mWa.content_byte1, 5);
    EXPECT_EQ(mWa.content_byte2, 6);
    EXPECT_EQ(mWa.content_version, 2);
    EXPECT_EQ(mWa.content_header_offset, mdbw::SidFilePlaces(spec).content);

    int status = -1;
    EXPECT_EQ(SidTestText(MDB_sid_get_file_description_str, &mWa, &status), "Addresses");
    EXPECT_EQ(status, MDB_STATUS_SUCCESS);
    EXPECT_EQ(SidTestText(MDB_sid_get_part_number_str, &mWa, &status), "006-D1234-00");
    EXPECT_EQ(SidTestText(MDB_sid_get_copyright_str, &mWa, &status), "(c) Orvelt");

    EXPECT_EQ(MDB_sid_close_wa(&mWa), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.sid_file, nullptr);
    EXPECT_EQ(mWa.sid_hndl, 0u);
}

TEST_F(SidTest, AShortPackedHeaderLeavesLaterFieldsZero)
{
    mdbw::SidSpec_t spec;
    spec.packed_length = 12;
    spec.description = "";
    ASSERT_EQ(Open(mdbw::SidFile(spec)), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.content_type, 1);
    EXPECT_EQ(mWa.file_description_offset, mdbw::SidFilePlaces(spec).description);
    EXPECT_EQ(mWa.content_version, 0);
    EXPECT_EQ(mWa.copyright_offset, 0u);
    EXPECT_EQ(mWa.content_header_offset, 0u);
    int status = -1;
    // An empty text is a success with an empty string, not a null pointer.
    EXPECT_EQ(SidTestText(MDB_sid_get_file_description_str, &mWa, &status), "");
    EXPECT_EQ(status, MDB_STATUS_SUCCESS);
}

TEST_F(SidTest, TextLengthsOutsideTheFileAreRefusedWithoutAllocating)
{
    const mdbw::SidSpec_t spec;
    const mdbw::Bytes_t good = mdbw::SidFile(spec);
    const std::uint32_t at = mdbw::SidFilePlaces(spec).copyright;
    const auto size = static_cast<std::uint32_t>(good.size());
    // The text starts 4 bytes after its length word, so size - at - 4 bytes are left: with size
    // 200 and at 100 that is 96, and 97 must be refused. The value 0xFFFFFFFF would wrap round in
    // a 32-bit sum with the offset.
    for (std::uint32_t length : {0xFFFFFFFFu, size + 1, size - at - 4 + 1, 0x7FFFFFF0u})
    {
        mdbw::Bytes_t bytes = good;
        for (unsigned i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(length >> (8 * i));
        ASSERT_EQ(Open(bytes), MDB_STATUS_SUCCESS);
        int status = -1;
        EXPECT_EQ(SidTestText(MDB_sid_get_copyright_str, &mWa, &status), "<null>") << length;
        EXPECT_EQ(status, MDB_STATUS_FAILURE) << length;
        MDB_sid_close_wa(&mWa);
    }
    // A text offset past the end of the file.
    mdbw::Bytes_t bytes = good;
    bytes[14 + 13] = 0xF0;
    ASSERT_EQ(Open(bytes), MDB_STATUS_SUCCESS);
    int status = -1;
    EXPECT_EQ(SidTestText(MDB_sid_get_copyright_str, &mWa, &status), "<null>");
    EXPECT_EQ(status, MDB_STATUS_FAILURE);
}

TEST_F(SidTest, AFailedOpenLeavesNoFileOpen)
{
    mdbw::Bytes_t bytes = mdbw::SidFile({});
    bytes[9] = 'X';
    EXPECT_EQ(Open(bytes), MDB_STATUS_FAILURE);
    // The failed open has to undo its own work, because the fixture closes only a work area that
    // still holds a file.
    EXPECT_EQ(mWa.sid_file, nullptr);
    EXPECT_EQ(mWa.sid_hndl, 0u);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);

    // Too short for the packed header's length word.
    EXPECT_EQ(Open(mdbw::Bytes_t(bytes.begin(), bytes.begin() + 12)), MDB_STATUS_FAILURE);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);

    // A handle the host does not know, and the default hooks that know none.
    EXPECT_EQ(MDB_sid_open_wa(8, &mWa), MDB_STATUS_FAILURE);
    MDB_set_host_hooks(nullptr);
    // The bytes are registered again so that handle 7 can fail only for want of the fixture's open
    // hook.
    SidTestFiles()[7] = mdbw::SidFile({});
    EXPECT_EQ(MDB_sid_open_wa(7, &mWa), MDB_STATUS_FAILURE);
    EXPECT_EQ(mWa.sid_file, nullptr);
    EXPECT_EQ(MDB_sid_hndls_equal(7, 7), 0);
}
} // namespace
