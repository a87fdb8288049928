#include "OFI/ofi_ListCriteriaFactories.h"

#include "GLO/glo_Exception.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListDateCriteria.h"
#include "OFI/ofi_ListGeoCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"

namespace ofi
{
ListCriteriaPtr_t CreateListCriteriaForAbsoluteDate(ListCriteriaType_t type,
                                                    ListDateCriteriaType_t kind,
                                                    const Database_t& library,
                                                    const ListCriteria_t::DateType_t& date)
{
    return ListCriteriaPtr_t(new ListDateCriteria_t(glo::TimeSpan_t(), ListCriteria_t::eDays,
                                                    library, date, type, kind));
}

ListCriteriaPtr_t CreateListCriteriaForRelativeDate(ListCriteriaType_t type,
                                                    ListDateCriteriaType_t kind,
                                                    const Database_t& library,
                                                    const ListCriteria_t::DateUnitsType_t& units,
                                                    const glo::TimeSpan_t& span)
{
    return ListCriteriaPtr_t(
        new ListDateCriteria_t(span, units, library, ListCriteria_t::DateType_t(), type, kind));
}

ListCriteriaPtr_t CreateListCriteriaForYesterday(ListCriteriaType_t type,
                                                 ListDateCriteriaType_t kind,
                                                 const Database_t& library)
{
    return ListCriteriaPtr_t(new ListDateCriteria_t(glo::TimeSpan_t(), ListCriteria_t::eDays,
                                                    library, ListCriteria_t::DateType_t(), type,
                                                    kind));
}

ListCriteriaPtr_t CreateListCriteriaForUserDataType(const UserDataType_t& type)
{
    return ListCriteriaPtr_t(new ListDataTypeCriteria_t(type));
}

ListCriteriaPtr_t CreateListCriteriaForGeocache(ListCriteriaType_t type, const Database_t& library,
                                                const StatusType_t& status,
                                                const Comparison_t& comparison,
                                                const odb::GeocacheType_t& geocacheType,
                                                float terrain, const odb::GeocacheSize_t& size,
                                                float difficulty, float awesomeness)
{
    switch (type)
    {
    case eGeocacheSize:
        return ListCriteriaPtr_t(new ListGeoSizeCriteria_t(size, comparison));
    case eGeocacheTerrain:
        return ListCriteriaPtr_t(new ListGeoTerrainCriteria_t(terrain, comparison));
    case eGeocacheDifficulty:
        return ListCriteriaPtr_t(new ListGeoDifficultyCriteria_t(difficulty, comparison));
    case eGeocacheStatus:
        return ListCriteriaPtr_t(new ListGeoStatusCriteria_t(status, comparison, library));
    case eGeocacheType:
        return ListCriteriaPtr_t(new ListGeoTypeCriteria_t(geocacheType, comparison));
    case eGeocacheAwesomeness:
        return ListCriteriaPtr_t(new ListGeoAwesomenessCriteria_t(awesomeness, comparison));
    default:
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    }
}

ListCriteriaPtr_t CreateListCriteriaForWptSymbolsUnlistedAndListedNames(
    ListCriteriaType_t type, const Database_t& library, const Comparison_t& comparison,
    const odb::Symbol_t& symbol, const odb::Name_t& listName)
{
    switch (type)
    {
    case eUnlisted:
        return ListCriteriaPtr_t(new ListUnlistedCriteria_t(library));
    case eListName:
        return ListCriteriaPtr_t(new ListNameCriteria_t(listName, library));
    case eWaypointSymbol:
        return ListCriteriaPtr_t(new ListWptSymbolCriteria_t(symbol, comparison));
    default:
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    }
}
} // namespace ofi
