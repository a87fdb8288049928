/*
 * Checks fit::Field, which holds the raw elements of a message field, together with the base type
 * tables and fit::FieldDefinition. Fields are filled from file bytes through Read or by the typed
 * setters, then examined through getters, scaled and text conversions, bit ranges and the bytes
 * they write. The constructor arguments pick a profile entry, which supplies type, scale and
 * offset; some tests use a field without one to show what still works.
 */
#include "fit-decoder/fit_Field.h"
#include "fit-decoder/fit_BaseTypes.h"
#include "fit-decoder/fit_FieldDefinition.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The length is passed as one byte, so test data must stay below 256 bytes. Read must succeed even
// when it keeps no element.
fit::Field ReadField(const std::string& mesg, const std::string& field, const Bytes& bytes)
{
    fit::Field result(mesg, field);
    EXPECT_TRUE(result.Read(bytes.data(), static_cast<std::uint8_t>(bytes.size())));
    return result;
}

Bytes Written(const fit::Field& field)
{
    std::ostringstream out;
    EXPECT_EQ(field.Write(out), field.GetSize());
    const std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

TEST(FitBaseTypes, InvalidsAreLittleEndianPatternsOfTheirSize)
{
    // The row number is the base type number and the loop runs to gcNumBaseTypes, so a further
    // type needs a further row. The two floating-point rows are 2^32 and 2^64, low byte first,
    // which the float getters return for missing values.
    const Bytes expected[] = {{0xFF},
                              {0x7F},
                              {0xFF},
                              {0xFF, 0x7F},
                              {0xFF, 0xFF},
                              {0xFF, 0xFF, 0xFF, 0x7F},
                              {0xFF, 0xFF, 0xFF, 0xFF},
                              {0x00},
                              {0x00, 0x00, 0x80, 0x4F},
                              {0, 0, 0, 0, 0, 0, 0xF0, 0x43},
                              {0x00},
                              {0x00, 0x00},
                              {0, 0, 0, 0},
                              {0xFF}};
    for (std::uint8_t type = 0; type < fit::gcNumBaseTypes; ++type)
    {
        SCOPED_TRACE(int(type));
        ASSERT_EQ(fit::baseTypeSizes[type], expected[type].size());
        EXPECT_EQ(Bytes(fit::baseTypeInvalids[type],
                        fit::baseTypeInvalids[type] + fit::baseTypeSizes[type]),
                  expected[type]);
    }
    EXPECT_EQ(fit::GetArch(), 0);
}

TEST(FitFieldDefinition, EmptyWritesDefaultsAndEqualityTakesAllThree)
{
    const fit::FieldDefinition empty;
    std::ostringstream out;
    EXPECT_EQ(empty.Write(out), 3);
    // The length is given because the text contains a zero byte, which would otherwise end it
    // after one character.
    EXPECT_EQ(out.str(), std::string("\xFF\x00\xFF", 3));
    EXPECT_EQ(fit::FieldDefinition(static_cast<const fit::Field*>(nullptr)), empty);

    fit::Field altitude("record", "altitude");
    altitude.SetUINT16Value(2600, 1);
    const fit::FieldDefinition fromField(altitude);
    EXPECT_EQ(fromField.GetNum(), 2);
    EXPECT_EQ(fromField.GetSize(), 2); // element 0 stays empty
    EXPECT_EQ(fromField.GetType(), fit::gcUint16Type);
    fit::FieldDefinition other = fromField;
    other.SetSize(4);
    EXPECT_NE(other, fromField);
}

TEST(FitField, ProfileLookupsAndTheirDefaults)
{
    const fit::Field altitude(20, 2);
    EXPECT_TRUE(altitude.IsValid());
    EXPECT_EQ(altitude.GetName(), "altitude");
    EXPECT_EQ(altitude.GetUnits(), "m");
    EXPECT_EQ(altitude.GetScale(), 5.0F);
    EXPECT_EQ(altitude.GetOffset(), 500.0F);
    // The second argument is a position in the profile's list here, not a field number. A position
    // past the end, like 500 below, gives the same default number as an unknown field.
    const fit::Field byIndex(fit::Profile::Record, 0);
    EXPECT_EQ(byIndex.GetName(), "timestamp");
    EXPECT_FALSE(fit::Field(byIndex).GetName().empty());

    const fit::Field unknown(20, 200);
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_EQ(unknown.GetName(), "unknown");
    EXPECT_EQ(unknown.GetNum(), 255);
    EXPECT_EQ(unknown.GetType(), 255);
    EXPECT_EQ(unknown.GetScale(), 1.0F);
    EXPECT_EQ(unknown.GetSubField(0), nullptr);
    EXPECT_EQ(unknown.GetComponent(0), nullptr);
    EXPECT_EQ(fit::Field(fit::Profile::Record, 500).GetNum(), 255);

    const fit::Field temperature("record", "temperature");
    EXPECT_TRUE(temperature.IsSignedInteger());
    EXPECT_FALSE(altitude.IsSignedInteger());
}

TEST(FitField, ReadLeavesOutInvalidAndPartialElements)
{
    struct Case
    {
        const char* mesg;
        const char* field;
        Bytes bytes;
        std::vector<Bytes> elements;
    };
    // Invalid and incomplete numbers are dropped and later ones move up: 1, 0xFFFF, 2 becomes 1,
    // 2. Byte fields are judged as a whole, so FF FF FF is empty but FF 00 FF keeps all three.
    // Strings are split at zero bytes: empty ones before a text stay, those at the end go, and a
    // last string without a terminator gets one.
    const Case cases[] = {
        {"record", "altitude", {0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00}, {{1, 0}, {2, 0}}},
        {"record", "altitude", {0x01, 0x00, 0x02}, {{1, 0}}},
        {"record", "compressed_speed_distance", {0xFF, 0xFF, 0xFF}, {}},
        {"record", "compressed_speed_distance", {}, {}},
        {"record", "compressed_speed_distance", {0xFF, 0x00, 0xFF}, {{0xFF}, {0x00}, {0xFF}}},
        {"software",
         "part_number",
         {0x61, 0x62, 0x00, 0x00, 0x63, 0x64, 0x00, 0x00, 0x00},
         {{0x61, 0x62, 0}, {0}, {0x63, 0x64, 0}}},
        {"software", "part_number", {0x00, 0x00, 0x65}, {{0}, {0}, {0x65, 0}}},
        {"software", "part_number", {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(c.bytes.size()));
        const fit::Field field = ReadField(c.mesg, c.field, c.bytes);
        ASSERT_EQ(field.GetNumValues(), c.elements.size());
        Bytes joined;
        for (const Bytes& element : c.elements)
            joined.insert(joined.end(), element.begin(), element.end());
        EXPECT_EQ(Written(field), joined);
    }

    Bytes home = {0x48, 0x6F, 0x6D, 0x65};
    home.resize(16);
    const fit::Field text = ReadField("software", "part_number", home);
    EXPECT_EQ(text.GetNumValues(), 1);
    EXPECT_EQ(text.GetSize(), 5);
    EXPECT_EQ(text.GetSTRINGValue(0), L"Home");
}

TEST(FitField, IntegerGettersFallBackOnShortOrAbsentElements)
{
    fit::Field field;
    // Without a profile entry the elements are stored and can be read, but GetNumValues reports 0.
    // A getter wider than the element, or past the last one, returns the invalid value of its own
    // type: 0xFFFF for UINT16, 0 for the Z types.
    field.SetUINT8Value(7);
    field.SetUINT8Value(9, 1);
    EXPECT_EQ(field.GetNumValues(), 0); // no profile entry
    EXPECT_EQ(field.GetUINT8Value(1), 9);
    EXPECT_EQ(field.GetUINT16Value(0), 0xFFFF);
    EXPECT_EQ(field.GetUINT8Value(5), 0xFF);
    EXPECT_EQ(field.GetUINT8ZValue(5), 0);
    EXPECT_EQ(field.GetSINT8Value(5), 0x7F);
    EXPECT_EQ(field.GetSINT16Value(0), 0x7FFF);
    EXPECT_EQ(field.GetSINT32Value(0), 0x7FFFFFFF);
    EXPECT_EQ(field.GetUINT32ZValue(0), 0u);
    EXPECT_EQ(field.GetFLOAT32Value(0), 4294967296.0F);
    EXPECT_EQ(field.GetFLOAT64Value(0), 18446744073709551616.0);
    EXPECT_EQ(field.GetSTRINGValue(0), L"");

    // -2 is stored as FE FF FF FF, so a 16-bit getter takes FE FF.
    field.SetSINT32Value(-2, 1);
    EXPECT_EQ(field.GetSINT32Value(1), -2);
    EXPECT_EQ(field.GetUINT16Value(1), 0xFFFE); // first bytes of a wider element

    fit::Field grown("record", "heart_rate");
    // Setting element 2 creates 0 and 1 as empty ones. They count as values and read as invalid,
    // but add nothing to GetSize.
    grown.SetUINT8Value(7, 2, 0xFFFF);
    EXPECT_EQ(grown.GetNumValues(), 3);
    EXPECT_EQ(grown.GetSize(), 1);
    EXPECT_EQ(grown.GetUINT8Value(0), 0xFF);
    EXPECT_EQ(grown.GetUINT8Value(2), 7);
}

TEST(FitField, ScaledValues)
{
    fit::Field altitude("record", "altitude");
    // The value is raw / scale - offset, with scale 5 and offset 500: 2600 / 5 - 500 = 20. The
    // setter goes back: (21 + 500) * 5 = 2605.
    altitude.SetUINT16Value(2600);
    EXPECT_DOUBLE_EQ(altitude.GetFLOAT64Value(0), 20.0);
    EXPECT_FLOAT_EQ(altitude.GetFLOAT32Value(0), 20.0F);
    EXPECT_EQ(altitude.GetSTRINGValue(0), L"20");
    altitude.SetFLOAT64Value(21.0);
    EXPECT_EQ(altitude.GetUINT16Value(0), 2605);
    altitude.SetFLOAT64Value(20.0);
    EXPECT_EQ(altitude.GetUINT16Value(0), 2600);

    // 1.15 × 100 is 114.99999999999999: cut by SetFLOAT64Value, rounded from text.
    fit::Field version("software", "version");
    version.SetFLOAT64Value(1.15);
    EXPECT_EQ(version.GetUINT16Value(0), 114);
    version.SetSTRINGValue(L"1.15");
    EXPECT_EQ(version.GetUINT16Value(0), 115);
    version.SetUINT16Value(123);
    EXPECT_EQ(version.GetSTRINGValue(0), L"1.23");

    fit::Field temperature("record", "temperature");
    // Text is rounded with halves going away from zero, so -2.5 becomes -3.
    temperature.SetSTRINGValue(L"-2.5");
    EXPECT_EQ(temperature.GetSINT8Value(0), -3);
    // 0x7F is the invalid sint8. It is not scaled but turned into the invalid float64, 2^64, which
    // also appears in the text.
    temperature.SetSINT8Value(0x7F);
    EXPECT_EQ(temperature.GetFLOAT64Value(0), 18446744073709551616.0);
    EXPECT_EQ(temperature.GetSTRINGValue(0), L"18446744073709551616");

    fit::Field offset("device_settings", "time_zone_offset"); // sint8, scale 4
    offset.SetSINT8Value(-1);
    EXPECT_EQ(offset.GetSTRINGValue(0), L"-0.25");

    // Text that is no number stores nothing, the appended elements stay.
    fit::Field heartRate("record", "heart_rate");
    heartRate.SetUINT8Value(60);
    heartRate.SetSTRINGValue(L"fast", 0);
    heartRate.SetSTRINGValue(L"fast", 2);
    EXPECT_EQ(heartRate.GetUINT8Value(0), 60);
    EXPECT_EQ(heartRate.GetNumValues(), 3);

    fit::Field unknown;
    // Without a profile entry neither of these setters stores anything, unlike SetUINT8Value on
    // such a field.
    unknown.SetFLOAT64Value(1.0);
    unknown.SetSTRINGValue(L"1");
    EXPECT_EQ(unknown.GetUINT8Value(0), 0xFF);
}

TEST(FitField, StringValuesRoundTripAsUtf8)
{
    fit::Field name("user_profile", "friendly_name");
    // The accented letter takes two bytes in UTF-8, C3 A9, and a zero byte closes the string. The
    // empty element 0 adds no byte to the output.
    name.SetSTRINGValue(L"H\u00E9", 1);
    EXPECT_EQ(name.GetNumValues(), 2);
    EXPECT_EQ(Written(name), (Bytes{0x48, 0xC3, 0xA9, 0x00}));
    EXPECT_EQ(name.GetSTRINGValue(1), L"H\u00E9");
    EXPECT_EQ(name.GetSTRINGValue(0), L"");
    EXPECT_EQ(name.GetFLOAT64Value(1), 18446744073709551616.0);
}

TEST(FitField, BitsOfTheElements)
{
    // The elements form one number, first byte lowest: 0xAB1234. Twelve bits from 12 are 0xAB1;
    // their top bit is set, so the signed value is 0xAB1 - 0x1000 = -0x54F. Bits 16 to 27 reach
    // past the 24 available and give the invalid value, while a width of zero gives 0 even at the
    // very end.
    const fit::Field bytes = ReadField("record", "compressed_speed_distance", {0x34, 0x12, 0xAB});
    struct Case
    {
        std::uint16_t offset;
        std::uint8_t bits;
        std::uint32_t value;
        std::int32_t signedValue;
    };
    const Case cases[] = {
        {0, 12, 0x234, 0x234}, {12, 12, 0xAB1, -0x54F}, {16, 12, 0xFFFFFFFF, 0x7FFFFFFF},
        {0, 0, 0, 0},          {24, 0, 0, 0},           {0, 24, 0xAB1234, -0x54EDCC},
        {4, 8, 0x23, 0x23},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.bits));
        EXPECT_EQ(bytes.GetBitsValue(c.offset, c.bits), c.value);
        EXPECT_EQ(bytes.GetBitsSignedValue(c.offset, c.bits), c.signedValue);
    }
    const fit::Field twelve = ReadField("record", "compressed_speed_distance", {0xFE, 0x0F});
    EXPECT_EQ(twelve.GetBitsSignedValue(0, 12), -2);
    // Without any element even a width of zero gives the invalid value.
    EXPECT_EQ(fit::Field("record", "compressed_speed_distance").GetBitsValue(0, 0), 0xFFFFFFFF);

    // Wider elements give all their bytes, least significant first.
    const fit::Field power = ReadField("record", "compressed_accumulated_power", {0x34, 0x12});
    EXPECT_EQ(power.GetBitsValue(0, 16), 0x1234u);
    fit::Field words("record", "compressed_accumulated_power");
    words.SetUINT16Value(0x1234, 1); // element 0 stays empty and counts as 0xFF
    EXPECT_EQ(words.GetBitsValue(0, 24), 0x1234FFu);
    fit::Field wide;
    // Bits can be read without a profile entry too. At the full 32 bits the sign bit is the top
    // bit of the result itself, so 0xFFFFFFFE is -2.
    wide.SetUINT32Value(0xFFFFFFFE);
    EXPECT_EQ(wide.GetBitsValue(0, 32), 0xFFFFFFFEu);
    EXPECT_EQ(wide.GetBitsSignedValue(0, 32), -2);
}
} // namespace
