#include "MTP/mtp_Text.h"
#include "MTP/mtp_DataStream.h"

#include <gtest/gtest.h>

namespace
{
using namespace mtp;
using Bytes_t = std::vector<std::uint8_t>;

Bytes_t Written(const std::wstring& text)
{
    Bytes_t bytes(CalcMtpStringSize(text));
    WriteMtpString(text, bytes.data());
    return bytes;
}

TEST(MtpString, WrittenFormsAndSizes)
{
    EXPECT_EQ(Written(L""), Bytes_t{0});
    EXPECT_EQ(Written(L"abc"), (Bytes_t{4, 'a', 0, 'b', 0, 'c', 0, 0, 0}));
    // Beyond 16 bits a character is a surrogate pair, read back as one character.
    const Bytes_t emoji = Written(L"a\x1F600");
    EXPECT_EQ(emoji, (Bytes_t{4, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
    std::wstring read;
    ReadMtpString(emoji.data(), emoji.size(), read);
    EXPECT_EQ(read, L"a\x1F600");
    // Halves without their partners stay as they are.
    read.clear();
    const Bytes_t halves = {4, 0x00, 0xDE, 0x3D, 0xD8, 'b', 0, 0, 0};
    ReadMtpString(halves.data(), halves.size(), read);
    EXPECT_EQ(read, std::wstring({wchar_t(0xDE00), wchar_t(0xD83D), L'b'}));
    // The limit of 254 units never splits a pair.
    const Bytes_t cut = Written(std::wstring(253, L'x') + L"\x1F600");
    EXPECT_EQ(cut[0], 254);
    EXPECT_EQ(cut.size(), 2U * 254 + 1);

    const Bytes_t longest = Written(std::wstring(300, L'x'));
    ASSERT_EQ(longest.size(), 511U);
    EXPECT_EQ(longest[0], 255);
    EXPECT_EQ(longest[509], 0);
    EXPECT_EQ(longest[510], 0);
    std::wstring back;
    EXPECT_EQ(ReadMtpString(longest.data(), longest.size(), back), 511U);
    EXPECT_EQ(back, std::wstring(254, L'x'));
}

TEST(MtpString, ReadingKeepsUnterminatedTextsAndRefusesCutOnes)
{
    struct Case_t
    {
        Bytes_t bytes;
        std::size_t consumed; // 0: refused
        std::wstring text;
    };
    const Case_t cases[] = {
        {{0}, 1, L""},
        {{3, 'h', 0, 'i', 0, 0, 0}, 7, L"hi"},
        {{2, 'h', 0, 'i', 0}, 5, L"hi"},
        {{2, 0x3A, 0xD8, 0x00, 0xDC}, 5, L"\x1E800"},
        {{3, 'h', 0, 'i', 0, 0}, 0, L""},
        {{}, 0, L""},
    };
    for (const Case_t& c : cases)
    {
        std::wstring text = L">";
        if (c.consumed == 0)
        {
            EXPECT_THROW(ReadMtpString(c.bytes.data(), c.bytes.size(), text), Exception_t);
            continue;
        }
        EXPECT_EQ(ReadMtpString(c.bytes.data(), c.bytes.size(), text), c.consumed);
        EXPECT_EQ(text, L">" + c.text);
    }
}

TEST(MtpArray, ReadsItsCountOfElementsAndRefusesCountsBeyondTheBytes)
{
    const Bytes_t two = {2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9};
    std::vector<std::uint32_t> elements = {7};
    EXPECT_EQ(ReadMtpArray(two.data(), two.size(), elements), 12U);
    EXPECT_EQ(elements, (std::vector<std::uint32_t>{7, 1, 0xFFFFFFFF}));

    const Bytes_t cases[] = {
        {}, {1, 0, 0}, {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}};
    for (const Bytes_t& bytes : cases)
    {
        std::vector<std::uint32_t> none;
        EXPECT_THROW(ReadMtpArray(bytes.data(), bytes.size(), none), Exception_t);
        EXPECT_TRUE(none.empty());
    }
}

TEST(MtpDate, TextsAndTimes)
{
    EXPECT_EQ(MtpDateString(glo::Time_t(0L)), L"19700101T000000Z");
    EXPECT_EQ(MtpDateString(glo::Time_t(2024, 2, 29, 23, 59, 58)), L"20240229T235958Z");

    const glo::Time_t expected(2024, 2, 29, 23, 59, 58);
    for (const wchar_t* text :
         {L"20240229T235958", L"20240229T235958.5Z", L"20240229T235958Z", L"20240229T235958+0200"})
    {
        const glo::Optional_t<glo::Time_t> time = TimeFromMtpDateString(text);
        ASSERT_TRUE(time.IsKnown()) << text;
        EXPECT_EQ(time.Value(), expected) << text;
    }
    EXPECT_FALSE(TimeFromMtpDateString(L"20240229T23595").IsKnown());
    EXPECT_FALSE(TimeFromMtpDateString(L"").IsKnown());
    // Fields that are not numbers read as their leading digits; early years clamp at 1970.
    EXPECT_EQ(TimeFromMtpDateString(L"19690101T000000").Value(), glo::Time_t(0L));
    EXPECT_EQ(TimeFromMtpDateString(L"2024xx01T1x0000").Value(), glo::Time_t(2023, 12, 1, 1, 0, 0));
}

TEST(DataStream, ReadsFailPastTheEndAndLeaveTheirDestination)
{
    DataStream_t stream(Bytes_t{1, 0, 2, 0, 0, 0, 2, 'a', 0});
    std::uint16_t a = 0;
    std::uint32_t b = 0;
    std::wstring text = L"old";
    stream >> a >> b;
    EXPECT_TRUE(stream.good());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2U);
    // N = 2 needs 5 bytes; 3 remain.
    stream >> text;
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(text, L"old");

    DataStream_t exact(Bytes_t{2, 'a', 0, 0, 0});
    exact >> text;
    EXPECT_EQ(text, L"a");
    EXPECT_TRUE(exact.eof());
    EXPECT_FALSE(exact.fail());
    exact >> a;
    EXPECT_TRUE(exact.fail());

    DataStream_t out;
    out << std::uint16_t(0x0102) << std::uint32_t(3) << std::wstring(L"abc");
    EXPECT_EQ(out.Bytes(), (Bytes_t{2, 1, 3, 0, 0, 0, 4, 'a', 0, 'b', 0, 'c', 0, 0, 0}));
}
} // namespace
