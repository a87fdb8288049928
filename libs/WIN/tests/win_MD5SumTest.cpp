/*
 * Checks MD5 digests of files, streams and rotated text against fixed values, and how a file
 * digest reports progress and is cancelled. Blocks_t stands in for a progress display and keeps
 * the reported sizes, which shows how the file was divided into blocks.
 */
#include "WIN/win_MD5Sum.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "win_TestTree.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace
{
struct Blocks_t : win::BytesProcessedIntf_t
{
    // Holds the size of each block in the order reported, not a running total.
    std::vector<unsigned long long> sizes;
    void BytesProcessed(unsigned long long bytes) override { sizes.push_back(bytes); }
};

struct Digests_t
{
    std::string bytes;
    const wchar_t* digest;
    std::vector<unsigned long long> blocks;
};
} // namespace

TEST(MD5SumTest, FileStreamAndTextDigestsMatchKnownValues)
{
    // Five rounds of 256 make 1280 bytes with each byte value in them, so a reader that stopped at
    // a zero or changed line ends would give another digest.
    const std::string binary = []
    {
        std::string bytes;
        for (int round = 0; round < 5; ++round)
            for (int byte = 0; byte < 256; ++byte)
                bytes += static_cast<char>(byte);
        return bytes;
    }();
    // A report of 0 comes first, even for an empty file. 32768 bytes fill one block with no empty
    // report after it, and one byte more gives a second block of 1.
    const Digests_t cases[] = {
        {"", L"d41d8cd98f00b204e9800998ecf8427e", {0}},
        {"abc", L"900150983cd24fb0d6963f7d28e17f72", {0, 3}},
        {"The quick brown fox jumps over the lazy dog",
         L"9e107d9d372bb6826bd81d3542a419d6",
         {0, 43}},
        {binary, L"82829f1f3f2bb0f18b25f278e5bba8bd", {0, 1280}},
        {std::string(32768, 'a'), L"7515e2ca2f78be0c2437f3fb674412c6", {0, 32768}},
        {std::string(32769, 'a'), L"feb2ecf8fc6e613fcb8a54399334cf8a", {0, 32768, 1}},
    };
    const win::test::ScratchFolder_t scratch;
    for (const Digests_t& c : cases)
    {
        SCOPED_TRACE(c.bytes.size());
        const std::wstring path = scratch.Write("file.bin", c.bytes);
        Blocks_t progress;
        EXPECT_EQ(win::CreateMD5Sum(path, progress, thr::CancelRequestedFunctor_t(nullptr)),
                  c.digest);
        EXPECT_EQ(progress.sizes, c.blocks);
        EXPECT_EQ(win::CreateMD5Sum(path), c.digest);
        std::istringstream stream(c.bytes);
        EXPECT_EQ(win::CreateMD5Sum(stream), c.digest);
    }
}

TEST(MD5SumTest, CancelledDigestStopsAfterTheFirstBlock)
{
    const win::test::ScratchFolder_t scratch;
    const std::wstring path = scratch.Write("big.bin", std::string(3 * 32768, 'x'));
    thr::CancelRequestedFunctor_t cancel(nullptr);
    // Cancelling is requested before the call, yet the first of the three blocks is still read and
    // reported before the exception.
    cancel.Set();
    Blocks_t progress;
    EXPECT_THROW(win::CreateMD5Sum(path, progress, cancel), glo::Terminate_t);
    EXPECT_EQ(progress.sizes, (std::vector<unsigned long long>{0, 32768}));
}

TEST(MD5SumTest, MissingFileThrowsTheFileLayersError)
{
    const win::test::ScratchFolder_t scratch;
    EXPECT_THROW(win::CreateMD5Sum(scratch.W("missing.bin")), fil::FileNotFound_t);
}

TEST(MD5SumTest, RotatedTextDigestsTheRotatedBytes)
{
    EXPECT_EQ(win::Rotate13AndCreateMD5Sum(L""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(win::Rotate13AndCreateMD5Sum(L"abc"), "a571d969c8661fb0342afd08e571dfa0");
    // Upper and lower case give the same digest, so case is lost before digesting.
    EXPECT_EQ(win::Rotate13AndCreateMD5Sum(L"ABC"), "a571d969c8661fb0342afd08e571dfa0");
    EXPECT_EQ(win::Rotate13AndCreateMD5Sum(L"a1!"), "7386edb45e662e05333082f0295d59cc");
}
