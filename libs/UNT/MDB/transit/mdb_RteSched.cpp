/*
 * Finds the departure closest to a wanted minute, forwards or backwards in time, together with its
 * distance in minutes. Frequency entries are solved by arithmetic, one after another, and the
 * smallest wait wins; a sorted list is searched by bisection through compare_time_of_days.
 * rte_sched_get_best_time runs the entries first and then lets the list compete against the wait
 * they gave. The public searches set their outputs to the none values before looking, and no state
 * is kept between calls.
 */
#include "UNT/MDB/transit/mdb_RteSched.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>

namespace
{
// The departure of one entry nearest to t in the direction wanted, or false when it has none
// there. Sums are 16-bit as the stored fields are.
bool SchedEntryDeparture(const _rte_interval_frequency& e, bool backward, std::uint16_t t,
                         std::uint16_t* departure)
{
    // An entry of no trips has no departure; trips - 1 must not wrap to 65535 trips.
    if (e.trips == 0)
        return false;
    const std::uint16_t lastTrip = static_cast<std::uint16_t>(e.trips - 1);
    if (!backward)
    {
        const std::uint16_t last = static_cast<std::uint16_t>(e.start + e.headway * lastTrip);
        if (last < t)
            return false;
        // A headway of 0 has to leave here, because the rounding below divides by it.
        if (e.headway == 0 || e.start >= t)
        {
            *departure = e.start;
            return true;
        }
        // Rounds up to the first trip at or after t. Start 360, headway 15, 10 trips and t 400
        // give (40 + 14) / 15 = 3 steps, so 405. The test of last above keeps steps within the
        // trips.
        const std::uint32_t steps = (t - e.start + e.headway - 1u) / e.headway;
        *departure = static_cast<std::uint16_t>(e.start + e.headway * steps);
        return true;
    }
    if (e.start > t)
        return false;
    if (e.headway == 0 || e.start == t)
    {
        *departure = e.start;
        return true;
    }
    // Rounds down, then stops at the last trip. With the same entry, t 400 gives 2 steps and 390,
    // while t 1000 would give 42 steps and is held to 9, so 495.
    const std::uint32_t steps = std::min<std::uint32_t>((t - e.start) / e.headway, lastTrip);
    *departure = static_cast<std::uint16_t>(e.start + e.headway * steps);
    return true;
}
} // namespace

mdb_bscf_rslt_type compare_time_of_days(void* context, std::int32_t index)
{
    const auto* key = static_cast<const rte_sched_tod_key_type*>(context);
    const std::uint16_t entry = key->times[index];
    if (entry == key->t)
        return MDB_BSCF_MATCH;
    return entry > key->t ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

int rte_sched_get_best_interval(const _rte_interval_frequency* entries, std::uint8_t count,
                                std::uint8_t backward, std::uint16_t t, std::uint8_t* index_out,
                                std::uint16_t* time_out, std::uint16_t* wait_out)
{
    *index_out = gcRteSchedNoEntry;
    *time_out = gcRteSchedNoTime;
    *wait_out = gcRteSchedNoTime;
    std::uint16_t best = gcRteSchedNoTime;
    for (std::uint8_t i = 0; i < count; ++i)
    {
        std::uint16_t departure = 0;
        if (!SchedEntryDeparture(entries[i], backward != 0, t, &departure))
            continue;
        const auto wait = static_cast<std::uint16_t>(backward ? t - departure : departure - t);
        // On equal waits the lower index stays. An index is at most 254 here, so it can't be
        // mistaken for gcRteSchedNoEntry.
        if (wait >= best)
            continue;
        best = wait;
        *index_out = i;
        *time_out = departure;
        *wait_out = wait;
        if (wait == 0)
            break;
    }
    return *index_out == gcRteSchedNoEntry ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

int rte_sched_get_best_tod(const std::uint16_t* times, std::uint8_t count, std::uint8_t backward,
                           std::uint16_t t, std::uint16_t* time_out, std::uint16_t* wait_out)
{
    *time_out = gcRteSchedNoTime;
    *wait_out = gcRteSchedNoTime;
    rte_sched_tod_key_type key{times, t};
    std::int32_t at = 0;
    // For the list 400, 420, 450 and t 430 the place is 2: forwards 450 with a wait of 20,
    // backwards 420 with a wait of 10. Past either end the index leaves the list and there is no
    // departure.
    if (mdb_binary_search(compare_time_of_days, &key, 0, std::int32_t{count} - 1, &at) == 0)
    {
        // at is where t would go: the first later entry; the one before it is earlier.
        if (backward)
            --at;
        if (at < 0 || at >= count)
            return MDB_STATUS_NOTHING;
    }
    *time_out = times[at];
    *wait_out = static_cast<std::uint16_t>(backward ? t - times[at] : times[at] - t);
    return MDB_STATUS_SUCCESS;
}

int rte_sched_get_best_time(const _rte_interval_frequency* entries, std::uint8_t entry_count,
                            const std::uint16_t* times, std::uint8_t time_count,
                            std::uint8_t backward, std::uint16_t t, std::uint16_t* time_out,
                            std::uint16_t* wait_out)
{
    *time_out = gcRteSchedNoTime;
    *wait_out = gcRteSchedNoTime;
    if (entry_count == 0)
        return rte_sched_get_best_tod(times, time_count, backward, t, time_out, wait_out);
    std::uint8_t index = 0;
    const int status =
        rte_sched_get_best_interval(entries, entry_count, backward, t, &index, time_out, wait_out);
    // A wait of 0 can't be beaten, so the list is not searched.
    if ((status == MDB_STATUS_SUCCESS && *wait_out == 0) || time_count == 0)
        return status;
    std::uint16_t listTime = 0;
    std::uint16_t listWait = 0;
    const int listStatus =
        rte_sched_get_best_tod(times, time_count, backward, t, &listTime, &listWait);
    if (listStatus != MDB_STATUS_SUCCESS)
        return listStatus;
    // When the entries found nothing, *wait_out still holds 1440, so a list departure with a
    // shorter wait is taken.
    if (listWait < *wait_out)
    {
        *time_out = listTime;
        *wait_out = listWait;
    }
    return MDB_STATUS_SUCCESS;
}
