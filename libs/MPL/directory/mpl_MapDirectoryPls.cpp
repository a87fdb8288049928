/*
 * Walks a hierarchy of directory records: states, their townships, the ranges of a township, the
 * sections of a range and the areas of a section. Each level has a Find method that builds its
 * result range from the criteria and a pair of first and next methods. The first method puts the
 * bounds of a run of record numbers into the search, and the next method moves along that run
 * until it sets the item to null. States take their run from the table's count, while the lower
 * levels ask the engine for the run under one parent record.
 */
#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_Assert.h"

#include <string>

namespace mpl
{
namespace
{
using PlsRangeCall_t = int (*)(MDB_mdr_work_area_type*, std::uint32_t, std::uint32_t*,
                               std::uint32_t*);

// The first child of a parent record: null for parent 0 or a parent without children (the
// engine gives those a run that ends before it starts), SearchException_t (with the parent
// record as its text) on an engine failure.
template <class Found, class Search>
Found* PlsFirstChild(const MapDirectory_t& directory, Search& search, std::uint32_t parent,
                     PlsRangeCall_t range, std::uint16_t line)
{
    // Record numbers start at 1, as the state search shows, so 0 can stand for no parent and is
    // answered without an engine call.
    if (parent == 0)
        return nullptr;
    // The engine writes both ends straight into the search, where they stay for the later next
    // calls. Both ends are inclusive: 5 and 7 mean three children, 5 and 5 mean one, and 5 and 4
    // mean none, which the comparison below catches.
    const int status = range(&directory.WorkArea(), parent, &search.current, &search.last);
    if (status == MDB_STATUS_NOTHING)
        return nullptr;
    // The line number is the caller's, so the exception tells which level failed even though all
    // of them throw from here.
    if (status != MDB_STATUS_SUCCESS)
        throw SearchException_t(__FILE__, line, status, std::to_wstring(parent));
    if (search.current > search.last)
        return nullptr;
    // ProduceResult has to set this pointer, because a null returned from here reads as a parent
    // without children.
    Found* found = nullptr;
    search.ProduceResult(found, directory);
    return found;
}

// Refills the caller's item in place while the run lasts, then deletes it and sets the pointer to
// null, which marks the end. The item must therefore come from new, and no other pointer to it may
// be used afterwards.
template <class Found, class Search>
void PlsNextChild(const MapDirectory_t& directory, Found*& current, Search& search)
{
    if (search.FindNext())
        return search.ProduceResult(current, directory);
    delete current;
    current = nullptr;
}
} // namespace

FoundPlsStates_t MapDirectory_t::FindPlsStates(const PlsStateCriteria_t& criteria) const
{
    return FoundPlsStates_t(criteria, *this, &MapDirectory_t::FindFirstPlsState,
                            &MapDirectory_t::FindNextPlsState);
}

FoundPlsState_t* MapDirectory_t::FindFirstPlsState(PlsStateSearch_t& search,
                                                   const PlsStateCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria);
    // States have no parent, so their run is the whole table: a count of 50 gives records 1 to 50.
    // An empty table has to return early, since a run of 1 to 0 would still produce record 1
    // below.
    const std::uint32_t count = mWorkArea.pls[MDB_MDR_PLS_STATES].count;
    if (count == 0)
        return nullptr;
    search.current = 1;
    search.last = count;
    FoundPlsState_t* found = nullptr;
    search.ProduceResult(found, *this);
    return found;
}

void MapDirectory_t::FindNextPlsState(FoundPlsState_t*& current, PlsStateSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    PlsNextChild(*this, current, search);
}

FoundPlsTownships_t MapDirectory_t::FindPlsTownships(const PlsTownshipCriteria_t& criteria) const
{
    return FoundPlsTownships_t(criteria, *this, &MapDirectory_t::FindFirstPlsTownship,
                               &MapDirectory_t::FindNextPlsTownship);
}

FoundPlsTownship_t*
MapDirectory_t::FindFirstPlsTownship(PlsTownshipSearch_t& search,
                                     const PlsTownshipCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria);
    // The engine function is named after the parent, not the child: the range of a state is its
    // run of townships. The parent is passed by value, so AcceptCriteria has to come first.
    return PlsFirstChild<FoundPlsTownship_t>(*this, search, search.parent,
                                             &MDB_mdr_get_pls_state_range, __LINE__);
}

void MapDirectory_t::FindNextPlsTownship(FoundPlsTownship_t*& current,
                                         PlsTownshipSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    PlsNextChild(*this, current, search);
}

FoundPlsRanges_t MapDirectory_t::FindPlsRanges(const PlsRangeCriteria_t& criteria) const
{
    return FoundPlsRanges_t(criteria, *this, &MapDirectory_t::FindFirstPlsRange,
                            &MapDirectory_t::FindNextPlsRange);
}

FoundPlsRange_t* MapDirectory_t::FindFirstPlsRange(PlsRangeSearch_t& search,
                                                   const PlsRangeCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria);
    return PlsFirstChild<FoundPlsRange_t>(*this, search, search.parent,
                                          &MDB_mdr_get_pls_township_range, __LINE__);
}

void MapDirectory_t::FindNextPlsRange(FoundPlsRange_t*& current, PlsRangeSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    PlsNextChild(*this, current, search);
}

FoundPlsSections_t MapDirectory_t::FindPlsSections(const PlsSectionCriteria_t& criteria) const
{
    return FoundPlsSections_t(criteria, *this, &MapDirectory_t::FindFirstPlsSection,
                              &MapDirectory_t::FindNextPlsSection);
}

FoundPlsSection_t* MapDirectory_t::FindFirstPlsSection(PlsSectionSearch_t& search,
                                                       const PlsSectionCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria);
    // One level further down, the parent is a range record and the run holds its sections.
    return PlsFirstChild<FoundPlsSection_t>(*this, search, search.parent,
                                            &MDB_mdr_get_pls_range_range, __LINE__);
}

void MapDirectory_t::FindNextPlsSection(FoundPlsSection_t*& current,
                                        PlsSectionSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    PlsNextChild(*this, current, search);
}

FoundPlsAreas_t MapDirectory_t::FindPlsAreas(const PlsAreaCriteria_t& criteria) const
{
    return FoundPlsAreas_t(criteria, *this, &MapDirectory_t::FindFirstPlsArea,
                           &MapDirectory_t::FindNextPlsArea);
}

FoundPlsArea_t* MapDirectory_t::FindFirstPlsArea(PlsAreaSearch_t& search,
                                                 const PlsAreaCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria);
    // Areas hang under a section, so the search keeps the parent record in section instead of
    // parent.
    return PlsFirstChild<FoundPlsArea_t>(*this, search, search.section,
                                         &MDB_mdr_get_pls_section_range, __LINE__);
}

void MapDirectory_t::FindNextPlsArea(FoundPlsArea_t*& current, PlsAreaSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    PlsNextChild(*this, current, search);
}
} // namespace mpl
