#include "fit-decoder/fit_Mesgs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace
{
static_assert(std::is_base_of_v<fit::Mesg, fit::DebugAntfsHostMesg>);
static_assert(std::is_base_of_v<fit::Mesg, fit::QuillonFieldDataMesg>);
static_assert(!std::is_base_of_v<fit::MesgWithEvent, fit::RecordMesg>);
static_assert(std::is_base_of_v<fit::MesgWithEvent, fit::SessionMesg>);
static_assert(std::is_base_of_v<fit::MesgWithEvent, fit::LengthMesg>);

TEST(FitMesgs, TypedMessagesCopyTheDecodedOne)
{
    fit::Mesg decoded(fit::Profile::Record);
    decoded.SetLocalNum(2);
    decoded.SetFieldUINT8Value(3, 61);
    const fit::RecordMesg record(decoded);
    EXPECT_EQ(record.GetNum(), 20);
    EXPECT_EQ(record.GetLocalNum(), 2);
    EXPECT_EQ(record.GetFieldUINT8Value(3), 61);
}

TEST(FitMesgs, EventAccessorsUseTheirMessagesFields)
{
    fit::LapMesg lap{fit::Mesg(std::uint16_t{19})};
    fit::MesgWithEvent& event = lap;
    EXPECT_EQ(event.GetTimestamp(), 0xFFFFFFFFu);
    EXPECT_EQ(event.GetEvent(), 0xFF);
    EXPECT_EQ(event.GetEventType(), 0xFF);
    EXPECT_EQ(event.GetEventGroup(), 0xFF);
    event.SetTimestamp(1000);
    event.SetEvent(9);
    event.SetEventType(1);
    event.SetEventGroup(4);
    EXPECT_EQ(lap.GetFieldUINT32Value(253), 1000u);
    EXPECT_EQ(lap.GetFieldENUMValue(0), 9);
    EXPECT_EQ(lap.GetFieldENUMValue(1), 1);
    EXPECT_EQ(lap.GetFieldUINT8Value(26), 4);
    EXPECT_EQ(event.GetEventGroup(), 4);

    fit::ActivityMesg activity{fit::Mesg(std::uint16_t{34})};
    activity.SetEvent(26);
    activity.SetEventGroup(2);
    EXPECT_EQ(activity.GetFieldENUMValue(3), 26);
    EXPECT_EQ(activity.GetFieldUINT8Value(6), 2);
}
} // namespace
