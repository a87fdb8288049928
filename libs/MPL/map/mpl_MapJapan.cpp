// The Japanese address units of one map: their tables, the addresses under a partly given
// one, and the searches of prefectures, cities and housing areas by name.
#include "MPL/map/mpl_MapJapan.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "UNT/MDB/search/mdb_JapanFind.h"

namespace mpl
{
namespace
{
// Any one of the four bits 0x08, 0x10, 0x20 and 0x40 is enough for HasJpnAddressAlternateSearch to
// be true.
constexpr std::uint32_t gcJpnAlternateFlags = 0x78;

// 3 and 4 pass; other statuses throw.
bool JpnFound(int status, std::uint16_t line, const char* function)
{
    // The helper belongs to no map, so it passes 0 where the other files pass the map's id. The
    // caller hands in its own line so that an error points to the failing search.
    MdbAssert(status, __FILE__, line, MdbNotFoundOk, 0, function);
    return status == MDB_STATUS_SUCCESS;
}

// Ends a walk: the last result is freed and the caller's pointer becomes null, which is how the
// end shows. The walk owns the result through this pointer, so no other copy of it may be used
// afterwards.
template <class Found> void JpnEnd(Found*& found)
{
    delete found;
    found = nullptr;
}
} // namespace

// A table of size zero counts as absent. FindJpnAddresses makes the same test itself before it
// counts records.
bool Map_t::HasJpnAddressTable() const
{
    AssertOpen(__LINE__);
    return WorkArea().lbl.tbl236.size != 0;
}

bool Map_t::HasJpnAddressAlternateSearch() const
{
    AssertOpen(__LINE__);
    return (WorkArea().lbl.tbl250.flags & gcJpnAlternateFlags) != 0;
}

// Strict, unlike the searches: the caller must pass an index that exists, because a record that is
// not found counts as an error here and not as an empty answer.
void Map_t::GetJpnPrefectureInfo(unsigned index, MDB_unpacked_prefecture_type& record) const
{
    const int status = MDB_get_prefecture_rec(&WorkArea(), index, &record);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, 0, "MDB_get_prefecture_rec");
}

void Map_t::GetJpnCityInfo(unsigned index, MDB_unpacked_prefecture_city_type& record) const
{
    const int status = MDB_get_prefecture_city_rec(&WorkArea(), index, &record);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, 0, "MDB_get_prefecture_city_rec");
}

void Map_t::GetJpnHousingAreaInfo(unsigned index, MDB_unpacked_housing_area_type& record) const
{
    const int status = MDB_get_housing_area_rec(&WorkArea(), index, &record);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, 0, "MDB_get_housing_area_rec");
}

// Appends one address for each housing area of the city, with both ends of the range included: 5
// to 7 adds three, and a first above the last adds none. The counter has 64 bits because a 32-bit
// one would wrap to 0 after 0xFFFFFFFF and never end the loop.
void Map_t::AddJpnAddresses(std::uint32_t prefecture, std::uint32_t city,
                            std::vector<FoundMdbJpnAddress_t>& found) const
{
    MDB_unpacked_prefecture_city_type record{};
    GetJpnCityInfo(city, record);
    for (std::uint64_t area = record.first_housing_area; area <= record.last_housing_area; ++area)
        found.push_back({prefecture, city, static_cast<std::uint32_t>(area)});
}

// Lists the full addresses under the given units. The city is used only together with a
// prefecture, and the housing area only when both of the others are given; otherwise the walk
// covers whole prefectures.
std::vector<FoundMdbJpnAddress_t>
Map_t::FindJpnAddresses(const MdbJpnAddressCriteria_t& criteria) const
{
    std::vector<FoundMdbJpnAddress_t> found;
    if (criteria.prefecture != 0 && criteria.city != 0)
    {
        // A full address is returned as given. No table is read, so a result here does not prove
        // that the map has such a housing area.
        if (criteria.housingArea != 0)
            found.push_back({criteria.prefecture, criteria.city, criteria.housingArea});
        else
            AddJpnAddresses(criteria.prefecture, criteria.city, found);
        return found;
    }
    // A given prefecture makes a range of one, so the loop below serves both one prefecture and
    // all of them.
    std::uint32_t first = criteria.prefecture;
    std::uint32_t last = criteria.prefecture;
    if (first == 0)
    {
        // Testing the record size as well keeps the division below from dividing by zero. A map
        // without the table gives an empty list.
        const MDB_tbl_desc_type& table = WorkArea().lbl.tbl236;
        if (table.size == 0 || table.rec_size == 0)
            return found;
        first = 1;
        // Records are numbered from 1, so the count is also the last index: a table of 940 bytes
        // with records of 20 bytes gives prefectures 1 to 47.
        last = table.size / table.rec_size;
    }
    for (std::uint64_t prefecture = first; prefecture <= last; ++prefecture)
    {
        MDB_unpacked_prefecture_type record{};
        GetJpnPrefectureInfo(static_cast<unsigned>(prefecture), record);
        // Each city in the prefecture's inclusive range is read in turn, so one unreadable city
        // record ends the whole listing with an exception.
        for (std::uint64_t city = record.first_city; city <= record.last_city; ++city)
            AddJpnAddresses(static_cast<std::uint32_t>(prefecture),
                            static_cast<std::uint32_t>(city), found);
    }
    return found;
}

// The returned object is given the two methods that start and continue the walk. They must stay a
// pair, as the second goes on from the search record that the first has filled.
FoundMdbJpnPrefectures_t Map_t::FindJpnPrefectures(const MdbJpnPrefectureCriteria_t& criteria) const
{
    return FoundMdbJpnPrefectures_t(criteria, *this, &Map_t::FindFirstJpnPrefecture,
                                    &Map_t::FindNextJpnPrefecture);
}

FoundMdbJpnCities_t Map_t::FindJpnCities(const MdbJpnCityCriteria_t& criteria) const
{
    return FoundMdbJpnCities_t(criteria, *this, &Map_t::FindFirstJpnCity, &Map_t::FindNextJpnCity);
}

FoundMdbJpnHousingAreas_t
Map_t::FindJpnHousingAreas(const MdbJpnHousingAreaCriteria_t& criteria) const
{
    return FoundMdbJpnHousingAreas_t(criteria, *this, &Map_t::FindFirstJpnHousingArea,
                                     &Map_t::FindNextJpnHousingArea);
}

// Starts a walk and returns its first result, or null when nothing matches. The engine's place is
// kept in search.Record(), so the same search object must be passed on to FindNextJpnPrefecture.
FoundMdbJpnPrefecture_t*
Map_t::FindFirstJpnPrefecture(MdbJpnPrefectureSearch_t& search,
                              const MdbJpnPrefectureCriteria_t& criteria) const
{
    search.AcceptCriteria(criteria, SortWorkArea());
    const int status = MDB_splfnd_nrst_prefecture(&WorkArea(), criteria.Text().c_str(),
                                                  &search.Record(), HasJpnAddressAlternateSearch());
    if (!JpnFound(status, __LINE__, "MDB_splfnd_nrst_prefecture"))
        return nullptr;
    FoundMdbJpnPrefecture_t* found = nullptr;
    // A record with a nonzero skey is enough to make the result. With a zero skey, the
    // prefecture's own record is read by its current index and label2 is handed over as well.
    if (search.Record().skey != 0)
        search.ProduceResult(found);
    else
    {
        MDB_unpacked_prefecture_type record{};
        GetJpnPrefectureInfo(search.Record().current, record);
        search.ProduceResult(found, record.label2);
    }
    return found;
}

// Moves the walk on by one. The pointer is passed by reference so that it can be given the next
// result, or be freed and set to null at the end. The criteria are not needed again, as the search
// record carries them.
void Map_t::FindNextJpnPrefecture(FoundMdbJpnPrefecture_t*& found,
                                  MdbJpnPrefectureSearch_t& search) const
{
    if (!JpnFound(MDB_splfnd_nxt_prefecture(&WorkArea(), &search.Record()), __LINE__,
                  "MDB_splfnd_nxt_prefecture"))
        return JpnEnd(found);
    if (search.Record().skey != 0)
        return search.ProduceResult(found);
    MDB_unpacked_prefecture_type record{};
    GetJpnPrefectureInfo(search.Record().current, record);
    search.ProduceResult(found, record.label2);
}

// The same steps as for prefectures, on the city table: the label2 handed over for a zero skey
// comes from the city's record.
FoundMdbJpnCity_t* Map_t::FindFirstJpnCity(MdbJpnCitySearch_t& search,
                                           const MdbJpnCityCriteria_t& criteria) const
{
    search.AcceptCriteria(criteria, SortWorkArea());
    const int status = MDB_splfnd_nrst_prefecture_city(
        &WorkArea(), criteria.Text().c_str(), &search.Record(), HasJpnAddressAlternateSearch());
    if (!JpnFound(status, __LINE__, "MDB_splfnd_nrst_prefecture_city"))
        return nullptr;
    FoundMdbJpnCity_t* found = nullptr;
    if (search.Record().skey != 0)
        search.ProduceResult(found);
    else
    {
        MDB_unpacked_prefecture_city_type record{};
        GetJpnCityInfo(search.Record().current, record);
        search.ProduceResult(found, record.label2);
    }
    return found;
}

// Needs the search object that FindFirstJpnCity has filled. When the engine finds no more, found
// is freed and null.
void Map_t::FindNextJpnCity(FoundMdbJpnCity_t*& found, MdbJpnCitySearch_t& search) const
{
    if (!JpnFound(MDB_splfnd_nxt_prefecture_city(&WorkArea(), &search.Record()), __LINE__,
                  "MDB_splfnd_nxt_prefecture_city"))
        return JpnEnd(found);
    if (search.Record().skey != 0)
        return search.ProduceResult(found);
    MDB_unpacked_prefecture_city_type record{};
    GetJpnCityInfo(search.Record().current, record);
    search.ProduceResult(found, record.label2);
}

FoundMdbJpnHousingArea_t*
Map_t::FindFirstJpnHousingArea(MdbJpnHousingAreaSearch_t& search,
                               const MdbJpnHousingAreaCriteria_t& criteria) const
{
    // Checked before the criteria are accepted with SortWorkArea. The check inside
    // HasJpnAddressAlternateSearch would come only after that step.
    AssertOpen(__LINE__);
    search.AcceptCriteria(criteria, SortWorkArea());
    const int status = MDB_splfnd_nrst_housing_area(
        &WorkArea(), criteria.Text().c_str(), &search.Record(), HasJpnAddressAlternateSearch());
    if (!JpnFound(status, __LINE__, "MDB_splfnd_nrst_housing_area"))
        return nullptr;
    FoundMdbJpnHousingArea_t* found = nullptr;
    if (search.Record().skey != 0)
        search.ProduceResult(found);
    else
    {
        MDB_unpacked_housing_area_type record{};
        GetJpnHousingAreaInfo(search.Record().current, record);
        search.ProduceResult(found, static_cast<unsigned>(record.label2));
    }
    return found;
}

// The skey test must match the one in FindFirstJpnHousingArea, or later results of one walk would
// be built differently from the first.
void Map_t::FindNextJpnHousingArea(FoundMdbJpnHousingArea_t*& found,
                                   MdbJpnHousingAreaSearch_t& search) const
{
    if (!JpnFound(MDB_splfnd_nxt_housing_area(&WorkArea(), &search.Record()), __LINE__,
                  "MDB_splfnd_nxt_housing_area"))
        return JpnEnd(found);
    if (search.Record().skey != 0)
        return search.ProduceResult(found);
    MDB_unpacked_housing_area_type record{};
    GetJpnHousingAreaInfo(search.Record().current, record);
    search.ProduceResult(found, static_cast<unsigned>(record.label2));
}
} // namespace mpl
