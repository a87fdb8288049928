/*
 * Checks the gzip functions against each other and against bytes altered by hand, with files in a
 * scratch folder and buffers in memory. Packed members are joined, cut and patched to pin the
 * reading rules: members expand one after the other, bytes without the gzip mark come back as they
 * are, and damage or a passed cap throws. One test measures the peak heap too, since a right
 * result would not show memory taken for a size the data merely claims.
 */
#include "ZIP/zip_CompressFile.h"

#include "TST/tst_PeakHeap.h"
#include "TST/tst_ScratchFolder.h"
#include "ZIP/zip_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zip
{
namespace
{
TEST(CompressFileTest, UncompressFileNamesItsOutput)
{
    tst::ScratchFolder_t folder;
    const std::string base = folder.Path().string() + "/";
    folder.Write("plain", "content");
    CompressFile(base + "plain", base + "a.txt.gz");
    CompressFile(base + "plain", base + "a.gz.gz");
    // With no output path given, only the last .gz is taken off: a.gz.gz becomes a.gz, not a.
    const struct
    {
        const char* mPath;
        const char* mWritten;
    } cases[] = {{"a.txt.gz", "a.txt"}, {"a.gz.gz", "a.gz"}};
    for (const auto& c : cases)
    {
        UncompressFile(base + c.mPath, glo::Optional_t<std::string>());
        EXPECT_EQ(folder.Read(c.mWritten), "content") << c.mPath;
    }
    // A path without .gz names the output: the stale a.txt can turn into "content" only if
    // a.txt.gz beside it is what gets read.
    folder.Write("a.txt", "stale");
    UncompressFile(base + "a.txt", glo::Optional_t<std::string>());
    EXPECT_EQ(folder.Read("a.txt"), "content");
    UncompressFile(base + "a.txt.gz", std::string(base + "chosen"));
    EXPECT_EQ(folder.Read("chosen"), "content");
}

// Buffers compress to the bytes CompressFile writes for them, which the file and the memory
// readers both expand.
TEST(CompressFileTest, BuffersRoundTripAndForeignBytesComeBack)
{
    // The fixed seed gives the same noise in every run. Random bytes hardly compress, so this
    // input covers packed data about as long as its content, next to the empty input and the long
    // run of one letter.
    std::mt19937 random(7);
    std::vector<unsigned char> noise(300000);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    tst::ScratchFolder_t folder;
    const std::string base = folder.Path().string() + "/";
    for (const std::vector<unsigned char>& data :
         {std::vector<unsigned char>(), noise, std::vector<unsigned char>(200000, 'z')})
    {
        const std::string bytes(data.begin(), data.end());
        std::vector<unsigned char> packed;
        CompressedBuffer(data, packed);
        ASSERT_GE(packed.size(), 2U);
        EXPECT_EQ(packed[0], 0x1F);
        EXPECT_EQ(packed[1], 0x8B);
        // The junk shows that the result replaces the string's old content instead of being
        // appended to it.
        std::string back = "junk";
        UncompressString(packed, back);
        EXPECT_EQ(back, bytes);

        folder.Write("plain", bytes);
        CompressFile(base + "plain", base + "file.gz");
        // Compared inside EXPECT_TRUE, so that a failure does not print hundreds of thousands of
        // bytes.
        EXPECT_TRUE(folder.Read("file.gz") == std::string(packed.begin(), packed.end()));
        folder.Write("memory.gz", std::string(packed.begin(), packed.end()));
        UncompressFile(base + "memory.gz", glo::Optional_t<std::string>());
        EXPECT_TRUE(folder.Read("memory") == bytes);
    }
    std::string back;
    // These bytes do not begin with 1F 8B, so they are handed back instead of being refused.
    UncompressString({'n', 'o', 't', ' ', 'g', 'z'}, back);
    EXPECT_EQ(back, "not gz");

    std::vector<unsigned char> packed;
    CompressedString("text text text", packed);
    UncompressString(packed, back);
    EXPECT_EQ(back, "text text text");
}

// As the gz file functions read gzip data: members one after the other, and whatever follows
// the last member ignored unless it begins another.
TEST(CompressFileTest, StringsExpandMemberByMemberAndIgnoreTrailingBytes)
{
    std::vector<unsigned char> first;
    std::vector<unsigned char> second;
    CompressedString("first ", first);
    CompressedString(std::string(300000, 's'), second);
    std::vector<unsigned char> empty;
    CompressedString("", empty);
    // Takes its first argument by value, so first and second stay unchanged for the cases that
    // follow.
    const auto joined = [](std::vector<unsigned char> a, const std::vector<unsigned char>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Read as a size, low byte first, 01 00 00 00 is 1, C8 97 04 00 is 0x497C8 = 301000, a
    // thousand more than the 300000 bytes really held, and FF FF FF FF is 4294967295. The empty
    // last member ends in a size of 0 although 300000 bytes come before it. A reader may therefore
    // take the last four bytes as a hint for its buffer, but not as the length of the result.
    const struct
    {
        const char* what;
        std::vector<unsigned char> data;
        std::string expanded;
    } cases[] = {
        {"two members", joined(first, second), "first " + std::string(300000, 's')},
        {"an empty last member", joined(second, empty), std::string(300000, 's')},
        {"bytes after the member", joined(first, {'x', 'y', 'z'}), "first "},
        // The last four bytes read as the size, as a member's trailer gives it.
        {"bytes after the member that give a smaller size", joined(second, {0x01, 0, 0, 0}),
         std::string(300000, 's')},
        {"bytes after the member that give a larger size", joined(second, {0xC8, 0x97, 0x04, 0}),
         std::string(300000, 's')},
        {"bytes after the member that give more than the data can hold",
         joined(first, {0xFF, 0xFF, 0xFF, 0xFF}), "first "},
        {"one byte of a member's mark after it", joined(first, {0x1F}), "first "},
        {"a lone byte of a member's mark", {0x1F}, "\x1F"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases)
    {
        std::string back = "junk";
        UncompressString(c.data, back);
        EXPECT_EQ(back, c.expanded) << c.what;
    }
    std::string back;
    // Here both bytes of the mark are present, so a new member has begun, and its header is cut
    // short: that throws, where the lone 1F above was ignored.
    EXPECT_THROW(UncompressString(joined(first, {0x1F, 0x8B, 0x08}), back), Exception_t);
    // The members hold 6 and 300000 bytes. The cap counts them together, so 300005 is refused and
    // 300006, met exactly, is enough.
    EXPECT_THROW(UncompressString(joined(first, second), back, 300005), Exception_t);
    UncompressString(joined(first, second), back, 300006);
    EXPECT_EQ(back.size(), 300006U);
}

// A 32 KB answer of zeros that expands to 32 MiB and a byte, under a cap of that size or of a
// byte less: the expansion holds its content and one block of 128 KiB at most, never room for
// more, and one past the cap is refused before its content is held. So do answers whose last
// four bytes give another size than their content's, at the cap. An answer whose trailer is
// right is expanded straight into its result, with no block beside it.
TEST(CompressFileTest, ExpandingHoldsNoMoreThanTheCapAndOneBlock)
{
    // 33554433 bytes, one more than 256 whole blocks of 128 KiB, so the content does not end on a
    // block's edge.
    constexpr std::uint64_t size = (32u << 20) + 1;
    constexpr std::int64_t block = 128 << 10;
    constexpr std::int64_t page = 4 << 10;
    // The head is packed as a member of its own in front of the zeros, even when it is empty. The
    // last four bytes therefore give the count of zeros alone, without the head.
    const auto packed = [](const std::string& head, std::uint64_t zeros)
    {
        std::vector<unsigned char> bytes;
        CompressedString(head, bytes);
        std::vector<unsigned char> member;
        CompressedBuffer(std::vector<unsigned char>(zeros, 0), member);
        bytes.insert(bytes.end(), member.begin(), member.end());
        return bytes;
    };
    const std::vector<unsigned char> zeros = packed("", size);
    EXPECT_LT(zeros.size(), 33000U);
    // The member holds 33553433 bytes, but the four bytes added after it, low byte first as in a
    // trailer, are 01 00 00 02, which reads as 33554433, exactly the cap.
    std::vector<unsigned char> lyingHigh = packed("", size - 1000);
    for (int i = 0; i < 4; ++i)
        lyingHigh.push_back(static_cast<unsigned char>(size >> (8 * i)));
    const std::vector<unsigned char> small = packed("", 100000);
    // The packed("a", ...) temporaries bind to the reference member inside the braces, so they
    // live as long as the array. In "two members a byte over the cap" the last size is size - 1,
    // which the cap allows; the excess is the head's one byte, so the limit leaves room for nearly
    // all the content before the refusal. For the small answer, 100000 + 4096 leaves no room for a
    // block of 131072 beside the result.
    const struct
    {
        const char* what;
        const std::vector<unsigned char>& data;
        std::uint64_t cap;
        std::string head;
        std::uint64_t expanded; // 0: refused
        std::int64_t most;
    } cases[] = {
        {"at the cap", zeros, size, "", size, static_cast<std::int64_t>(size) + block},
        {"a byte over the cap", zeros, size - 1, "", 0, 2 * block},
        {"two members at the cap", packed("a", size - 1), size, "a", size,
         static_cast<std::int64_t>(size) + block},
        {"two members a byte over the cap", packed("a", size - 1), size - 1, "", 0,
         static_cast<std::int64_t>(size) + block},
        {"bytes after the member giving the cap", lyingHigh, size, "", size - 1000,
         static_cast<std::int64_t>(size) + block},
        {"a small answer", small, size, "", 100000, 100000 + page},
    };
    for (const auto& c : cases)
    {
        std::string back;
        bool expanded = false;
        const std::int64_t peak = tst::PeakHeapOf(
            [&]
            {
                // Caught inside the measured call, so that a refusal still yields a peak to
                // compare.
                try
                {
                    UncompressString(c.data, back, c.cap);
                    expanded = true;
                }
                catch (const Exception_t&)
                {
                }
            });
        EXPECT_EQ(expanded, c.expanded != 0) << c.what;
        EXPECT_LE(peak, c.most) << c.what;
        if (c.expanded != 0)
        {
            EXPECT_TRUE(back == c.head + std::string(c.expanded - c.head.size(), '\0')) << c.what;
        }
    }
}

TEST(CompressFileTest, DamagedOrOversizedDataThrows)
{
    std::vector<unsigned char> packed;
    CompressedBuffer(std::vector<unsigned char>(100000, 'q'), packed);
    std::string back;
    // The cap may be met but not passed: 100000 bytes fail under 99999 and fit under 100000.
    EXPECT_THROW(UncompressString(packed, back, 99999), Exception_t);
    UncompressString(packed, back, 100000);
    EXPECT_EQ(back.size(), 100000U);
    // The member's last eight bytes: the content's check sum, then its size (100000).
    const auto damaged = [&](std::size_t fromEnd, unsigned char value)
    {
        std::vector<unsigned char> bytes = packed;
        bytes[bytes.size() - fromEnd] = value;
        return bytes;
    };
    const auto cut = [&](std::size_t size)
    { return std::vector<unsigned char>(packed.begin(), packed.begin() + size); };
    // 100000 is 0x000186A0, stored low byte first, so the size begins with A0. The cases below
    // rely on it: 9F makes the size 99999 and A1 makes it 100001.
    ASSERT_EQ(packed[packed.size() - 4], 0xA0);
    // The exclusive or with 0x55 changes the check sum's byte whatever its value. cut(10) leaves
    // the fixed gzip header alone, and the cut before the trailer keeps the whole compressed data
    // but nothing to check it against.
    const struct
    {
        const char* what;
        std::vector<unsigned char> data;
    } cases[] = {
        {"a wrong check sum", damaged(8, packed[packed.size() - 8] ^ 0x55)},
        {"a size one less", damaged(4, 0x9F)},
        {"a size one more", damaged(4, 0xA1)},
        {"cut after the header", cut(10)},
        {"cut inside the data", cut(40)},
        {"cut before the trailer", cut(packed.size() - 8)},
        {"cut inside the size", cut(packed.size() - 1)},
    };
    for (const auto& c : cases)
    {
        EXPECT_THROW(UncompressString(c.data, back), Exception_t) << c.what;
    }
    // Bytes that are not gzip data count against the cap as they are.
    EXPECT_THROW(UncompressString({'a', 'b', 'c'}, back, 2), Exception_t);

    tst::ScratchFolder_t folder;
    try
    {
        CompressFile(folder.Path("missing").string(), folder.Path("out.gz").string());
        FAIL();
    }
    catch (const Exception_t& error)
    {
        EXPECT_EQ(error.Reason(), L"Failed to open the file");
    }
}
} // namespace
} // namespace zip
