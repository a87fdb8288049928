// The city table of one map and the search of its cities by name.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/labels/mpl_NameCompare.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "UNT/MDB/tile/mdb_Csc.h"

namespace mpl
{
namespace
{
// Reads single city records and runs a name search as a first/next pair. FindCities hands both
// steps to the result object, which also receives the criteria. The search record lives in the
// MdbCitySearch_t that both steps are given, but the name for prefix matching is kept in the map
// itself. FindFirstCity must therefore run before FindNextCity, and a later prefix search on the
// same map replaces that name.
constexpr std::uint32_t gcCityNone = 0xFFFFFFFF;
// Only cities that are map points.
constexpr std::uint8_t gcCityPointsOnly = 1;

bool CityPrefixMode(const MDB_city_sws_type& record)
{
    return (record.match_flags & gcSearchModeMask) == gcSearchPrefix;
}
} // namespace

bool Map_t::HasCityTable() const
{
    return CityCount() != 0;
}

std::uint32_t Map_t::CityCount() const
{
    AssertOpen(__LINE__);
    return WorkArea().lbl.city_tbl.count;
}

// For the none index only the city field is written and the engine is not asked, so the other
// fields keep the caller's values.
void Map_t::GetCityInfo(unsigned index, MDB_ucity_type& city) const
{
    city.city = index;
    if (index == gcCityNone)
        return;
    const int status = MDB_get_city_info(&WorkArea(), &city, true);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, 0, "MDB_get_city_info");
}

FoundMdbCities_t Map_t::FindCities(const MdbCityCriteria_t& criteria) const
{
    return FoundMdbCities_t(criteria, *this, &Map_t::FindFirstCity, &Map_t::FindNextCity);
}

FoundMdbCity_t* Map_t::FindFirstCity(MdbCitySearch_t& search,
                                     const MdbCityCriteria_t& criteria) const
{
    AssertOpen(__LINE__);
    MDB_work_area_tag_type& workArea = WorkArea();
    // Has to come before the engine call, which works on the record held by this search.
    search.AcceptCriteria(criteria, SortWorkArea());
    std::uint32_t exact = 0;
    int status = MDB_splfnd_nrst_city(&workArea, criteria.Text().c_str(), gcCityPointsOnly,
                                      gcCityNone, gcCityNone, &search.Record(), &exact);
    // An engine hit is not enough in prefix mode: if the label fails the partial comparison with
    // the searched name, the hit is turned into "nothing" and ends the search like an engine miss.
    if (status == MDB_STATUS_SUCCESS && CityPrefixMode(search.Record()))
    {
        mCitySearchName = criteria.Text();
        if (!NamePartialEqual_t(SortWorkArea())(mCitySearchName, search.Label()))
            status = MDB_STATUS_NOTHING;
    }
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, 0, "MDB_splfnd_nrst_city");
    if (status != MDB_STATUS_SUCCESS)
        return nullptr;
    FoundMdbCity_t* found = nullptr;
    search.ProduceResult(found);
    return found;
}

// Moves on from the record left by the previous step. On success the result is produced through
// the pointer passed in; at the end that object is deleted and the pointer set to null, so the
// caller must not keep a copy of it.
void Map_t::FindNextCity(FoundMdbCity_t*& found, MdbCitySearch_t& search) const
{
    int status = MDB_splfnd_nxt_city(&WorkArea(), &search.Record());
    if (status == MDB_STATUS_SUCCESS && CityPrefixMode(search.Record()) &&
        !NamePartialEqual_t(SortWorkArea())(mCitySearchName, search.Label()))
        status = MDB_STATUS_NOTHING;
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, 0, "MDB_splfnd_nxt_city");
    if (status == MDB_STATUS_SUCCESS)
    {
        search.ProduceResult(found);
        return;
    }
    delete found;
    found = nullptr;
}
} // namespace mpl
