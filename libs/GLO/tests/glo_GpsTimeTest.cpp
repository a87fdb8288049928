#include "GLO/glo_GpsTime.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

TEST(GpsTime, TheEpochIsTheLastDayOf1989)
{
    EXPECT_EQ(glo::GpsEpoch().Get(), 631065600);
    EXPECT_EQ(glo::GpsEpoch().StrUtc(), L"1989-12-31T00:00:00Z");
}

TEST(GpsTime, CountsSecondsFromTheEpoch)
{
    EXPECT_EQ(glo::GpsTime_t(glo::GpsEpoch()).Count(), 0u);
    const glo::GpsTime_t oneSecond(glo::Time_t(1989, 12, 31, 0, 0, 1));
    EXPECT_EQ(oneSecond.Count(), 1u);
    const glo::Optional_t<glo::Time_t> back = oneSecond;
    ASSERT_TRUE(back.IsKnown());
    EXPECT_EQ(back.Value().StrUtc(), L"1989-12-31T00:00:01Z");

    const glo::Time_t last(2038, 1, 19, 3, 14, 7);
    EXPECT_EQ(glo::GpsTime_t(last).Count(), 1516418047u);

    EXPECT_THROW(glo::GpsTime_t(glo::Time_t(1989, 12, 30, 23, 59, 59)), glo::OutOfRange_t);
    EXPECT_THROW(glo::GpsTime_t(glo::Time_t(0L)), glo::OutOfRange_t);
}

TEST(GpsTime, UnknownAndOutOfRangeCountsGiveUnknown)
{
    const struct
    {
        std::uint32_t count;
        const wchar_t* time;
    } cases[] = {
        {0u, nullptr},
        {0x7FFFFFFFu, nullptr},
        {0xFFFFFFFFu, nullptr},
        {0x7FFFFFFEu, nullptr},
        {1516418048u, nullptr},
        {0x80000000u, nullptr},
        {1516418047u, L"2038-01-19T03:14:07Z"},
        {2u, L"1989-12-31T00:00:02Z"},
    };
    for (const auto& c : cases)
    {
        const glo::Optional_t<glo::Time_t> time = glo::GpsTime_t(c.count);
        ASSERT_EQ(time.IsKnown(), c.time != nullptr) << c.count;
        if (c.time)
        {
            EXPECT_EQ(time.Value().StrUtc(), c.time) << c.count;
        }
    }
}
