#include "fit-decoder/fit_Profile.h"
#include "fit-decoder/fit_ProfileTables.h"
#include "fit-decoder/tests/fit_FitBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace
{
using fit::Profile;
using fit_test::gcByte;
using fit_test::gcEnum;
using fit_test::gcSint32;
using fit_test::gcSint8;
using fit_test::gcString;
using fit_test::gcUint16;
using fit_test::gcUint32;
using fit_test::gcUint8;

constexpr std::uint16_t gcInvalid = 0xFFFF;

// Base type codes.

const Profile::FIELD_ENTRY* FieldByNum(const Profile::MESG_ENTRY& mesg, std::uint8_t num)
{
    for (std::uint16_t i = 0; i < mesg.mNumFields; ++i)
        if (mesg.mFields[i].mNum == num)
            return &mesg.mFields[i];
    return nullptr;
}

TEST(FitProfile, HoldsTheTotalsAndKeepsItsInvariants)
{
    std::size_t fields = 0, subFields = 0, refValues = 0, components = 0;
    std::size_t withSubFields = 0, withComponents = 0;
    std::set<std::string_view> mesgNames;
    std::set<std::uint16_t> mesgNums;
    for (const Profile::MESG_ENTRY& mesg : Profile::mesgs)
    {
        SCOPED_TRACE(std::string(mesg.mName));
        EXPECT_TRUE(mesgNames.insert(mesg.mName).second);
        EXPECT_TRUE(mesgNums.insert(mesg.mNum).second);
        std::set<std::uint8_t> fieldNums;
        std::set<std::string_view> fieldNames;
        for (const Profile::FIELD_ENTRY& field : std::span(mesg.mFields, mesg.mNumFields))
        {
            SCOPED_TRACE(std::string(field.mName));
            EXPECT_TRUE(fieldNums.insert(field.mNum).second);
            EXPECT_TRUE(fieldNames.insert(field.mName).second);
            EXPECT_EQ(field.mComponents == nullptr, field.mNumComponents == 0);
            EXPECT_EQ(field.mSubFields == nullptr, field.mNumSubFields == 0);
            EXPECT_NE(field.mScale, 0.0f);
            ++fields;
            subFields += field.mNumSubFields;
            components += field.mNumComponents;
            withSubFields += field.mNumSubFields > 0;
            withComponents += field.mNumComponents > 0;
            for (const auto& component : std::span(field.mComponents, field.mNumComponents))
                EXPECT_TRUE(component.mFieldNum == Profile::gcNoTargetField ||
                            FieldByNum(mesg, component.mFieldNum) != nullptr);
            for (const auto& subField : std::span(field.mSubFields, field.mNumSubFields))
            {
                ASSERT_GT(subField.mNumRefValues, 0);
                refValues += subField.mNumRefValues;
                for (const auto& refValue : std::span(subField.mRefValues, subField.mNumRefValues))
                {
                    EXPECT_NE(FieldByNum(mesg, refValue.mRefFieldNum), nullptr);
                    EXPECT_EQ(refValue.mRefFieldNum, subField.mRefValues[0].mRefFieldNum);
                    EXPECT_GE(refValue.mValue, 0);
                    EXPECT_LE(refValue.mValue, 30);
                }
            }
        }
    }
    EXPECT_EQ(std::size(Profile::mesgs), 102u);
    EXPECT_EQ(fields, 1095u);
    EXPECT_EQ(subFields, 93u);
    EXPECT_EQ(refValues, 118u);
    EXPECT_EQ(components, 396u);
    EXPECT_EQ(withSubFields, 29u);
    EXPECT_EQ(withComponents, 33u);
}

TEST(FitProfile, FindsEveryMessageAndFieldByNumberAndByName)
{
    for (std::uint16_t i = 0; i < Profile::gcNumMesgs; ++i)
    {
        const Profile::MESG_ENTRY& mesg = Profile::mesgs[i];
        EXPECT_EQ(Profile::GetMesg(mesg.mNum), &mesg);
        EXPECT_EQ(Profile::GetMesg(mesg.mName), &mesg);
        for (std::uint16_t j = 0; j < mesg.mNumFields; ++j)
        {
            const Profile::FIELD_ENTRY& field = mesg.mFields[j];
            EXPECT_EQ(Profile::GetFieldIndex(mesg.mNum, field.mNum), j);
            EXPECT_EQ(Profile::GetField(mesg.mNum, field.mNum), &field);
            EXPECT_EQ(Profile::GetField(mesg.mName, field.mName), &field);
            for (std::uint16_t k = 0; k < field.mNumSubFields; ++k)
                EXPECT_EQ(Profile::GetSubField(mesg.mName, field.mName, field.mSubFields[k].mName),
                          &field.mSubFields[k]);
        }
    }
}

TEST(FitProfile, MessagesMissingFromTheProfileGiveNull)
{
    EXPECT_EQ(Profile::GetMesg(20)->mName, "record");
    for (const std::uint16_t num : {25, 54, 56, 98, 105, 107, 1000, 0xFFFF})
        EXPECT_EQ(Profile::GetMesg(num), nullptr) << num;
    for (const std::string_view name : {"Record", "recor", "record_", "", "RECORD"})
    {
        EXPECT_EQ(Profile::GetMesg(name), nullptr) << name;
        EXPECT_EQ(Profile::GetFieldIndex(name, "timestamp"), gcInvalid) << name;
        EXPECT_EQ(Profile::GetField(name, "timestamp"), nullptr) << name;
        EXPECT_EQ(Profile::GetSubField(name, "timestamp", "timestamp"), nullptr) << name;
    }
    EXPECT_EQ(Profile::GetFieldIndex(25, 0), gcInvalid);
    EXPECT_EQ(Profile::GetField(25, 0), nullptr);
    EXPECT_EQ(Profile::GetSubField(25, 0, 0), nullptr);
}

TEST(FitProfile, FieldLookups)
{
    EXPECT_EQ(Profile::GetFieldIndex(21, 3), 4);
    EXPECT_EQ(Profile::GetFieldIndex(21, 99), gcInvalid);
    EXPECT_EQ(Profile::GetField(21, 99), nullptr);
    EXPECT_EQ(Profile::GetFieldIndex("event", "Data"), gcInvalid);
    EXPECT_EQ(Profile::GetField("event", "dat"), nullptr);

    // A sub-field's name finds the field that holds it.
    EXPECT_EQ(Profile::GetFieldIndex("event", "timer_trigger"), 4);
    EXPECT_EQ(Profile::GetField("event", "timer_trigger"), Profile::GetField(21, 3));
    EXPECT_EQ(Profile::GetField("event", "timer_trigger")->mName, "data");
}

TEST(FitProfile, SubFieldLookups)
{
    EXPECT_EQ(Profile::GetSubField(21, 3, 17)->mName, "detected_motion_type");
    EXPECT_EQ(Profile::GetSubField(21, 3, 18), nullptr);
    EXPECT_EQ(Profile::GetSubField(21, 3, 0xFFFF), nullptr);
    EXPECT_EQ(Profile::GetSubField(21, 99, 0), nullptr);
    EXPECT_EQ(Profile::GetSubField(21, 253, 0), nullptr); // timestamp has none

    EXPECT_EQ(Profile::GetSubFieldIndex("lap", "total_cycles", "total_strokes"), 1);
    EXPECT_EQ(Profile::GetSubFieldIndex("lap", "total_cycles", "avg_running_cadence"), gcInvalid);
    EXPECT_EQ(Profile::GetSubFieldIndex("lap", "timestamp", "timestamp"), gcInvalid);
    EXPECT_EQ(Profile::GetSubFieldIndex("lap", "nothing", "total_strokes"), gcInvalid);
    EXPECT_EQ(Profile::GetSubField("lap", "total_cycles", "total_strides"),
              &fit::lapTotalCyclesSubFields[0]);
    EXPECT_EQ(Profile::GetSubField("lap", "total_cycles", "avg_running_cadence"), nullptr);
    // The field may be named by one of its sub-fields.
    EXPECT_EQ(Profile::GetSubField("lap", "total_strides", "total_strokes"),
              &fit::lapTotalCyclesSubFields[1]);
}

TEST(FitProfile, TablesCarryTheirNamesAndHangTogether)
{
    EXPECT_EQ(Profile::mesgs[Profile::FileId].mFields, fit::fileIdFields);
    EXPECT_EQ(std::size(fit::fileIdFields), 8u);
    EXPECT_EQ(Profile::GetField("lap", "total_cycles")->mSubFields, fit::lapTotalCyclesSubFields);
    EXPECT_EQ(fit::lapTotalCyclesSubFields[0].mRefValues, fit::lapTotalCyclesTotalStridesMaps);
    EXPECT_EQ(Profile::GetField("record", "compressed_speed_distance")->mComponents,
              fit::recordCompressedSpeedDistanceComponents);

    const auto& strokes = fit::lapTotalCyclesTotalStrokesMaps;
    ASSERT_EQ(fit::lapTotalCyclesSubFields[1].mNumRefValues, 2);
    EXPECT_EQ(strokes[0].mValue, 2);
    EXPECT_EQ(strokes[1].mValue, 5);
    EXPECT_EQ(strokes[1].mRefFieldNum, 25);
}

TEST(FitProfile, RecordIsAtPosition33WithTimestampFirst)
{
    EXPECT_EQ(Profile::Record, 33);
    EXPECT_EQ(Profile::mesgs[Profile::Record].mName, "record");
    EXPECT_EQ(Profile::mesgs[33].mFields[0].mName, "timestamp");
    EXPECT_EQ(Profile::mesgs[33].mFields[0].mNum, 253);
    EXPECT_EQ(Profile::mesgs[33].mFields[0].mType, gcUint32);
    EXPECT_EQ(Profile::mesgs[Profile::QuillonFieldData].mName, "quillon_field_data");
    EXPECT_EQ(Profile::mesgs[Profile::SlaveDevice].mNum, 106);
}

struct FieldCase_t
{
    const char* mMesg;
    const char* mField;
    std::uint8_t mNum;
    std::uint8_t mType;
    float mScale;
    float mOffset;
    const char* mUnits;
};

TEST(FitProfile, FieldsMatchTheirLists)
{
    const FieldCase_t cases[] = {
        {"record", "altitude", 2, gcUint16, 5, 500, "m"},
        {"record", "temperature", 13, gcSint8, 1, 0, "C"},
        {"record", "compressed_speed_distance", 8, gcByte, 1, 0, ""},
        {"location", "name", 0, gcString, 1, 0, ""},
        {"location", "position_lat", 1, gcSint32, 1, 0, "semicircles"},
        {"location", "position_long", 2, gcSint32, 1, 0, "semicircles"},
        {"location", "altitude", 4, gcUint16, 5, 500, "m"},
        {"location", "comment", 6, gcString, 1, 0, ""},
        {"course", "name", 5, gcString, 1, 0, ""},
        {"user_profile", "birth_year", 24, gcUint8, 1, -1900, ""},
        {"bike_profile", "crank_length", 19, gcUint8, 2, -110, "mm"},
        {"quillon_field_data", "install_angle", 31, gcUint16, 182.0444f, 0, "degrees"},
        {"file_id", "manufacturer_partner", 6, gcUint16, 1, 0, ""},
    };
    for (const FieldCase_t& c : cases)
    {
        SCOPED_TRACE(std::string(c.mMesg) + "." + c.mField);
        const Profile::FIELD_ENTRY* field = Profile::GetField(c.mMesg, c.mField);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->mNum, c.mNum);
        EXPECT_EQ(field->mType, c.mType);
        EXPECT_EQ(field->mScale, c.mScale);
        EXPECT_EQ(field->mOffset, c.mOffset);
        EXPECT_EQ(field->mUnits, c.mUnits);
    }
    // 65,536 stored units make about one turn.
    EXPECT_NEAR(65536 / Profile::GetField(102, 31)->mScale, 360.0, 0.001);
}

TEST(FitProfile, SubFieldsMatchTheirLists)
{
    const auto* setMotionType = Profile::GetSubField("event", "data", "set_motion_type");
    ASSERT_NE(setMotionType, nullptr);
    EXPECT_EQ(setMotionType->mScale, 11.0f);
    EXPECT_EQ(setMotionType->mUnits, "s,");
    EXPECT_EQ(setMotionType->mType, gcUint16);

    EXPECT_EQ(Profile::GetSubField("event", "data", "timer_trigger")->mType, gcEnum);
    EXPECT_EQ(Profile::GetSubField("file_id", "manufacturer_partner", "orvelt_partner")->mType,
              gcEnum);
    const auto* product = Profile::GetSubField("file_id", "product", "orvelt_product");
    ASSERT_EQ(product->mNumRefValues, 3);
    EXPECT_EQ(product->mRefValues[0].mValue, 1);
    EXPECT_EQ(product->mRefValues[1].mValue, 15);
    EXPECT_EQ(product->mRefValues[2].mValue, 13);

    std::size_t typeDiffers = 0;
    for (const Profile::MESG_ENTRY& mesg : Profile::mesgs)
        for (const Profile::FIELD_ENTRY& field : std::span(mesg.mFields, mesg.mNumFields))
            for (const auto& subField : std::span(field.mSubFields, field.mNumSubFields))
                typeDiffers += subField.mType != field.mType;
    EXPECT_EQ(typeDiffers, 21u);
}

// Every sub-field of glucose_influencer applies when field 0 holds 0: the first in table
// order is the active one.
TEST(FitProfile, GlucoseInfluencerSubFieldsTie)
{
    for (const char* fieldName : {"subtype", "amount"})
    {
        const Profile::FIELD_ENTRY* field = Profile::GetField("glucose_influencer", fieldName);
        ASSERT_NE(field, nullptr);
        ASSERT_GE(field->mNumSubFields, 2);
        for (const auto& subField : std::span(field->mSubFields, field->mNumSubFields))
        {
            ASSERT_EQ(subField.mNumRefValues, 1);
            EXPECT_EQ(subField.mRefValues[0].mRefFieldNum, 0);
            EXPECT_EQ(subField.mRefValues[0].mValue, 0);
        }
    }
    EXPECT_EQ(Profile::GetField("glucose_influencer", "subtype")->mSubFields[0].mName,
              "calories_subtype");
    EXPECT_EQ(Profile::GetField("glucose_influencer", "amount")->mSubFields[0].mName,
              "calories_amount");
}

TEST(FitProfile, ComponentsMatchTheirLists)
{
    const auto& speedDistance = fit::recordCompressedSpeedDistanceComponents;
    ASSERT_EQ(std::size(speedDistance), 2u);
    EXPECT_EQ(speedDistance[0].mFieldNum, 6);
    EXPECT_EQ(speedDistance[0].mBits, 12);
    EXPECT_EQ(speedDistance[0].mScale, 100.0f);
    EXPECT_EQ(speedDistance[0].mAccumulate, 0);
    EXPECT_EQ(speedDistance[1].mFieldNum, 5);
    EXPECT_EQ(speedDistance[1].mBits, 12);
    EXPECT_EQ(speedDistance[1].mScale, 16.0f);
    EXPECT_EQ(speedDistance[1].mAccumulate, 1);

    // A component's offset: 25:16-273 of sdm_field_data.data_1.
    const auto* data1 = Profile::GetField("sdm_field_data", "data_1");
    ASSERT_NE(data1, nullptr);
    EXPECT_EQ(data1->mComponents[24].mFieldNum, 25);
    EXPECT_EQ(data1->mComponents[24].mOffset, 273.0f);

    const auto* data15 = Profile::GetField("dsi_config", "data_15");
    ASSERT_NE(data15, nullptr);
    ASSERT_EQ(data15->mNumComponents, 172);
    unsigned bits = 0;
    unsigned skipped = 0;
    for (const auto& component : std::span(data15->mComponents, data15->mNumComponents))
    {
        bits += component.mBits;
        skipped += component.mFieldNum == Profile::gcNoTargetField;
    }
    EXPECT_EQ(bits, 1968u);
    EXPECT_EQ(skipped, 2u);
    // Groups repeat in order: (119:16, 120:8, 121:8, 122:16 ×3, 108:8 ×3, 109:8 ×3) ×10
    // begins after 3 + 15 + 8 components.
    const std::uint8_t group[] = {119, 120, 121, 122, 122, 122, 108, 108, 108, 109, 109, 109};
    for (std::size_t i = 0; i < 10 * std::size(group); ++i)
        EXPECT_EQ(data15->mComponents[26 + i].mFieldNum, group[i % std::size(group)]) << i;
}
} // namespace
