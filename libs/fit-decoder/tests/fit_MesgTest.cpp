#include "fit-decoder/fit_Mesg.h"
#include "fit-decoder/fit_MesgDefinition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>

namespace
{
constexpr std::uint16_t gcEventMesg = 21;
constexpr std::uint8_t gcEventField = 0;
constexpr std::uint8_t gcDataField = 3;
constexpr std::uint16_t gcVirtualPartnerSpeed = 3; // data while event is 12
constexpr std::uint16_t gcHrHighAlert = 4;         // data while event is 13

std::string MesgBytes(std::initializer_list<unsigned> bytes)
{
    std::string result;
    for (const unsigned byte : bytes)
        result.push_back(static_cast<char>(byte));
    return result;
}

TEST(FitMesg, AbsentFieldsGiveTheInvalidValues)
{
    const fit::Mesg record(fit::Profile::Record);
    EXPECT_EQ(record.GetName(), "record");
    EXPECT_EQ(record.GetFieldUINT8Value(3), 0xFF);
    EXPECT_EQ(record.GetFieldUINT8ZValue(3), 0);
    EXPECT_EQ(record.GetFieldSINT8Value(3), 0x7F);
    EXPECT_EQ(record.GetFieldUINT16Value(3), 0xFFFF);
    EXPECT_EQ(record.GetFieldSINT32Value(0), 0x7FFFFFFF);
    EXPECT_EQ(record.GetFieldUINT32Value(253), 0xFFFFFFFFu);
    EXPECT_EQ(record.GetFieldFLOAT32Value(2), 4294967296.0F);
    EXPECT_EQ(record.GetFieldFLOAT64Value(2), 18446744073709551616.0);
    EXPECT_EQ(record.GetFieldSTRINGValue(2), L"");
    EXPECT_EQ(record.GetFieldNumValues(2, fit::mainFieldIndex), 0);

    const fit::Mesg unknown(std::uint16_t{98});
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_EQ(unknown.GetName(), "unknown");
    EXPECT_EQ(unknown.GetNum(), 0xFFFF);
    EXPECT_TRUE(unknown.CanSupportSubField(3, fit::activeSubFieldIndex));
    EXPECT_FALSE(unknown.CanSupportSubField(3, 0));
}

TEST(FitMesg, SubFieldsFollowTheirReferenceField)
{
    fit::Mesg event(gcEventMesg);
    event.SetFieldUINT16Value(gcDataField, 150, 0, gcHrHighAlert); // inactive
    EXPECT_FALSE(event.HasField(gcDataField));

    event.SetFieldUINT32Value(gcDataField, 150);
    EXPECT_EQ(event.GetFieldUINT8Value(gcDataField, 0, gcHrHighAlert), 0xFF);
    EXPECT_EQ(event.GetFieldUINT32Value(gcDataField, 0, fit::activeSubFieldIndex), 150u);
    EXPECT_EQ(event.GetField("hr_high_alert"), nullptr);
    EXPECT_EQ(event.GetActiveSubFieldIndex(gcDataField), fit::mainFieldIndex);

    event.SetFieldENUMValue(gcEventField, 13);
    EXPECT_EQ(event.GetActiveSubFieldIndex(gcDataField), gcHrHighAlert);
    EXPECT_EQ(event.GetActiveSubFieldIndexByFieldIndex(0), gcHrHighAlert);
    EXPECT_EQ(event.GetActiveSubFieldIndexByFieldIndex(9), fit::mainFieldIndex);
    EXPECT_EQ(event.GetFieldUINT8Value(gcDataField, 0, gcHrHighAlert), 150);
    ASSERT_NE(event.GetField("hr_high_alert"), nullptr);
    EXPECT_EQ(event.GetField("hr_high_alert")->GetNum(), gcDataField);
    EXPECT_EQ(event.GetField("data"), event.GetField(gcDataField));

    // The active sub-field's scale applies through 0xFFFE.
    event.SetFieldENUMValue(gcEventField, 12);
    event.SetFieldFLOAT64Value(gcDataField, 2.5, 0, fit::activeSubFieldIndex);
    EXPECT_EQ(event.GetFieldUINT32Value(gcDataField), 2500u);
    EXPECT_EQ(event.GetFieldSTRINGValue(gcDataField, 0, gcVirtualPartnerSpeed), L"2.5");
    EXPECT_EQ(event.GetFieldNumValues(gcDataField, gcHrHighAlert), 0);
    EXPECT_EQ(event.GetFieldNumValues(gcDataField, fit::activeSubFieldIndex), 1);
}

TEST(FitMesg, ReferenceValuesRoundHalvesAwayFromZero)
{
    // A reference field number 0 scaled by 100 (weight of weight_scale) stands in for event.
    struct Case
    {
        std::uint16_t stored;
        std::uint16_t active;
    };
    const Case cases[] = {{1250, gcHrHighAlert},
                          {1249, gcVirtualPartnerSpeed},
                          {1150, gcVirtualPartnerSpeed},
                          {0xFFFF, fit::mainFieldIndex}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        fit::Field weight("weight_scale", "weight");
        weight.SetUINT16Value(c.stored);
        fit::Mesg event(gcEventMesg);
        event.AddField(weight);
        EXPECT_EQ(event.GetActiveSubFieldIndex(gcDataField), c.active);
    }
}

TEST(FitMesg, TwoActiveSubFieldsGiveTheLowerPosition)
{
    fit::Mesg step("workout_step");
    step.SetFieldENUMValue(1, 6); // duration_type: repeat_steps is position 4
    EXPECT_EQ(step.GetActiveSubFieldIndex(4), 4);
    step.SetFieldENUMValue(3, 1); // target_type: target_hr_zone is position 1
    EXPECT_EQ(step.GetActiveSubFieldIndex(4), 1);
}

TEST(FitMesg, FieldsKeepTheirPositions)
{
    fit::Mesg record(fit::Profile::Record);
    record.SetLocalNum(5);
    record.SetLocalNum(16);
    EXPECT_EQ(record.GetLocalNum(), 5);

    record.SetFieldUINT8Value(3, 60);
    record.SetFieldUINT16Value(2, 2600);
    fit::Field heartRate("record", "heart_rate");
    heartRate.SetUINT8Value(70);
    record.AddField(heartRate);
    EXPECT_EQ(record.GetFieldUINT8Value(3), 60);
    record.SetField(heartRate);
    EXPECT_EQ(record.GetFieldUINT8Value(3), 70);
    EXPECT_EQ(record.GetFieldByIndex(0)->GetNum(), 3);
    EXPECT_EQ(record.GetFieldByIndex(2), nullptr);

    fit::Mesg other(fit::Profile::Record);
    other.SetFieldUINT16Value(2, 2605);
    other.SetFieldUINT32Value(253, 1000);
    fit::Mesg lap(std::uint16_t{19});
    lap.SetFieldUINT32Value(253, 7);
    record.SetFields(lap);
    EXPECT_EQ(record.GetNumFields(), 2);
    record.SetFields(other);
    ASSERT_EQ(record.GetNumFields(), 3);
    EXPECT_EQ(record.GetFieldByIndex(0)->GetNum(), 3);
    EXPECT_EQ(record.GetFieldByIndex(1)->GetNum(), 2);
    EXPECT_EQ(record.GetFieldUINT16Value(2), 2605);
    EXPECT_EQ(record.GetFieldUINT32Value(253), 1000u);

    // A setter that stores nothing still leaves the field it created.
    fit::Mesg software("software");
    software.SetFieldFLOAT64Value(5, 1.0);
    ASSERT_TRUE(software.HasField(5));
    EXPECT_EQ(software.GetFieldNumValues(5, fit::mainFieldIndex), 0);
}

TEST(FitMesg, WriteLaysFieldsOutByTheDefinition)
{
    fit::Mesg record(fit::Profile::Record);
    record.SetLocalNum(3);
    record.SetFieldUINT16Value(2, 0x1234);
    std::ostringstream own;
    EXPECT_EQ(record.Write(own), 3);
    EXPECT_EQ(own.str(), MesgBytes({0x03, 0x34, 0x12}));

    fit::MesgDefinition definition(record);
    fit::FieldDefinition padded;
    for (const auto& [num, size, type] : {std::tuple{3, 1, 0x02}, {13, 2, 0x83}, {50, 4, 0x8C}})
    {
        padded.SetNum(std::uint8_t(num));
        padded.SetSize(std::uint8_t(size));
        padded.SetType(std::uint8_t(type));
        definition.AddField(padded);
    }
    std::ostringstream out;
    EXPECT_EQ(record.Write(out, &definition), 10);
    EXPECT_EQ(out.str(), MesgBytes({0x03, 0x34, 0x12, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}));

    padded.SetType(0x1F);
    definition.AddField(padded);
    std::ostringstream bad;
    EXPECT_EQ(record.Write(bad, &definition), 0);
}

TEST(FitMesgDefinition, WritesHeaderAndFields)
{
    fit::MesgDefinition definition;
    definition.SetNum(0x0114);
    definition.SetLocalNum(0x12);
    std::ostringstream empty;
    EXPECT_EQ(definition.Write(empty), 6u);
    EXPECT_EQ(empty.str(), MesgBytes({0x42, 0, 0, 0x14, 0x01, 0}));

    fit::Mesg record(fit::Profile::Record);
    record.SetFieldSINT32Value(0, -1);
    const fit::MesgDefinition fromRecord(record);
    std::ostringstream out;
    EXPECT_EQ(fromRecord.Write(out), 9u);
    EXPECT_EQ(out.str(), MesgBytes({0x40, 0, 0, 20, 0, 1, 0, 4, 0x85}));
}

TEST(FitMesgDefinition, Supports)
{
    fit::MesgDefinition wide;
    wide.SetNum(20);
    fit::FieldDefinition field;
    field.SetNum(2);
    field.SetSize(4);
    field.SetType(0x84);
    wide.AddField(field);
    field.SetNum(3);
    field.SetSize(1);
    wide.AddField(field);

    fit::MesgDefinition narrow = wide;
    narrow.GetFields()[0].SetSize(2);
    EXPECT_TRUE(wide.Supports(narrow));
    EXPECT_FALSE(narrow.Supports(wide));
    EXPECT_NE(wide, narrow);

    fit::MesgDefinition extra = narrow;
    field.SetNum(4);
    extra.AddField(field);
    EXPECT_FALSE(wide.Supports(extra));

    narrow.SetLocalNum(1);
    EXPECT_FALSE(wide.Supports(narrow));

    fit::Mesg record(fit::Profile::Record);
    record.SetFieldUINT16Value(2, 1);
    EXPECT_TRUE(wide.Supports(record));
    record.SetFieldUINT8Value(4, 1);
    EXPECT_FALSE(wide.Supports(record));
}
} // namespace
