/*
 * Runs the directory's searches in two ways. Name searches for cities, postal codes, features and
 * streets let the engine find the first match and then step from the record kept in the search
 * object. Address and intersection searches run the engine once, fill an array of slots in the
 * search, and then hand out one copied slot per next call. In both, the caller's item is refilled
 * until the end, when it is deleted and set to null. A postal code finder record can also be
 * resolved to its map, position, text and the name of its country or state.
 */
#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/factory/mpl_MdrMapCache.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/index/mdb_MdrPcodeFind.h"
#include "UNT/MDB/index/mdb_MdrPcodeFndrAdrSearch.h"
#include "UNT/MDB/index/mdb_MdrPcodeSplfnd.h"
#include "UNT/MDB/search/mdb_NearestAddr.h"
#include "UNT/MDB/tile/mdb_AddressNumber.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_PostcodeFinder.h"
#include "WIN/win_DebugServer.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace mpl
{
namespace
{
// Stands for no city in the criteria, and also fills the filter's first field when the filter is
// off.
constexpr std::uint32_t gcDirectorySearchAny = 0xFFFFFFFF;
constexpr std::size_t gcDirectorySearchCrossingBuffer = 102400;
constexpr std::uint16_t gcDirectorySearchExtractPoints = 0x101;
// Distance, in the same units as a result's lat and lon, by which a house that has no point of its
// own is moved sideways off the street line.
constexpr double gcDirectorySearchHouseOffset = 512.0;

// The first result of a name search: null when nothing is found, the search's new item on 0,
// SearchException_t with the searched text on any other engine status.
template <class Found, class Search, class Criteria, class Produce>
Found* DirectorySearchFirst(const MapDirectory_t& directory, Search& search,
                            const Criteria& criteria, int status, std::uint16_t line,
                            const char* function, Produce produce)
{
    // The engine call has already been made by the time this runs, as its status is an argument.
    // Nothing found is an ordinary outcome and must be tested before the general failure check, or
    // an unmatched text would throw.
    if (status == MDB_STATUS_NOTHING)
        return nullptr;
    if (status != MDB_STATUS_SUCCESS)
        throw SearchException_t(__FILE__, line, status,
                                glo::wstring(criteria.Text(), directory.Encoding()), function);
    // The caller supplies produce because some searches need the directory to build their item and
    // others do not.
    Found* found = nullptr;
    produce(search, found);
    return found;
}

// The next result of a name search: the item refilled on 0, deleted at the end (3 or 4).
template <class Found, class Search, class Produce>
void DirectorySearchNext(Found*& current, Search& search, int status, std::uint16_t line,
                         const char* function, Produce produce)
{
    if (status == MDB_STATUS_SUCCESS)
        return produce(search, current);
    // The end of the matches passes this check as an accepted status. The check stands before the
    // delete, so if it throws, the caller's item is still intact and still the caller's to free.
    MdbAssert(status, __FILE__, line, MdbNotFoundOk, 0, function);
    delete current;
    current = nullptr;
}

// Ends a slot walk the way the name searches end: the item is freed and the null pointer tells the
// caller to stop. The address and intersection walks share it.
template <class Found> void DirectorySearchEnd(Found*& current)
{
    delete current;
    current = nullptr;
}

// The street's matches in the maps (all of them when the list is empty), restricted to the
// city when one is given: the count to search, 0 for none. A list that overflows its room is
// searched whole.
std::uint32_t DirectorySearchMatches(const MapDirectory_t& directory, std::uint32_t street,
                                     std::vector<MDB_mdr_strt_mtch_type>& matches,
                                     const std::vector<unsigned>& maps,
                                     const MDB_mdr_area_sel_type& filter)
{
    std::uint32_t count = 0;
    // The vector's size is the room offered to the engine, so callers must size it beforehand;
    // reserving space is not enough.
    const std::uint32_t capacity = static_cast<std::uint32_t>(matches.size());
    const int status = MDB_mdr_get_street_mtch_list(
        &directory.WorkArea(), street, matches.data(), &count, capacity, maps.data(),
        static_cast<std::uint32_t>(maps.size()), false, &filter, true, nullptr);
    // This test has to come before the failure test, because a full list is still usable. With
    // room for 40 matches and a reported count of 55, the result is 40, which keeps later reads
    // inside the vector.
    if (status == MDB_STATUS_LIMIT || count > capacity)
        return capacity;
    // Other engine failures count as no match, so the address and intersection searches then end
    // with null instead of an exception.
    if (status != MDB_STATUS_SUCCESS)
        return 0;
    return count;
}

// Builds the engine's area filter. City 17 gives {17, 1}, which restricts the search, while the
// no-city value gives a second field of 0, which leaves it unrestricted.
MDB_mdr_area_sel_type DirectorySearchCityFilter(unsigned city)
{
    if (city != gcDirectorySearchAny)
        return MDB_mdr_area_sel_type{city, 1};
    return MDB_mdr_area_sel_type{gcDirectorySearchAny, 0};
}

// A line record the engine reads street lines into; it owns the points the engine allocates.
class DirectorySearchLine_t
{
public:
    // The record must be initialised before the engine sees it, and the destructor frees the
    // points on each way out, including early returns and exceptions.
    DirectorySearchLine_t() { MDB_init_line(&mLine, 0); }
    ~DirectorySearchLine_t() { mdb_free_ual(&mLine.ual); }
    // A copy would hold the same point storage and free it a second time, so copying is ruled out.
    DirectorySearchLine_t(const DirectorySearchLine_t&) = delete;
    DirectorySearchLine_t& operator=(const DirectorySearchLine_t&) = delete;
    MDB_uline_type* Get() { return &mLine; }

private:
    MDB_uline_type mLine{};
};

// The slot searches call this when the medium disappears under them and then return null. The loss
// is visible only in the debug output, and the caller cannot tell it from a search without
// results.
void DirectorySearchMediaGone(const fil::MediaUnavailable_t& e)
{
    win::DebugServer().PrintStr(L"Map directory search: the medium went away: ");
    win::DebugServer().PrintStr((e.Reason() + L"\n").c_str());
}
} // namespace

FoundCities_t MapDirectory_t::FindCities(const CityCriteria_t& criteria) const
{
    return FoundCities_t(criteria, *this, &MapDirectory_t::FindFirstCity,
                         &MapDirectory_t::FindNextCity);
}

FoundCity_t* MapDirectory_t::FindFirstCity(CitySearch_t& search,
                                           const CityCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    // The criteria must be accepted before the engine call, which writes its match into the
    // search's record.
    search.AcceptCriteria(criteria, SortWorkArea());
    // The record is the position of the search: this call sets it and FindNextCity steps on from
    // it. Using one search object for two walks at once would mix up their positions.
    const int status =
        MDB_mdr_splfnd_nrst_city(&mWorkArea, criteria.Text().c_str(), &search.Record(), 0);
    return DirectorySearchFirst<FoundCity_t>(
        *this, search, criteria, status, __LINE__, "MDB_mdr_splfnd_nrst_city",
        [](CitySearch_t& s, FoundCity_t*& f) { s.ProduceResult(f); });
}

void MapDirectory_t::FindNextCity(FoundCity_t*& current, CitySearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    // The step happens while the arguments are evaluated, so the helper only has to sort out the
    // status: refill the item, or end the walk.
    DirectorySearchNext(current, search, MDB_mdr_splfnd_nxt_city(&mWorkArea, &search.Record()),
                        __LINE__, "MDB_mdr_splfnd_nxt_city",
                        [](CitySearch_t& s, FoundCity_t*& f) { s.ProduceResult(f); });
}

FoundEuroPostalCodes_t
MapDirectory_t::FindEuroPostalCodes(const EuroPostalCodeCriteria_t& criteria) const
{
    return FoundEuroPostalCodes_t(criteria, *this, &MapDirectory_t::FindFirstEuroPostalCode,
                                  &MapDirectory_t::FindNextEuroPostalCode);
}

FoundEuroPostalCode_t*
MapDirectory_t::FindFirstEuroPostalCode(EuroPostalCodeSearch_t& search,
                                        const EuroPostalCodeCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria, SortWorkArea());
    // Follows the same pattern as the city search, but over the postal code finder records, which
    // have their own pair of engine functions. The first and next functions of a pair must stay
    // together, since they share the record's type and state.
    const int status =
        MDB_mdr_splfnd_nrst_pcode_fndr(&mWorkArea, criteria.Text().c_str(), &search.Record());
    return DirectorySearchFirst<FoundEuroPostalCode_t>(
        *this, search, criteria, status, __LINE__, "MDB_mdr_splfnd_nrst_pcode_fndr",
        [](EuroPostalCodeSearch_t& s, FoundEuroPostalCode_t*& f) { s.ProduceResult(f); });
}

void MapDirectory_t::FindNextEuroPostalCode(FoundEuroPostalCode_t*& current,
                                            EuroPostalCodeSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    DirectorySearchNext(
        current, search, MDB_mdr_splfnd_nxt_pcode_fndr(&mWorkArea, &search.Record()), __LINE__,
        "MDB_mdr_splfnd_nxt_pcode_fndr",
        [](EuroPostalCodeSearch_t& s, FoundEuroPostalCode_t*& f) { s.ProduceResult(f); });
}

FoundFeatures_t MapDirectory_t::FindFeatures(const FeatureCriteria_t& criteria) const
{
    return FoundFeatures_t(criteria, *this, &MapDirectory_t::FindFirstFeature,
                           &MapDirectory_t::FindNextFeature);
}

FoundFeature_t* MapDirectory_t::FindFirstFeature(FeatureSearch_t& search,
                                                 const FeatureCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria, SortWorkArea());
    const int status =
        MDB_mdr_splfnd_nrst_feat(&mWorkArea, criteria.Text().c_str(), &search.Record(), 0);
    // Features need the directory to build their item, so the lambda captures this. The item is
    // produced inside the call, before the lambda goes out of scope.
    return DirectorySearchFirst<FoundFeature_t>(
        *this, search, criteria, status, __LINE__, "MDB_mdr_splfnd_nrst_feat",
        [this](FeatureSearch_t& s, FoundFeature_t*& f) { s.ProduceResult(f, *this); });
}

void MapDirectory_t::FindNextFeature(FoundFeature_t*& current, FeatureSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    DirectorySearchNext(current, search, MDB_mdr_splfnd_next_feat(&mWorkArea, &search.Record()),
                        __LINE__, "MDB_mdr_splfnd_next_feat",
                        [this](FeatureSearch_t& s, FoundFeature_t*& f)
                        { s.ProduceResult(f, *this); });
}

FoundPostalCodes_t MapDirectory_t::FindPostalCodes(const PostalCodeCriteria_t& criteria) const
{
    return FoundPostalCodes_t(criteria, *this, &MapDirectory_t::FindFirstPostalCode,
                              &MapDirectory_t::FindNextPostalCode);
}

FoundPostalCode_t* MapDirectory_t::FindFirstPostalCode(PostalCodeSearch_t& search,
                                                       const PostalCodeCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria, SortWorkArea());
    // These are the plain postal codes, searched through other engine functions and another record
    // type than the finder codes above.
    const int status =
        MDB_mdr_splfnd_nrst_pcode(&mWorkArea, criteria.Text().c_str(), &search.Record());
    return DirectorySearchFirst<FoundPostalCode_t>(
        *this, search, criteria, status, __LINE__, "MDB_mdr_splfnd_nrst_pcode",
        [](PostalCodeSearch_t& s, FoundPostalCode_t*& f) { s.ProduceResult(f); });
}

void MapDirectory_t::FindNextPostalCode(FoundPostalCode_t*& current,
                                        PostalCodeSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    DirectorySearchNext(current, search, MDB_mdr_splfnd_nxt_pcode(&mWorkArea, &search.Record()),
                        __LINE__, "MDB_mdr_splfnd_nxt_pcode",
                        [](PostalCodeSearch_t& s, FoundPostalCode_t*& f) { s.ProduceResult(f); });
}

FoundStreets_t MapDirectory_t::FindStreets(const StreetCriteria_t& criteria) const
{
    return FoundStreets_t(criteria, *this, &MapDirectory_t::FindFirstStreet,
                          &MapDirectory_t::FindNextStreet);
}

FoundStreet_t* MapDirectory_t::FindFirstStreet(StreetSearch_t& search,
                                               const StreetCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria, SortWorkArea());
    // The street search takes an extra argument that selects the body name for the comparison; the
    // next call is not given it again.
    const int status = MDB_mdr_splfnd_nrst_street(&mWorkArea, criteria.Text().c_str(),
                                                  &search.Record(), MDB_MDR_SPL_BODY_NAME);
    return DirectorySearchFirst<FoundStreet_t>(
        *this, search, criteria, status, __LINE__, "MDB_mdr_splfnd_nrst_street",
        [this](StreetSearch_t& s, FoundStreet_t*& f) { s.ProduceResult(f, *this); });
}

void MapDirectory_t::FindNextStreet(FoundStreet_t*& current, StreetSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    DirectorySearchNext(current, search, MDB_mdr_splfnd_nxt_street(&mWorkArea, &search.Record()),
                        __LINE__, "MDB_mdr_splfnd_nxt_street",
                        [this](StreetSearch_t& s, FoundStreet_t*& f)
                        { s.ProduceResult(f, *this); });
}

FoundAddresses_t MapDirectory_t::FindAddresses(const AddressCriteria_t& criteria) const
{
    return FoundAddresses_t(criteria, *this, &MapDirectory_t::FindFirstAddress,
                            &MapDirectory_t::FindNextAddress);
}

MDB_mdr_ainfo_type* MapDirectory_t::FindFirstAddress(AddressSearch_t& search,
                                                     const AddressCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    // The first slot is written before the engine runs, so a search without slots must be stopped
    // here.
    glo::Assert(search.Capacity() != 0, __FILE__, __LINE__);
    try
    {
        const MDB_mdr_area_sel_type filter = DirectorySearchCityFilter(criteria.City());
        // There is room for one match per map of the directory. DirectorySearchMatches caps its
        // count at this size.
        std::vector<MDB_mdr_strt_mtch_type> matches(MapCount());
        const std::uint32_t count =
            DirectorySearchMatches(*this, criteria.Street(), matches, criteria.Maps(), filter);
        if (count == 0)
            return nullptr;

        // The line's point capacity and the per-map results are as long as the result array,
        // whose 16-bit capacity is what the engine takes.
        DirectorySearchLine_t line;
        std::vector<MDB_ainfo_type> mapResults(search.Capacity());
        // A negative number marks the end of the slots. Setting it in the first one makes the
        // array read as empty if the engine reports success without writing a result.
        search.Results()[0].ainfo.number = -1;
        const int status =
            MDB_mdr_adr_srch(&mWorkArea, matches.data(), count, criteria.Text().c_str(), &filter,
                             criteria.PostalCode(), search.Results(), search.Capacity(), line.Get(),
                             search.Capacity(), mapResults.data(),
                             static_cast<std::uint16_t>(mapResults.size()), 0, nullptr, 0);
        // The slots must be corrected before any is handed out, because FindNextAddress copies
        // them as they stand. One slot that cannot be processed discards the whole search.
        if (status != MDB_STATUS_SUCCESS || !ProcessAddressResults(search))
            return nullptr;
        // Processing has moved the index to the end of the results, so it must go back to the
        // start before the first item is taken.
        search.ClearIndex();
        // FindNextAddress writes into an existing item, so one is allocated first. If the slots
        // turn out to be empty, it deletes the item and sets first to null, and that null is what
        // gets returned.
        auto* first = new MDB_mdr_ainfo_type();
        FindNextAddress(first, search);
        return first;
    }
    catch (const fil::MediaUnavailable_t& e)
    {
        DirectorySearchMediaGone(e);
        return nullptr;
    }
}

// Only the first method differs from FindAddresses. Both searches fill the same kind of slots, so
// they share FindNextAddress.
FoundEuroAddresses_t MapDirectory_t::FindEuroAddresses(const EuroAddressCriteria_t& criteria) const
{
    return FoundEuroAddresses_t(criteria, *this, &MapDirectory_t::FindFirstEuroAddress,
                                &MapDirectory_t::FindNextAddress);
}

MDB_mdr_ainfo_type*
MapDirectory_t::FindFirstEuroAddress(AddressSearch_t& search,
                                     const EuroAddressCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    glo::Assert(search.Capacity() != 0, __FILE__, __LINE__);
    try
    {
        // The engine merges each street's results into the slots through a second array of
        // the same length; like the line's point capacity and the per-map results, it is as
        // long as the slots, whose 16-bit capacity is what the engine takes.
        std::vector<MDB_mdr_ainfo_type> merged(search.Capacity());
        DirectorySearchLine_t line;
        std::vector<MDB_ainfo_type> mapResults(search.Capacity());
        search.Results()[0].ainfo.number = -1;
        // The finder record takes the place of the street, city and map list, so no street matches
        // are collected beforehand.
        const int status = MDB_mdr_pcode_fndr_adr_srch(
            &mWorkArea, criteria.Text().c_str(), criteria.PostalCodeFinder(), search.Results(),
            search.Capacity(), merged.data(), static_cast<std::uint16_t>(merged.size()), line.Get(),
            search.Capacity(), mapResults.data(), static_cast<std::uint16_t>(mapResults.size()));
        if (status != MDB_STATUS_SUCCESS || !ProcessAddressResults(search))
            return nullptr;
        search.ClearIndex();
        auto* first = new MDB_mdr_ainfo_type();
        FindNextAddress(first, search);
        return first;
    }
    catch (const fil::MediaUnavailable_t& e)
    {
        DirectorySearchMediaGone(e);
        return nullptr;
    }
}

// Turns the engine's raw slots into final positions, in place. It returns true for an empty list
// and false as soon as one address cannot be extracted; the slots before that one are then already
// changed, so the callers drop them all.
bool MapDirectory_t::ProcessAddressResults(AddressSearch_t& search) const
{
    Map_t map;
    search.ClearIndex();
    std::uint32_t previousMapId = 0;
    // The walk ends at a negative number or, when every slot is in use, at a null slot.
    for (MDB_mdr_ainfo_type* slot = search.Current(); slot != nullptr && slot->ainfo.number >= 0;
         slot = search.Increment().Current())
    {
        MDB_ainfo_type& result = slot->ainfo;
        const bool point = mdb_adr_fmt_kind(result.format) == gcMdbAdrKindPoint;
        mdb_extract_adr_type request{};
        request.link_id = static_cast<std::uint32_t>(result.link);
        // One field of the result holds either a point index or a distance, depending on the
        // format. A point result with value 3 asks for index 3 and distance 0; any other result
        // with value 3 asks for index -1 and distance 3.
        request.point_index = point ? result.point_or_dist : -1;
        request.distance = point ? 0 : result.point_or_dist;
        request.range_index = result.range_index;
        request.label_number = result.label_number;
        request.alternate = result.alternate;
        if (point)
        {
            win::DebugServer().PrintData(result.number);
            win::DebugServer().PrintStr(" is a Point Address\n");
        }

        const std::uint32_t mapId = ConvertMapRNumToId(slot->map_rnum);
        // The open map is kept while neighbouring results lie in the same one: ids 7, 7, 9, 7 open
        // a map three times. The IsOpen test covers the first result, for which no earlier id
        // exists.
        if (!map.IsOpen() || mapId != previousMapId)
        {
            map.Close();
            map = OpenMdrMap(FamilyId(), mapId);
            glo::Assert(map.IsOpen(), __FILE__, __LINE__);
            previousMapId = mapId;
        }
        // A fresh line for each result, so its points are freed at the end of each turn instead of
        // piling up over the loop.
        DirectorySearchLine_t line;
        MDB_nrst_adrs_type address{};
        if (mdb_extract_adr(&map.WorkArea(), line.Get(), gcDirectorySearchExtractPoints,
                            gcMdbExtractResult, &request, &address) != 0)
            return false;

        if (point)
        {
            // A point address has its own coordinates for each side of the street, and they
            // replace the slot's position completely.
            const scposn_type& at =
                result.side == 0 ? address.side_a.point1 : address.side_b.point1;
            result.lat = at.lat;
            result.lon = at.lon;
        }
        else
        {
            // The heading is converted to radians, then turned a quarter circle to the side of the
            // house. For heading 0 and side 0 the angle is -pi/2, so the cosine part truncates to
            // 0 and lat stays, while the sine part is -1 and lon drops by 512. Side 1 raises lon
            // by 512 instead.
            double a = address.heading / geo::gcSemicirclesPerRadian;
            a += result.side == 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
            result.lat +=
                static_cast<std::int32_t>(std::trunc(gcDirectorySearchHouseOffset * std::cos(a)));
            result.lon +=
                static_cast<std::int32_t>(std::trunc(gcDirectorySearchHouseOffset * std::sin(a)));
        }
    }
    return true;
}

// Copies the current slot into the caller's item and moves the index on, so the item stays valid
// when the search advances. The item must already exist, as it is written through without a null
// check.
void MapDirectory_t::FindNextAddress(MDB_mdr_ainfo_type*& current, AddressSearch_t& search) const
{
    const MDB_mdr_ainfo_type* slot = search.Current();
    if (slot == nullptr || slot->ainfo.number < 0)
        return DirectorySearchEnd(current);
    *current = *slot;
    search.Increment();
}

FoundIntersections_t MapDirectory_t::FindIntersections(const IntersectionCriteria_t& criteria) const
{
    return FoundIntersections_t(criteria, *this, &MapDirectory_t::FindFirstIntersection,
                                &MapDirectory_t::FindNextIntersection);
}

MDB_mdr_iinfo_type*
MapDirectory_t::FindFirstIntersection(IntersectionSearch_t& search,
                                      const IntersectionCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    glo::Assert(search.Capacity() != 0, __FILE__, __LINE__);
    try
    {
        const MDB_mdr_area_sel_type filter = DirectorySearchCityFilter(criteria.City());
        std::vector<MDB_mdr_strt_mtch_type> first(MapCount());
        const std::uint32_t firstCount =
            DirectorySearchMatches(*this, criteria.Street1(), first, criteria.Maps(), filter);
        if (firstCount == 0)
            return nullptr;
        std::vector<unsigned> maps;
        // The second street is looked up only in maps that hold the first, since a crossing needs
        // both in one map. If the first is in maps 4, 9 and 12, the list is those three and the
        // second has room for three matches. The early return above also matters here: an empty
        // list would mean all maps.
        for (std::uint32_t i = 0; i < firstCount; ++i)
            maps.push_back(first[i].map_rnum);
        std::vector<MDB_mdr_strt_mtch_type> second(firstCount);
        const std::uint32_t secondCount =
            DirectorySearchMatches(*this, criteria.Street2(), second, maps, filter);
        if (secondCount == 0)
            return nullptr;

        // Each street gets its own line record, because the engine works with both lines in the
        // same call.
        DirectorySearchLine_t line1;
        DirectorySearchLine_t line2;
        std::vector<MDB_iinfo_type> mapResults(search.Capacity());
        // Working space lent to the engine for this call only; it lives on the heap because of its
        // size.
        std::vector<std::uint8_t> buffer(gcDirectorySearchCrossingBuffer);
        const int status = MDB_mdr_intrsctn_srch(
            &mWorkArea, first.data(), firstCount, second.data(), secondCount, &filter,
            criteria.PostalCode(), line1.Get(), line2.Get(), search.Capacity(), search.Results(),
            search.Capacity(), mapResults.data(), static_cast<std::uint32_t>(mapResults.size()),
            buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        if (status != MDB_STATUS_SUCCESS)
            return nullptr;
        search.ClearIndex();
        // As with addresses, the item is allocated first and FindNextIntersection frees it again
        // if the first slot is already the end, so found may come back null.
        auto* found = new MDB_mdr_iinfo_type();
        FindNextIntersection(found, search);
        return found;
    }
    catch (const fil::MediaUnavailable_t& e)
    {
        DirectorySearchMediaGone(e);
        return nullptr;
    }
}

void MapDirectory_t::FindNextIntersection(MDB_mdr_iinfo_type*& current,
                                          IntersectionSearch_t& search) const
{
    const MDB_mdr_iinfo_type* slot = search.Current();
    // Intersections have no house number to carry an end mark, so a map number of 0 ends their
    // list, alongside the null slot of a full array.
    if (slot == nullptr || slot->map_rnum == 0)
        return DirectorySearchEnd(current);
    *current = *slot;
    search.Increment();
}

// Returns false when the finder record or its entry in the map cannot be read. In the second case
// position.map has already been replaced while the other fields keep their old values, so a caller
// must not use position after a false.
bool MapDirectory_t::FindEuroPostalCodePosition(std::uint32_t finder,
                                                EuroPostalCodePosition_t& position) const
{
    MDB_mdr_upcode_fndr_type record{};
    if (MDB_mdr_get_pcode_fndr(&mWorkArea, &record, finder) != MDB_STATUS_SUCCESS)
        return false;
    const std::uint32_t mapId = ConvertMapRNumToId(record.map_rnum);
    // The map has to be opened first, because the position and the text are read from it and not
    // from the directory.
    position.map = OpenMdrMap(FamilyId(), mapId);

    // The text in the map's code page, which the directory's encoding reads.
    scposn_type at{};
    std::uint32_t postcode = 0;
    std::uint8_t flag = 0;
    // The engine is given 32 of the 33 zeroed bytes, and the length scan below stops at 32 too, so
    // a text that fills the room without a terminator is still read within bounds.
    char text[33] = {};
    if (MDB_get_pcode_fndr_info(&position.map.WorkArea(), record.fndr_ndx, record.key_byte, &at,
                                &postcode, &flag, text, 32, MDB_LBL_MAP_CODE_PAGE,
                                nullptr) != MDB_STATUS_SUCCESS)
        return false;
    position.productId = FindMapInFamily(FamilyId(), mapId).mProductId;
    position.position = geo::Position_t(geo::Semicircle_t(at.lat), geo::Semicircle_t(at.lon));
    position.postalCode = glo::wstring(std::string(text, ::strnlen(text, 32)), Encoding());
    // Cleared because the caller may reuse the object. If no record matches the region below, the
    // name stays empty and the method still returns true.
    position.containerName.clear();

    // This flag decides which table the region number refers to. The same number, say 5, means
    // country record 5 when the flag is set and state record 5 when it is not, so the two lookups
    // must not be mixed.
    if (mWorkArea.pcode_fndr_tbl.flags & 0x20)
    {
        // The name tables are built on first use and kept in the directory, so later calls go
        // straight to the search.
        if (mCountryNames.empty())
            BuildCountryTables();
        for (const FoundCountry_t& country : mCountryNames)
            if (country.Record() == record.region)
            {
                position.containerName = country.Name(*this, 0);
                break;
            }
        return true;
    }
    if (mStateNames.empty())
        BuildStateTables();
    // A linear search by record number; the first match supplies the name and ends the loop.
    for (const FoundState_t& state : mStateNames)
        if (state.Record() == record.region)
        {
            position.containerName = state.Name(*this, 0);
            break;
        }
    return true;
}
} // namespace mpl
