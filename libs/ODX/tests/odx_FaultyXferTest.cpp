/*
 * Sets two faults and a free-space figure over a real folder, then checks both the faulty wrapper
 * and the plain interface beneath it.
 */
#include "ODX/tests/odx_FaultyXfer.h"

#include "FIL/fil_File.h"
#include "ODX/tests/odx_TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace odx;
using namespace odx::test;

TEST(FaultyXfer, FailsTheChosenOperationsAndPassesTheOthersThrough)
{
    win::test::ScratchFolder_t scratch;
    std::filesystem::create_directories(scratch.Path("card"));
    const DeviceXfer_t card(scratch.W("card/"), L"CARD");
    FaultyXfer_t faulty(card);
    faulty.Fail(FaultyXfer_t::Operation_t::eSendFile, FaultyXfer_t::Fault_t::eWriteProtected);
    faulty.Fail(FaultyXfer_t::Operation_t::eRemoveFile, FaultyXfer_t::Fault_t::eFileError);
    faulty.SetFreeSpace(1000);

    fil::File_t source(scratch.Write("a.opf", "poi"), fil::File_t::eRead, fil::File_t::eShareRead);
    PhaseLog_t progress;
    thr::CancelRequestedFunctor_t never(nullptr);
    // The text must hold the absolute path and the display name, though the call was given a
    // relative path.
    const std::wstring reason =
        ReasonOf([&] { faulty.SendFile(source, L"Orvelt/POI/a.opf", progress, never); });
    EXPECT_NE(reason.find(scratch.W("card/Orvelt/POI/a.opf")), std::wstring::npos);
    EXPECT_NE(reason.find(L"CARD is not write-protected"), std::wstring::npos);
    // Asked of the inner interface, to show that nothing was sent.
    EXPECT_FALSE(card.FileExists(L"Orvelt/POI/a.opf"));
    // No file x exists, so the exception comes from the fault and not from a failed removal.
    EXPECT_THROW(faulty.RemoveFile(L"x"), CommunicationsError_t);
    EXPECT_EQ(faulty.FreeSpace(), 1000U);
    EXPECT_EQ(faulty.FreeSpace(L"x"), 1000U);

    // No fault was set for this operation, so it reaches the card.
    faulty.CreateDirectory(L"Orvelt/POI/a.opf");
    EXPECT_TRUE(card.IsDirectory(L"Orvelt/POI"));
}
} // namespace
