/*
 * Pins down the byte layout that thr::Stack_t gives to pushed values, and the pops that restore
 * them, then sends a thr::ObjectId_t through the same stack. Values are appended at the end of the
 * bytes and popped from that end, so a chain of pushes is read back in reverse order. Counts and
 * flags lie after the data they describe, because a pop has to meet them first. The literal byte
 * lists hold for a little-endian host whose wchar_t takes a whole code point.
 */
#include "THR/thr_Stack.h"
#include "THR/thr_ObjectId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
// The negative value shows that the sign survives the four-byte form.
enum class Colour_t
{
    Red = 3,
    Blue = -7
};

// Never called: just its address is pushed, to cover function pointers beside object pointers.
void Function(thr::Stack_t&) {}

// Copies the object representation with memcpy, so T must be trivially copyable.
template <typename T> std::vector<std::uint8_t> BytesOf(const T& value)
{
    std::vector<std::uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// T needs a default value and operator==. The width is passed in rather than taken from sizeof,
// since a long travels in four bytes even where it occupies eight.
template <typename T> void ExpectRoundTrip(const T& value, std::size_t width)
{
    thr::Stack_t stack;
    // A marker below the value: a pop that took one byte too many or too few would show in the
    // final comparison.
    stack << std::uint8_t{0xAB};
    stack << value;
    EXPECT_EQ(stack.Size(), 1 + width);
    T popped{};
    stack >> popped;
    EXPECT_EQ(popped, value);
    EXPECT_EQ(stack.Bytes(), std::vector<std::uint8_t>{0xAB});
}
} // namespace

TEST(Stack, ScalarsTravelAtTheirFixedWidths)
{
    int object = 0;
    ExpectRoundTrip(true, 1);
    ExpectRoundTrip('x', 1);
    ExpectRoundTrip(static_cast<signed char>(-5), 1);
    ExpectRoundTrip(static_cast<unsigned char>(200), 1);
    ExpectRoundTrip(static_cast<short>(-30000), 2);
    ExpectRoundTrip(static_cast<unsigned short>(65000), 2);
    ExpectRoundTrip(-123456789, 4);
    ExpectRoundTrip(4000000000u, 4);
    // The lowest and, on the next line, the highest value that fits the four-byte form of long and
    // unsigned long.
    ExpectRoundTrip(-2147483647L - 1, 4);
    ExpectRoundTrip(4294967295UL, 4);
    ExpectRoundTrip(1.5f, 4);
    ExpectRoundTrip(-0.1, 8);
    ExpectRoundTrip(Colour_t::Blue, 4);
    ExpectRoundTrip(&object, sizeof(void*));
    ExpectRoundTrip(&Function, sizeof(void*));
}

TEST(Stack, ValuesAreRawBytesInHostOrderAndPopInReverse)
{
    thr::Stack_t stack;
    stack << std::uint16_t{0x0102} << Colour_t::Red << 0x0A0B0C0DL;
    // 0x0102 gives 02 01, Red gives 3 in four bytes, and the long gives four bytes, low byte
    // first: ten bytes in all.
    EXPECT_EQ(stack.Bytes(),
              (std::vector<std::uint8_t>{0x02, 0x01, 3, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}));
    long number = 0;
    Colour_t colour{};
    std::uint16_t small = 0;
    stack >> number >> colour >> small;
    EXPECT_EQ(number, 0x0A0B0C0DL);
    EXPECT_EQ(colour, Colour_t::Red);
    EXPECT_EQ(small, 0x0102);
    EXPECT_TRUE(stack.Empty());
}

TEST(Stack, LongValuesBeyondFourBytesThrowInsteadOfLosingTheirHighBytes)
{
    thr::Stack_t stack;
    // The parentheses around max keep a macro of that name from expanding.
    EXPECT_THROW(stack << (std::numeric_limits<long>::max)(), thr::Exception_t);
    // One below the signed 32-bit minimum; the unsigned case below is one above the 32-bit
    // maximum, whose low four bytes alone would read as 0.
    EXPECT_THROW(stack << -2147483649L, thr::Exception_t);
    EXPECT_THROW(stack << 4294967296UL, thr::Exception_t);
    // The range check has to come before any byte is written, or a failed push would leave a
    // partial value behind.
    EXPECT_TRUE(stack.Empty());
}

TEST(Stack, StringsAreTheirCharactersThenTheirCount)
{
    thr::Stack_t stack;
    stack << std::uint8_t{7};
    stack << std::wstring(L"a\U0001F600c");
    std::vector<std::uint8_t> expected{7};
    // Each wchar_t is widened to 32 bits, so the three characters take 12 bytes and their count
    // four more.
    for (const wchar_t c : std::wstring(L"a\U0001F600c"))
    {
        const auto bytes = BytesOf(static_cast<std::uint32_t>(c));
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    expected.insert(expected.end(), {3, 0, 0, 0});
    EXPECT_EQ(stack.Bytes(), expected);

    // Starts with other text to show that a pop replaces the target instead of appending to it.
    std::wstring wide = L"old";
    stack >> wide;
    EXPECT_EQ(wide, L"a\U0001F600c");
    EXPECT_EQ(stack.Bytes(), std::vector<std::uint8_t>{7});

    thr::Stack_t narrow;
    narrow << std::string("hi") << std::string();
    EXPECT_EQ(narrow.Bytes(), (std::vector<std::uint8_t>{'h', 'i', 2, 0, 0, 0, 0, 0, 0, 0}));
    std::string empty = "x";
    std::string text;
    narrow >> empty >> text;
    EXPECT_EQ(empty, "");
    EXPECT_EQ(text, "hi");
}

TEST(Stack, VectorsPushTheirLastElementFirstAndComeBackInOrder)
{
    thr::Stack_t stack;
    stack << std::vector<std::uint8_t>{1, 2, 3};
    // The elements lie as 3, 2, 1 and the count 3 on top, so after the count the pop meets 1 first
    // and can append in order.
    EXPECT_EQ(stack.Bytes(), (std::vector<std::uint8_t>{3, 2, 1, 3, 0, 0, 0}));
    std::vector<std::uint8_t> bytes{9};
    stack >> bytes;
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));

    // Covers recursion: inner vectors and strings bring their own counts, and an empty inner
    // vector must keep its place.
    const std::vector<std::vector<std::wstring>> nested{{L"a", L"bc"}, {}, {L""}};
    stack << nested;
    std::vector<std::vector<std::wstring>> popped;
    stack >> popped;
    EXPECT_EQ(popped, nested);
    EXPECT_TRUE(stack.Empty());

    // std::vector<bool> yields proxy objects instead of bool references, so it needs its own
    // check.
    stack << std::vector<bool>{true, false};
    std::vector<bool> flags;
    stack >> flags;
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

TEST(Stack, OptionalsAreTheValueWhenKnownThenAFlag)
{
    thr::Stack_t stack;
    stack << glo::Optional_t<std::uint16_t>(0x0102) << glo::Optional_t<std::wstring>();
    // The known value is followed by flag 1; the unknown one leaves nothing but its flag 0.
    EXPECT_EQ(stack.Bytes(), (std::vector<std::uint8_t>{0x02, 0x01, 1, 0}));

    // Holds a value beforehand, so the popped 0 flag must actively clear it.
    glo::Optional_t<std::wstring> text(std::wstring(L"stale"));
    glo::Optional_t<std::uint16_t> number;
    stack >> text >> number;
    EXPECT_FALSE(text.IsKnown());
    ASSERT_TRUE(number.IsKnown());
    EXPECT_EQ(number.Value(), 0x0102);

    stack << glo::Optional_t<std::wstring>(std::wstring(L"known"));
    stack >> text;
    ASSERT_TRUE(text.IsKnown());
    EXPECT_EQ(text.Value(), L"known");
    EXPECT_TRUE(stack.Empty());
}

TEST(Stack, ExceptionsComeBackWithTheirFieldsButNoCallStack)
{
    thr::Stack_t stack;
    stack << glo::Exception_t("src/a.cpp", 321, std::wstring(L"r\u00e9ason"), "sub-7", false);
    glo::Exception_t popped;
    stack >> popped;
    EXPECT_EQ(popped.File(), "src/a.cpp");
    EXPECT_EQ(popped.Line(), 321);
    EXPECT_EQ(popped.Reason(), L"r\u00e9ason");
    EXPECT_EQ(popped.SubId(), "sub-7");
    EXPECT_TRUE(popped.CallStack().empty());
    EXPECT_TRUE(stack.Empty());
}

TEST(Stack, APopBeyondTheBytesLeftThrowsWithSizesAndDumpAndRemovesNothing)
{
    thr::Stack_t stack;
    stack << std::uint8_t{0x01} << std::uint8_t{0xAB} << std::uint8_t{0x10};
    std::uint32_t value = 0;
    try
    {
        stack >> value;
        FAIL() << "no exception";
    }
    catch (const thr::BadStackException_t& e)
    {
        // The dump row holds three bytes of three characters each; the 39 spaces stand for
        // thirteen more such cells, which makes 48 characters.
        EXPECT_EQ(e.Reason(),
                  L"Requested Data Size: 4\nStack Size: 3\nStack Contents:\n0000: 01 ab 10 " +
                      std::wstring(39, L' ') + L"  \n");
        EXPECT_THAT(e.File(), testing::EndsWith("thr_Stack.h"));
    }
    // The size is checked before anything is removed, so a caller can still inspect the stack
    // after the failure.
    EXPECT_EQ(stack.Size(), 3u);
}

TEST(Stack, ADamagedCountFailsBeforeAnythingIsAllocated)
{
    thr::Stack_t stack;
    // Read as a count, this claims 4,294,967,280 characters while no byte is left. Reserving
    // memory first could end in another exception type, which EXPECT_THROW would reject.
    stack << std::uint32_t{0xFFFFFFF0};
    std::wstring text;
    EXPECT_THROW(stack >> text, thr::BadStackException_t);

    thr::Stack_t vector;
    vector << std::uint32_t{0xFFFFFFF0};
    std::vector<std::string> texts;
    EXPECT_THROW(vector >> texts, thr::BadStackException_t);
}

TEST(ObjectId, IsAFreshGuidTextThatTravelsAndOrdersBytewise)
{
    const thr::ObjectId_t a;
    const thr::ObjectId_t b;
    EXPECT_EQ(a.Text().size(), 36u);
    EXPECT_NE(a, b);

    thr::Stack_t stack;
    stack << a;
    // 36 characters of one byte each plus the four-byte count.
    EXPECT_EQ(stack.Size(), 40u);
    const thr::ObjectId_t copy(stack);
    EXPECT_EQ(copy, a);
    EXPECT_FALSE(copy < a);

    thr::Stack_t prefixes;
    prefixes << std::string("AB") << std::string("ABC");
    // Constructing from a stack pops the text, so the first object takes "ABC", pushed last, and
    // the second takes "AB". A prefix sorts before the longer text.
    const thr::ObjectId_t longer(prefixes);
    const thr::ObjectId_t shorter(prefixes);
    EXPECT_LT(shorter, longer);
    EXPECT_FALSE(longer < shorter);
}
