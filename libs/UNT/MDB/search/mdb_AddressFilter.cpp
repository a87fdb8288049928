/*
 * Decides whether a road link lies in a wanted city, state or country and has a wanted postcode.
 * The link's address header gives several parallel lists (cities, postcodes, extra cities), which
 * are walked in step, one item of each per address range. Each city found is compared directly or
 * through its city record, and the walk ends at the first range that fits. A whole filter is a
 * series of such walks, one per entry, until one passes. Results go out through a pointer that is
 * cleared first, so a failed read never leaves a pass behind.
 */
#include "UNT/MDB/search/mdb_AddressFilter.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <memory>

namespace
{
// Used for an entry or postcode that does not filter, and also for a city value or list side that
// is absent.
constexpr std::uint32_t gcAdrFilterNone = 0xFFFFFFFF;
// Bounds the walk even if the lists never report their end. Running into it is no error: the link
// just does not qualify.
constexpr int gcAdrFilterMaxRanges = 1024;

// One list of the link with its own byte reader.
struct AdrFilterList_t
{
    // Points into the address header of the caller, which has to live as long as this object is
    // used.
    mdb_list_state_type* list = nullptr;
    bool self_kinded = false;
    mdb_fbuf_type reader{};
    std::uint8_t buffer[16] = {};

    // Each list needs a reader of its own, because the lists lie at different positions in one
    // file and are read in turns. An empty list succeeds without setting up its reader.
    int Start(MDB_file_hndl_type file, mdb_list_state_type* state, bool self)
    {
        list = state;
        self_kinded = self;
        if (state->bytes_left <= 0)
            return MDB_STATUS_SUCCESS;
        return mdb_fbuf_init(&reader, file, state->position, buffer, sizeof buffer);
    }
    int Next() { return mdb_get_nxt_list_item(list, &reader); }
};

// Whether one city value passes the entry.
int AdrFilterCity(MDB_work_area_tag_type* wa, std::uint32_t city, const MDB_csc_type* entry,
                  bool* passes)
{
    if (entry->kind == MDB_CSC_CITY)
    {
        *passes = city == entry->id && city != 0 && city != gcAdrFilterNone;
        return MDB_STATUS_SUCCESS;
    }
    // Stays 0 when the city record cannot be read, so a failure also reports no pass.
    std::uint8_t ok = 0;
    const int status = mdb_city_has_csc(wa, city, entry, &ok);
    *passes = ok != 0;
    return status;
}

// Whether either side of a list item passes the entry.
int AdrFilterSides(MDB_work_area_tag_type* wa, const AdrFilterList_t& l, const MDB_csc_type* entry,
                   bool* passes)
{
    *passes = false;
    std::uint32_t values[2] = {static_cast<std::uint32_t>(l.list->first),
                               static_cast<std::uint32_t>(l.list->second)};
    for (int i = 0; i < 2 && !*passes; ++i)
    {
        std::uint32_t v = values[i];
        // An absent side is skipped, and so is a right side equal to the left, which would only
        // repeat the same lookup.
        if (v == gcAdrFilterNone || (i == 1 && v == values[0]))
            continue;
        // These values carry two extra low bits below the city: 42 becomes city 10. The test for
        // all ones has to come before the shift, which would turn it into 0x3FFFFFFF and let it
        // through as a city.
        if (l.self_kinded)
            v >>= 2;
        const int status = AdrFilterCity(wa, v, entry, passes);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_city_has_csc(MDB_work_area_tag_type* wa, std::uint32_t city, const MDB_csc_type* entry,
                     std::uint8_t* passes)
{
    *passes = 0;
    // City 0 and all ones name no city and pass no entry, even one with the same id.
    if (city == 0 || city == gcAdrFilterNone)
        return MDB_STATUS_SUCCESS;
    if (entry->kind == MDB_CSC_CITY)
    {
        *passes = city == entry->id ? 1 : 0;
        return MDB_STATUS_SUCCESS;
    }
    // An unknown kind passes nothing and is not reported as an error.
    if (entry->kind != MDB_CSC_REGION && entry->kind != MDB_CSC_COUNTRY)
        return MDB_STATUS_SUCCESS;
    std::uint16_t state = 0;
    std::uint16_t country = 0;
    const int status = mdb_get_city_sc_info(wa, city, &state, &country);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // State and country numbers have 16 bits, so an entry id above 65535 matches none.
    const std::uint32_t place = entry->kind == MDB_CSC_REGION ? state : country;
    *passes = place == entry->id ? 1 : 0;
    return MDB_STATUS_SUCCESS;
}

// Item n of every list belongs to address range n, so place and postcode must fit in the same
// step. If one range has city 7 with postcode 100 and the next city 8 with postcode 200, then city
// 7 with postcode 200 does not qualify.
int mdb_lnk_has_csc_pcode(MDB_work_area_tag_type* wa, const MDB_ulnk_hdr_type* link,
                          const MDB_csc_type* entry, std::uint32_t postcode,
                          std::uint8_t* qualifies, const mdb_lnk_loc_type* location)
{
    *qualifies = 0;
    const bool place = entry && entry->id != gcAdrFilterNone;
    const bool code = postcode != gcAdrFilterNone;
    // With nothing to filter by, the link qualifies without its address data being read.
    if (!place && !code)
    {
        *qualifies = 1;
        return MDB_STATUS_SUCCESS;
    }
    auto h = std::make_unique<mdb_uadr_hdr_type>();
    int status = mdb_get_adr_hdr(wa, link, h.get(), location, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_file_hndl_type file = wa->net.net_file;
    AdrFilterList_t cities, postcodes, extras[7];
    if (place)
        status = cities.Start(file, &h->cities, false);
    if (status == MDB_STATUS_SUCCESS && code)
        status = postcodes.Start(file, &h->postcodes, false);
    // Extra city lists only matter for a place, so a search by postcode alone leaves them
    // unopened.
    const std::uint8_t extra_count = place ? h->extra_city_count : 0;
    for (std::uint8_t i = 0; i < extra_count && status == MDB_STATUS_SUCCESS; ++i)
        status = extras[i].Start(file, &h->extra_cities[i].list, h->extra_cities[i].self_kinded);
    for (int step = 0; step < gcAdrFilterMaxRanges && status == MDB_STATUS_SUCCESS; ++step)
    {
        bool place_match = false;
        // Stays true only if every list in use has ended, so a short list does not cut off the
        // longer ones.
        bool ended = true;
        if (place)
        {
            if ((status = cities.Next()) != MDB_STATUS_SUCCESS)
                break;
            ended = ended && h->cities.end;
            if ((status = AdrFilterSides(wa, cities, entry, &place_match)) != MDB_STATUS_SUCCESS)
                break;
            // Every extra list moves on with the ranges, so that each stays in step even
            // when the city list already matched.
            for (std::uint8_t i = 0; i < extra_count; ++i)
            {
                if ((status = extras[i].Next()) != MDB_STATUS_SUCCESS)
                    break;
                ended = ended && extras[i].list->end;
                bool extra_match = false;
                status = AdrFilterSides(wa, extras[i], entry, &extra_match);
                if (status != MDB_STATUS_SUCCESS)
                    break;
                place_match = place_match || extra_match;
            }
            if (status != MDB_STATUS_SUCCESS)
                break;
        }
        bool match = place_match;
        if (code)
        {
            if ((status = postcodes.Next()) != MDB_STATUS_SUCCESS)
                break;
            ended = ended && h->postcodes.end;
            const mdb_list_state_type& p = *postcodes.list;
            // Once the postcode list has ended, its two sides are no longer taken as a range and
            // cannot match.
            const bool code_match = !p.end && (static_cast<std::uint32_t>(p.first) == postcode ||
                                               static_cast<std::uint32_t>(p.second) == postcode);
            match = (!place || place_match) && code_match;
        }
        if (match)
        {
            *qualifies = 1;
            break;
        }
        // Tested after the match, so what the last step delivered is still judged.
        if (ended)
            break;
    }
    return status;
}

int mdb_is_csc_match(MDB_work_area_tag_type* wa, const MDB_csc_type* entries, std::uint32_t count,
                     std::uint32_t postcode, const MDB_ulnk_hdr_type* link,
                     const mdb_lnk_loc_type* location, std::uint8_t* passes)
{
    *passes = 0;
    if (count == 0 && postcode == gcAdrFilterNone)
    {
        *passes = 1;
        return MDB_STATUS_SUCCESS;
    }
    // A null entry stands for any place and leaves the postcode as the only condition.
    if (count == 0)
        return mdb_lnk_has_csc_pcode(wa, link, nullptr, postcode, passes, location);
    // Entries are alternatives, while the postcode must hold along with whichever one passes. Each
    // call clears the result and reads the link's address data again; the first pass or failed
    // read ends the loop.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const int status = mdb_lnk_has_csc_pcode(wa, link, &entries[i], postcode, passes, location);
        if (status != MDB_STATUS_SUCCESS || *passes)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}
