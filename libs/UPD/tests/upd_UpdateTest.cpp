/*
 * Checks what an update object keeps of a server's answer for a PC: which file is chosen, which
 * version and size are reported, which part numbers are refused, and what is written back. The
 * answers are built as XML text and read through the real schema table, so the tests cover reading
 * as well as choosing. Whether the program counts as a release build is a setting shared by the
 * whole process, which the first test switches and puts back.
 */
#include "UPD/upd_Update.h"
#include "UPD/upd_Exception.h"

#include "UPD/tests/upd_TestSupport.h"

#include "WIN/win_DiskSpace.h"

#include <gtest/gtest.h>

namespace
{
using upd::test::PcUpdate;

// Wraps the updates into a full answer document, reads it and copies out the first response. An
// answer without one makes at() throw, so the test fails instead of reading past the end.
updpc2::Response_t Response(const std::string& updates,
                            const std::string& partNumber = "ABC-12345-00")
{
    static const xml::Namespaces_t table =
        updpc2::Namespaces(win::ResourceId_t(L"PcSoftwareUpdatev2.xsd"));
    return upd::test::Read<updpc2::Responses_t>(
               upd::test::PcAnswer(upd::test::PcResponse(partNumber, updates)), table)
        .Response.at(0);
}

// The versions of the files kept, "a.b.c.d" each.
std::vector<std::wstring> Kept(const upd::Update_t& update)
{
    std::vector<std::wstring> versions;
    for (const upd::UpdateFile_t& file : update.Updates().Files())
        versions.push_back(file.Version().Str());
    return versions;
}

using Versions = std::vector<std::wstring>;

// The application is 2.5.0.0.
TEST(Update, TheNewestFileTheBuildMayInstallIsKept)
{
    const struct
    {
        bool mRelease;
        std::string mUpdates;
        Versions mKept;
    } cases[] = {
        {true, PcUpdate(3, 0, 0, 0, "Beta", 1), {}},
        {false, PcUpdate(3, 0, 0, 0, "Beta", 1) + PcUpdate(2, 9, 0, 0, "Release", 1), {L"3.0.0.0"}},
        {false, PcUpdate(4, 0, 0, 0, "Alpha", 1) + PcUpdate(4, 0, 0, 0, "Internal", 1), {}},
        {true, PcUpdate(2, 5, 0, 0, "Release", 1), {}},
        {true, PcUpdate(2, 5, 0, 1, "Release", 1), {L"2.5.0.1"}},
        {true, PcUpdate(2, 4, 9, 9, "Release", 1), {}},
        {true,
         PcUpdate(2, 9, 9, 9, "Release", 1) + PcUpdate(2, 10, 0, 0, "Release", 1),
         {L"2.10.0.0"}},
        {true,
         PcUpdate(3, 1, 0, 0, "Release", 10) + PcUpdate(3, 2, 0, 0, "Release", 20) +
             PcUpdate(3, 0, 5, 0, "Release", 30),
         {L"3.2.0.0"}},
    };
    for (const auto& c : cases)
    {
        upd::test::ReleaseBuild(c.mRelease);
        EXPECT_EQ(Kept(upd::Update_t(Response(c.mUpdates))), c.mKept) << c.mUpdates;
    }
    // Puts the setting back for the tests that follow in the same process.
    upd::test::ReleaseBuild(false);
}

TEST(Update, TheVersionIsTheFirstUpdatesEvenWhenItsFileIsNotKept)
{
    const upd::Update_t update(Response(PcUpdate(9, 0, 0, 0, "Alpha", 5) +
                                        PcUpdate(3, 1, 0, 0, "Release", 20) +
                                        PcUpdate(3, 2, 0, 0, "Release", 30)),
                               L"ABC-12345-00");
    // Comes from the first update in the answer, although an Alpha file is not kept.
    EXPECT_EQ(update.Version().Str(), L"9.0.0.0");
    EXPECT_EQ(Kept(update), Versions{L"3.2.0.0"});
    // Counts the kept file only: 30, not 5 + 20 + 30 = 55.
    EXPECT_EQ(update.ProductUpdatesSize(), 30U);
    EXPECT_EQ(update.ProductName(), L"Kelvane");
    EXPECT_EQ(update.PartNumber(), L"ABC-12345-00");

    // An answer without updates is valid and gives version zero and no files.
    const upd::Update_t empty(Response(""));
    EXPECT_EQ(empty.Version().Str(), L"0.0.0.0");
    EXPECT_TRUE(empty.Updates().Files().empty());
    EXPECT_EQ(empty.ProductUpdatesSize(), 0U);
}

TEST(Update, ResponsesForAnotherPartNumberAreRefused)
{
    // The two numbers differ only in the case of the last letter, so the comparison respects case.
    EXPECT_THROW(upd::Update_t(Response("", "ABC-12345-0A"), L"ABC-12345-0a"),
                 upd::InvalidResponse_t);
    try
    {
        // Without a second argument the part number is still checked, and the exception names the
        // one found in the answer.
        upd::Update_t update(Response("", "XYZ-12345-00"));
        FAIL();
    }
    catch (const upd::InvalidResponse_t& e)
    {
        EXPECT_EQ(e.PartNumber(), L"XYZ-12345-00");
    }
}

TEST(Update, SetAppendsAndAddsTheSizes)
{
    upd::UpdateFilesList_t list(Response(PcUpdate(3, 0, 0, 0, "Release", 100)).Update);
    list.Set(Response(PcUpdate(4, 0, 0, 0, "Release", 4'294'967'000U)).Update);
    list.Set(Response(PcUpdate(1, 0, 0, 0, "Release", 7)).Update);
    ASSERT_EQ(list.Files().size(), 2U);
    EXPECT_EQ(list.Files()[1].Version().Str(), L"4.0.0.0");
    EXPECT_EQ(list.TotalSize(), 4'294'967'100U);
}

TEST(Update, SizesAreShownInBytesWithoutWrapping)
{
    // Sizes arrive in units of 1024 bytes, so 5 gives 5120. 4,194,304 gives exactly 2 to the power
    // of 32, which would become 0 in 32 bits.
    const struct
    {
        unsigned mKiloBytes;
        std::uint64_t mBytes;
    } cases[] = {{0, 0}, {5, 5120}, {4'194'304, 4'294'967'296ULL}};
    for (const auto& c : cases)
    {
        const upd::Update_t update(Response(PcUpdate(3, 0, 0, 0, "Release", c.mKiloBytes)));
        EXPECT_EQ(update.ProductUpdatesSizeString(), win::FileSizeString(c.mBytes));
    }
}

TEST(Update, FilesAndAnswersAreWrittenBackAsTheyWereRead)
{
    const updpc2::Response_t response = Response(PcUpdate(3, 1, 2, 3, "Release", 77, "details"));
    const upd::UpdateFile_t file(response.Update[0]);
    EXPECT_EQ(file.AdditionalInfo().Value(), L"details");
    EXPECT_EQ(file.ChangeDescriptionFile(), L"http://h/c.html");
    EXPECT_EQ(file.Location(), L"http://h/3.1.zip");
    EXPECT_EQ(file.Size(), 77U);
    EXPECT_EQ(file.BuildType(), L"Release");

    // Writing the update has to yield a complete answer document, since it is read back below with
    // the same reader as a server's answer.
    const upd::Update_t update(response);
    const std::string written = upd::test::Write(update);
    EXPECT_NE(written.find("schemaLocation"), std::string::npos);
    static const xml::Namespaces_t table =
        updpc2::Namespaces(win::ResourceId_t(L"PcSoftwareUpdatev2.xsd"));
    const auto read = upd::test::Read<updpc2::Responses_t>(written, table);
    // Asserted, not just expected, because the lines after it index into these lists.
    ASSERT_EQ(read.Response.size(), 1U);
    ASSERT_EQ(read.Response[0].Update.size(), 1U);
    // A document read keeps no schema location.
    EXPECT_EQ(upd::test::Write(read), upd::test::Write(updpc2::Responses_t({response}, {}, {})));
}
} // namespace
