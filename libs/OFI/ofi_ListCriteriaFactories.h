#pragma once
// The factories that build criteria from the values of the smart-list dialog and the data
// file. Each returns one new criterion; those bound to a library refer to it, and it must
// outlive them.

#include "GLO/glo_TimeSpan.h"
#include "ODB/core/odb_Name.h"
#include "ODB/geocaches/odb_GeocacheNames.h"
#include "ODB/symbols/odb_Symbol.h"
#include "OFI/ofi_ListCriteria.h"

namespace ofi
{
class Database_t;

// A date criterion of the kind (1 on, 2 before, 3 after) for the date, with a span of 0.
ListCriteriaPtr_t CreateListCriteriaForAbsoluteDate(ListCriteriaType_t type,
                                                    ListDateCriteriaType_t kind,
                                                    const Database_t& library,
                                                    const ListCriteria_t::DateType_t& date);
// A date criterion of the kind (0, 4, 6, 7, 8) with the span and its display units.
ListCriteriaPtr_t CreateListCriteriaForRelativeDate(ListCriteriaType_t type,
                                                    ListDateCriteriaType_t kind,
                                                    const Database_t& library,
                                                    const ListCriteria_t::DateUnitsType_t& units,
                                                    const glo::TimeSpan_t& span);
// A date criterion of the kind (callers pass 5) with a span of 0.
ListCriteriaPtr_t CreateListCriteriaForYesterday(ListCriteriaType_t type,
                                                 ListDateCriteriaType_t kind,
                                                 const Database_t& library);
ListCriteriaPtr_t CreateListCriteriaForUserDataType(const UserDataType_t& type);
// By type: 2 size, 3 terrain, 4 difficulty, 7 status, 8 geocache type, 10 awesomeness, each
// with the comparison and its own value; the other values are ignored. Another type throws
// glo::OutOfRange_t (empty reason).
ListCriteriaPtr_t CreateListCriteriaForGeocache(ListCriteriaType_t type, const Database_t& library,
                                                const StatusType_t& status,
                                                const Comparison_t& comparison,
                                                const odb::GeocacheType_t& geocacheType,
                                                float terrain, const odb::GeocacheSize_t& size,
                                                float difficulty, float awesomeness);
// By type: 9 unlisted data, 6 list name, 5 waypoint symbol; another type throws
// glo::OutOfRange_t (empty reason).
ListCriteriaPtr_t CreateListCriteriaForWptSymbolsUnlistedAndListedNames(
    ListCriteriaType_t type, const Database_t& library, const Comparison_t& comparison,
    const odb::Symbol_t& symbol, const odb::Name_t& listName);
} // namespace ofi
