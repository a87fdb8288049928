/*
 * Pins down how each converter turns text into data and data into text, including what it does
 * with bad input, which differs by type. Numbers, booleans and hex digits accept bad text and
 * yield some value, while date-times, durations and base64 throw. The Read and Write helpers wrap
 * the two static conversions in wide strings, so that most expectations fit on one line.
 */
#include "XML/xml_TypeConverters.h"

#include "GLO/glo_Exception.h"
#include "XML/xml_Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace xml;

template <typename Converter> typename Converter::Data_t Read(const std::wstring& text)
{
    // Value-initialised, so a number starts at zero and containers start empty before the
    // converter sees them.
    typename Converter::Data_t value{};
    Converter::TextToData(WideToXerces(text), value);
    return value;
}

template <typename Converter> std::wstring Write(const typename Converter::Data_t& value)
{
    return XercesToWide(Converter::DataToText(value));
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(TypeConvertersTest, NumbersReadWhatTheyCanAndNeverFail)
{
    // Leading spaces are skipped and reading stops at the first character that does not fit, so
    // the tail abc is ignored.
    EXPECT_EQ(Read<unsignedShortConverter_t>(L"  42abc"), 42);
    EXPECT_EQ(Read<unsignedShortConverter_t>(L"abc"), 0);
    EXPECT_EQ(Read<unsignedShortConverter_t>(L""), 0);
    EXPECT_EQ(Read<unsignedByteConverter_t>(L"256"), 0);
    // Values too large for the type wrap around instead of being clamped: 300 - 256 = 44, and for
    // the signed byte below 200 - 256 = -56.
    EXPECT_EQ(Read<unsignedByteConverter_t>(L"300"), 44);
    EXPECT_EQ(Read<byteConverter_t>(L"200"), -56);
    EXPECT_EQ(Read<byteConverter_t>(L"-5"), -5);
    EXPECT_EQ(Read<unsignedIntConverter_t>(L"4294967295"), 4294967295u);
    // Reading lets the zero through; it is CheckData, tested separately, that refuses it.
    EXPECT_EQ(Read<positiveIntegerConverter_t>(L"0"), 0u);
    EXPECT_DOUBLE_EQ(Read<decimalConverter_t>(L" -2.5e3x"), -2500.0);
    EXPECT_FLOAT_EQ(Read<floatConverter_t>(L"0.1"), 0.1f);
}

TEST(TypeConvertersTest, NumbersWriteDigitsAndSevenDecimals)
{
    EXPECT_EQ(Write<byteConverter_t>(-56), L"-56");
    EXPECT_EQ(Write<unsignedByteConverter_t>(44), L"44");
    EXPECT_EQ(Write<unsignedIntConverter_t>(4294967295u), L"4294967295");
    EXPECT_EQ(Write<decimalConverter_t>(1.5), L"1.5000000");
    // Seven decimals are fixed, so a value this small is written as plain zero and does not
    // survive a round trip.
    EXPECT_EQ(Write<decimalConverter_t>(1e-9), L"0.0000000");
    EXPECT_EQ(Write<decimalConverter_t>(123456789.125), L"123456789.1250000");
    EXPECT_EQ(Write<decimalConverter_t>(-2.0), L"-2.0000000");
    EXPECT_EQ(Write<floatConverter_t>(0.1f), L"0.1000000");
}

TEST(TypeConvertersTest, PositiveIntegerRefusesZeroSetByTheProgram)
{
    std::uint32_t zero = 0;
    std::uint32_t one = 1;
    EXPECT_THROW(positiveIntegerConverter_t::CheckData(zero), glo::OutOfRange_t);
    EXPECT_NO_THROW(positiveIntegerConverter_t::CheckData(one));
}

TEST(TypeConvertersTest, StringsAndBooleans)
{
    EXPECT_EQ(Read<stringConverter_t>(L" a\x20AC\U0001F600 "), L" a\x20AC\U0001F600 ");
    EXPECT_EQ(Write<stringConverter_t>(L"x\U0001F600"), L"x\U0001F600");
    // Only the exact texts true and 1 count as true. Other texts give false without an exception,
    // and a leading space is not skipped here, unlike with numbers.
    for (const auto& [text, expected] :
         std::vector<std::pair<std::wstring, bool>>{{L"true", true},
                                                    {L"1", true},
                                                    {L"0", false},
                                                    {L"yes", false},
                                                    {L"TRUE", false},
                                                    {L" true", false}})
        EXPECT_EQ(Read<booleanConverter_t>(text), expected) << text;
    EXPECT_EQ(Write<booleanConverter_t>(true), L"true");
    EXPECT_EQ(Write<booleanConverter_t>(false), L"false");
}

TEST(TypeConvertersTest, DateTimesReadInUtc)
{
    const glo::Time_t noon(2012, 6, 1, 12, 0, 0);
    // All five texts mean the same second: 14:00 at +02:00 and 09:30 at -02:30 are both 12:00 UTC.
    // The fraction .999 is cut off, not rounded up, and a text without a zone is taken as UTC.
    for (const std::wstring text :
         {L"2012-06-01T12:00:00Z", L"2012-06-01T14:00:00+02:00", L"2012-06-01T09:30:00-02:30",
          L"2012-06-01T12:00:00.999Z", L"2012-06-01T12:00:00"})
        EXPECT_EQ(Write<dateTimeConverter_t>(Read<dateTimeConverter_t>(text)),
                  L"2012-06-01T12:00:00Z")
            << text;
    EXPECT_EQ(Write<dateTimeConverter_t>(noon), L"2012-06-01T12:00:00Z");
}

TEST(TypeConvertersTest, DateTimesBefore1970BecomeZeroWithOrWithoutOffset)
{
    EXPECT_EQ(Write<dateTimeConverter_t>(Read<dateTimeConverter_t>(L"1969-12-31T23:00:00Z")),
              glo::Time_t(0L).StrUtc());
    // The local time lies in 1970, but half past midnight at +01:00 is 23:30 UTC on the day
    // before, so the limit has to apply after the offset.
    EXPECT_EQ(Write<dateTimeConverter_t>(Read<dateTimeConverter_t>(L"1970-01-01T00:30:00+01:00")),
              glo::Time_t(0L).StrUtc());
}

TEST(TypeConvertersTest, DateTimesOfAnotherFormThrow)
{
    // The form is strict: time and seconds are required, the year may be neither signed nor eight
    // digits long, the offset needs its colon, and nothing may follow the zone.
    for (const std::wstring text :
         {L"", L"2012-06-01", L"2012-06-01T12:00", L"x012-06-01T12:00:00Z",
          L"-2012-06-01T12:00:00Z", L"12345678-06-01T12:00:00Z", L"2012-06-01T12:00:00+0200",
          L"2012-06-01T12:00:00Zjunk"})
        EXPECT_THROW(Read<dateTimeConverter_t>(text), xml::Exception_t) << text;
}

TEST(TypeConvertersTest, Durations)
{
    // The first text adds up as 86400 + 7200 + 180 + 4.5 = 93784.5. Years and months count as
    // nothing, so the last one is just 3 days and 1 hour, 259200 + 3600.
    for (const auto& [text, seconds] :
         std::vector<std::pair<std::wstring, double>>{{L"P1DT2H3M4.5S", 93784.5},
                                                      {L"PT5M", 300.0},
                                                      {L"P1Y2M", 0.0},
                                                      {L"-PT5S", -5.0},
                                                      {L"P2D", 172800.0},
                                                      {L"P1Y2M3DT1H", 262800.0}})
        EXPECT_DOUBLE_EQ(Read<durationConverter_t>(text).Seconds(), seconds) << text;
    // A minus sign is accepted only in front of the P, not before a single number.
    for (const std::wstring text : {L"", L"1D", L"PxD", L"PT1.5.5S", L"PT-5S"})
        EXPECT_THROW(Read<durationConverter_t>(text), xml::Exception_t) << text;
    // Writing uses seconds alone, with three decimals, and never splits them into minutes: 90
    // stays PT90.000S.
    EXPECT_EQ(Write<durationConverter_t>(glo::TimeSpan_t(90.0)), L"PT90.000S");
    EXPECT_EQ(Write<durationConverter_t>(glo::TimeSpan_t(-5.5)), L"-PT5.500S");
}

TEST(TypeConvertersTest, HexBinary)
{
    EXPECT_EQ(Read<hexBinaryConverter_t>(L"0aFF"), (std::vector<std::uint8_t>{0x0A, 0xFF}));
    // Characters that are no hex digits count as zero instead of throwing, and an odd number of
    // digits still works: three characters give two bytes.
    EXPECT_EQ(Read<hexBinaryConverter_t>(L"zz1"), (std::vector<std::uint8_t>{0x00, 0x01}));
    EXPECT_EQ(Write<hexBinaryConverter_t>({0x0A, 0x1B, 0xFF}), L"0a1bff");
}

TEST(TypeConvertersTest, Base64Reads)
{
    for (const auto& [text, bytes] :
         std::vector<std::pair<std::wstring, std::string>>{{L"YWJj", "abc"},
                                                           {L"YW Jj", "abc"},
                                                           {L"YWJj\r\n", "abc"},
                                                           {L"YQ==", "a"},
                                                           {L"YWI=", "ab"},
                                                           {L"", ""},
                                                           {L"YWJjYWJj", "abcabc"}})
        EXPECT_EQ(Read<base64BinaryConverter_t>(text), Bytes(bytes)) << text;
}

TEST(TypeConvertersTest, Base64RefusesBadTextKeepingWhatWasDecoded)
{
    // In turn: an incomplete group, a character outside the alphabet, a single character left
    // over, data after the padding, data inside the padding, and a letter that is not ASCII.
    for (const std::wstring text : {L"YWJ", L"YW#j", L"YWJjY", L"YQ==YWJj", L"YQ=A", L"YW\u00e9j"})
        EXPECT_THROW(Read<base64BinaryConverter_t>(text), xml::Exception_t) << text;
    // Calls the converter directly because Read would lose its local value when the exception
    // passes through. The group YWJj is decoded before the # is met, so abc remains.
    std::vector<std::uint8_t> value;
    EXPECT_THROW(base64BinaryConverter_t::TextToData(WideToXerces(L"YWJj#"), value),
                 xml::Exception_t);
    EXPECT_EQ(value, Bytes("abc"));
}

TEST(TypeConvertersTest, Base64WritesLinesOf76Characters)
{
    EXPECT_EQ(Write<base64BinaryConverter_t>(Bytes("a")), L"YQ==");
    EXPECT_EQ(Write<base64BinaryConverter_t>(Bytes("ab")), L"YWI=");
    // 57 bytes are 19 groups of three and give 19 * 4 = 76 characters, exactly one line. A full
    // line gets its line break even when nothing follows, whereas the short results above end
    // without one.
    const std::wstring full = Write<base64BinaryConverter_t>(std::vector<std::uint8_t>(57, 0xFF));
    EXPECT_EQ(full, std::wstring(76, L'/') + L"\r\n");
    // The 58th byte starts a second line: its eight one-bits split into 111111 and 110000, which
    // are / and w, followed by two padding characters.
    EXPECT_EQ(Write<base64BinaryConverter_t>(std::vector<std::uint8_t>(58, 0xFF)), full + L"/w==");
    const std::vector<std::uint8_t> bytes{0, 1, 2, 250, 251, 252, 253, 254, 255};
    EXPECT_EQ(Read<base64BinaryConverter_t>(Write<base64BinaryConverter_t>(bytes)), bytes);
}
} // namespace
