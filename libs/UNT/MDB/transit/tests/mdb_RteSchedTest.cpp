/*
 * Checks the search for the departure nearest to a given minute, drawn from entries of start,
 * headway and trip count, from a plain list of minutes, or from both. A table of cases runs
 * through one parameterized test, which calls the combined search and compares its status and both
 * outputs. A second test calls the interval search directly, since that one also reports which
 * entry won. Status 0 means that a departure was found, 3 that there was none.
 */
#include "UNT/MDB/transit/mdb_RteSched.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One question and its answer, in minutes. Forward asks for the first departure at or after t,
// backward for the last at or before it, and wait is the distance between the two. From 371
// forward the trips 360, 375, 390, 405 give 375 and a wait of 4; from 389 backward they give 375
// and 14.
struct SchedCase_t
{
    const char* name;
    std::vector<_rte_interval_frequency> entries;
    std::vector<std::uint16_t> times;
    bool backward;
    std::uint16_t t;
    int status;
    // Compared on failure too: when neither form has a departure, both outputs are 1440.
    std::uint16_t time;
    std::uint16_t wait;
};

const _rte_interval_frequency kSchedQuarterHour{360, 15, 4}; // 360, 375, 390, 405
// With a single trip the headway may be 0, so the search has to find the trip from the start
// alone, without dividing by the headway.
const _rte_interval_frequency kSchedOnce{480, 0, 1};
const std::vector<std::uint16_t> kSchedList{300, 420, 600};

// Every case goes through the combined search, which passes a lone form to its own search.
const SchedCase_t kSchedCases[] = {
    {"FrequencyForwardRoundsUp", {kSchedQuarterHour}, {}, false, 371, 0, 375, 4},
    {"FrequencyForwardAtDeparture", {kSchedQuarterHour}, {}, false, 390, 0, 390, 0},
    {"FrequencyForwardBeforeStart", {kSchedQuarterHour}, {}, false, 300, 0, 360, 60},
    {"FrequencyForwardPastLastTrip", {kSchedQuarterHour}, {}, false, 406, 3, 1440, 1440},
    {"FrequencyBackwardStopsAtLastTrip", {kSchedQuarterHour}, {}, true, 500, 0, 405, 95},
    {"FrequencyBackwardRoundsDown", {kSchedQuarterHour}, {}, true, 389, 0, 375, 14},
    {"FrequencyBackwardAtStart", {kSchedQuarterHour}, {}, true, 360, 0, 360, 0},
    {"FrequencyBackwardBeforeStart", {kSchedQuarterHour}, {}, true, 359, 3, 1440, 1440},
    {"SingleForwardEarlier", {kSchedOnce}, {}, false, 0, 0, 480, 480},
    {"SingleForwardAt", {kSchedOnce}, {}, false, 480, 0, 480, 0},
    {"SingleForwardLater", {kSchedOnce}, {}, false, 481, 3, 1440, 1440},
    {"SingleBackwardLater", {kSchedOnce}, {}, true, 1439, 0, 480, 959},
    {"SingleBackwardEarlier", {kSchedOnce}, {}, true, 479, 3, 1440, 1440},
    {"NoTripsForward", {{360, 15, 0}}, {}, false, 300, 3, 1440, 1440},
    {"NoTripsBackward", {{360, 15, 0}}, {}, true, 1000, 3, 1440, 1440},
    {"NoTripsSingleBackward", {{480, 0, 0}}, {}, true, 480, 3, 1440, 1440},
    {"ListForwardAtEntry", {}, kSchedList, false, 420, 0, 420, 0},
    {"ListForwardBetween", {}, kSchedList, false, 421, 0, 600, 179},
    {"ListForwardBeforeFirst", {}, kSchedList, false, 0, 0, 300, 300},
    {"ListForwardPastLast", {}, kSchedList, false, 601, 3, 1440, 1440},
    {"ListBackwardBetween", {}, kSchedList, true, 419, 0, 300, 119},
    {"ListBackwardAtEntry", {}, kSchedList, true, 600, 0, 600, 0},
    {"ListBackwardBeforeFirst", {}, kSchedList, true, 299, 3, 1440, 1440},
    {"ListDuplicatesTakeTheFirst", {}, {300, 420, 420, 420, 600}, true, 420, 0, 420, 0},
    {"EmptyList", {}, {}, false, 0, 3, 1440, 1440},
    {"ListCloserThanFrequency", {kSchedQuarterHour}, kSchedList, false, 406, 0, 420, 14},
    {"FrequencyCloserThanList", {kSchedQuarterHour}, kSchedList, false, 371, 0, 375, 4},
    {"EqualWaitsKeepFrequency", {{310, 0, 1}}, {290, 310}, false, 300, 0, 310, 10},
    {"FrequencyAtTimeIsFinal", {kSchedQuarterHour}, {600}, true, 375, 0, 375, 0},
    // A list without departure there answers 3 even though the entries gave one, which stays
    // in the outputs.
    {"ListNoneLeavesFrequency", {{700, 0, 1}}, kSchedList, false, 650, 3, 700, 50},
};

class RteSchedTest : public testing::TestWithParam<SchedCase_t>
{
};

TEST_P(RteSchedTest, BestDeparture)
{
    const SchedCase_t& c = GetParam();
    std::uint16_t time = 0;
    std::uint16_t wait = 0;
    // An empty vector may hand over a null pointer; its count of 0 tells the search that this form
    // is absent.
    EXPECT_EQ(c.status,
              rte_sched_get_best_time(c.entries.data(), static_cast<std::uint8_t>(c.entries.size()),
                                      c.times.data(), static_cast<std::uint8_t>(c.times.size()),
                                      c.backward, c.t, &time, &wait));
    EXPECT_EQ(c.time, time);
    EXPECT_EQ(c.wait, wait);
}

INSTANTIATE_TEST_SUITE_P(Cases, RteSchedTest, testing::ValuesIn(kSchedCases),
                         [](const testing::TestParamInfo<SchedCase_t>& info)
                         { return std::string(info.param.name); });

TEST(RteSchedIntervalTest, NearestEntryWinsAndTiesKeepTheEarlier)
{
    const _rte_interval_frequency entries[] = {
        {400, 0, 0},  // no trips: never a departure, though its start is nearest
        {420, 30, 3}, // 420, 450, 480
        {410, 20, 3}, // 410, 430, 450
        {415, 15, 2}, // 415, 430: ties with the entry before
    };
    std::uint8_t index = 0;
    std::uint16_t time = 0;
    std::uint16_t wait = 0;
    // From 421 the entries with trips offer 450, 430 and 430, so waits of 29, 9 and 9. A later
    // entry must be strictly nearer to take over, which leaves index 2.
    ASSERT_EQ(0, rte_sched_get_best_interval(entries, 4, 0, 421, &index, &time, &wait));
    EXPECT_EQ(2, index);
    EXPECT_EQ(430, time);
    EXPECT_EQ(9, wait);
    // A wait of 0 ends the search: a later entry cannot replace it.
    ASSERT_EQ(0, rte_sched_get_best_interval(entries, 4, 1, 450, &index, &time, &wait));
    EXPECT_EQ(1, index);
    EXPECT_EQ(450, time);
    EXPECT_EQ(0, wait);
    // With the entry without trips alone, index gets the marker for no entry rather than 0, which
    // would name a real one.
    ASSERT_EQ(3, rte_sched_get_best_interval(entries, 1, 0, 0, &index, &time, &wait));
    EXPECT_EQ(gcRteSchedNoEntry, index);
}
} // namespace
