/*
 * Serves country and state name searches from four in-memory tables, full names and abbreviations
 * for each of the two kinds. FindCountries and FindStates build their kind's tables when its name
 * table is empty, then run the first and next operations through a found-items list and collect
 * copies of the results. Those operations move a position inside the search record and read the
 * tables as they stand; they never build them, so a first search on unbuilt tables finds nothing.
 * Order and equality both come from the directory's sort work area and encoding, so building,
 * searching and merging agree on them.
 */
#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/labels/mpl_NameCompare.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/index/mdb_MdrCountry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace mpl
{
namespace
{
// Size in bytes of the buffers handed to the engine's name walks, and also the bound when a name
// is read back; the two uses must stay equal.
constexpr std::uint16_t gcNameTableBuffer = 151;

// Looks at the stored name alone: entries with different labels or records still count as equal
// when their names collate equal. Taking the common base lets one class serve both country and
// state tables.
class CompareAreaNameEqual_t
{
public:
    explicit CompareAreaNameEqual_t(const MapDirectory_t& directory)
        : mEqual(directory.SortWorkArea(), directory.Encoding())
    {
    }
    bool operator()(const FoundAreaName_t& a, const FoundAreaName_t& b) const
    {
        return mEqual(a.StoredName(), b.StoredName());
    }

private:
    WNameEqual_t mEqual;
};

using CompareCountryNameEqual_t = CompareAreaNameEqual_t;
using CompareStateNameEqual_t = CompareAreaNameEqual_t;

// The length is bounded by the buffer, so a name that fills all 151 bytes without a terminator is
// still read only to the buffer's end.
std::wstring NameTableText(const char* buffer, const MapDirectory_t& directory)
{
    return glo::wstring(std::string(buffer, ::strnlen(buffer, gcNameTableBuffer)),
                        directory.Encoding());
}

// A name entry and, when the label has an abbreviation, an abbreviation entry.
template <class Found>
void NameTableAdd(const MapDirectory_t& directory, std::vector<Found>& names,
                  std::vector<Found>& abbreviations, const std::wstring& name, std::uint32_t label,
                  std::uint32_t record)
{
    names.push_back(Found(name, label, record, false));
    const std::wstring abbreviation =
        directory.GetLabel(label, MapDirectory_t::gcLabelAbbreviation);
    // A label without an abbreviation adds only its name, so the abbreviation table may be shorter
    // than the name table, or empty.
    if (!abbreviation.empty())
        abbreviations.push_back(Found(abbreviation, label, record, true));
}

// Sorts table entries by the directory's collation, each name's key built once: the order
// of WNameLessThan_t on the names.
template <class Found>
void NameTableSort(const MapDirectory_t& directory, std::vector<Found>& table)
{
    std::vector<std::pair<std::string, Found>> keyed;
    keyed.reserve(table.size());
    // Moving the entry in the same call that reads its name is harmless: std::move is only a cast,
    // and the entry is moved from when the pair is constructed, after the key exists.
    for (Found& found : table)
        keyed.emplace_back(NameSortKey(found.StoredName(), directory.Encoding()), std::move(found));
    const NameLessThan_t less(directory.SortWorkArea());
    std::sort(keyed.begin(), keyed.end(),
              [&less](const std::pair<std::string, Found>& a,
                      const std::pair<std::string, Found>& b) { return less(a.first, b.first); });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        table[i] = std::move(keyed[i].second);
}

// std::unique drops only neighbouring equals, so the sort has to come first. std::sort sets no
// order among equal names, so callers can't rely on which entry's label survives.
template <class Found>
void NameTableSortUnique(const MapDirectory_t& directory, std::vector<Found>& table)
{
    NameTableSort(directory, table);
    table.erase(std::unique(table.begin(), table.end(), CompareAreaNameEqual_t(directory)),
                table.end());
}

// Moves a search record to the entry at its position: 0, or 3 past the table's end.
template <class Found, class Record>
int NameTableTake(const std::vector<Found>& table, Record& record)
{
    // Positions count from 0, so position == size is already past the end; an empty table
    // therefore gives 3 at once. The found fields then keep their earlier values.
    if (record.position >= table.size())
        return 3;
    const Found& entry = table[record.position];
    record.found_name = entry.StoredName();
    record.found_label = entry.Label();
    record.found_record = entry.Record();
    record.found_abbreviation = entry.IsAbbreviation();
    return 0;
}

// Scans from the front. With entries Austria, Belgium, France and the text "B", mode 0 skips
// Austria, which sorts below it, and stops at position 1; any other mode finds no equal name, ends
// at position 3 and reports not found. Mode 0 relies on the table being in collation order.
template <class Found, class Record>
int NameTableNearest(const MapDirectory_t& directory, const std::vector<Found>& table,
                     Record& record)
{
    const WNameLessThan_t less(directory.SortWorkArea(), directory.Encoding());
    const WNameEqual_t equal(directory.SortWorkArea(), directory.Encoding());
    std::size_t at = 0;
    for (; at < table.size(); ++at)
        if (record.mode == 0 ? !less(table[at].StoredName(), record.text)
                             : equal(table[at].StoredName(), record.text))
            break;
    record.position = static_cast<std::uint32_t>(at);
    return NameTableTake(table, record);
}

// Needs the position left by NameTableNearest or by an earlier call. The position advances before
// the tests, so it has moved even when the answer is 3.
template <class Found, class Record>
int NameTableNext(const MapDirectory_t& directory, const std::vector<Found>& table, Record& record)
{
    ++record.position;
    if (record.position >= table.size())
        return 3;
    const WNameEqual_t equal(directory.SortWorkArea(), directory.Encoding());
    // Equal names lie next to each other in collation order, so the first different one ends the
    // run.
    if (record.mode != 0 && !equal(table[record.position].StoredName(), record.text))
        return 3;
    return NameTableTake(table, record);
}

// Full names (kinds 0), abbreviations (0x80) or both merged in collation order (0x10), a name
// before an abbreviation that compares equal to it.
template <class Found, class Search, class Criteria, class First, class Next>
std::vector<Found> NameTableFind(const MapDirectory_t& directory, const Criteria& criteria,
                                 First first, Next next)
{
    // Runs one search over a single table. The kinds are forced to one value because the table
    // choice in the Splfnd methods tests for abbreviations only; the value for both would walk
    // just the full names.
    const auto run = [&](unsigned kinds)
    {
        // A local copy leaves the caller's criteria unchanged, and it is declared before the list
        // so that it outlives it. The results are copied out before both go away.
        Criteria one = criteria;
        one.NameKinds(kinds);
        std::vector<Found> found;
        const glo::FoundItems_t<Found, Search, Criteria, MapDirectory_t> items(one, directory,
                                                                               first, next);
        for (const Found& item : items)
            found.push_back(item);
        return found;
    };
    const unsigned kinds = criteria.NameKinds();
    glo::Assert(kinds == gcAreaFullNames || kinds == gcAreaAbbreviations ||
                    kinds == gcAreaBothNames,
                __FILE__, __LINE__);
    if (kinds == gcAreaFullNames)
        return run(gcAreaFullNames);
    if (kinds == gcAreaAbbreviations)
        return run(gcAreaAbbreviations);
    const std::vector<Found> names = run(gcAreaFullNames);
    const std::vector<Found> abbreviations = run(gcAreaAbbreviations);
    std::vector<Found> merged;
    merged.reserve(names.size() + abbreviations.size());
    const WNameLessThan_t less(directory.SortWorkArea(), directory.Encoding());
    auto a = names.begin();
    auto b = abbreviations.begin();
    // Each input is already in collation order, so one pass suffices. In an ordinary alphabetic
    // order, Georgia, Guam and GA, GU merge to GA, Georgia, GU, Guam. The abbreviation is taken
    // only when strictly less, which puts the name first on a tie.
    while (a != names.end() && b != abbreviations.end())
        merged.push_back(less(b->StoredName(), a->StoredName()) ? *b++ : *a++);
    merged.insert(merged.end(), a, names.end());
    merged.insert(merged.end(), b, abbreviations.end());
    return merged;
}
} // namespace

// Empties both kinds, so a failed state build also discards finished country tables. The next
// FindCountries sees the empty table and builds them again.
void MapDirectory_t::ClearNameTables() const
{
    mStateNames.clear();
    mStateAbbreviations.clear();
    mCountryNames.clear();
    mCountryAbbreviations.clear();
}

// Appends to the tables, so they must be empty on entry; otherwise the spell branch would leave
// every entry twice. The spell table is preferred, and the old country records are read only when
// it has no entries.
void MapDirectory_t::BuildCountryTables() const
{
    try
    {
        if (CountrySpellCount() != 0)
        {
            char name[gcNameTableBuffer] = {};
            MDB_mdr_cntry_spell_sws_type walk{};
            walk.name = name;
            walk.name_size = gcNameTableBuffer;
            for (int status = MDB_mdr_get_first_cntry(&mWorkArea, &walk);
                 status == MDB_STATUS_SUCCESS; status = MDB_mdr_get_next_cntry(&mWorkArea, &walk))
            {
                const auto position = static_cast<std::uint32_t>(walk.position);
                MDB_mdr_ucntry_alpha_spl_type spell{};
                GetCountrySpellInfo(position, spell);
                // The name is copied out of the shared buffer before the next engine call. Entries
                // with a primary record take its number: one at position 7 with primary 3 is
                // stored under record 3, as is the entry at position 3 whose primary is 0.
                NameTableAdd(*this, mCountryNames, mCountryAbbreviations,
                             NameTableText(name, *this), spell.str_offset,
                             spell.primary_rnum != 0 ? spell.primary_rnum : position);
            }
            NameTableSort(*this, mCountryAbbreviations);
            return;
        }
        // Record numbers start at 1. These entries carry record 0, so only their label identifies
        // them, and records that repeat a name are reduced to one below.
        for (std::uint32_t record = 1; record <= CountryOldCount(); ++record)
        {
            MDB_mdr_ucountry_type country{};
            GetCountryOldInfo(record, country);
            NameTableAdd(*this, mCountryNames, mCountryAbbreviations,
                         GetLabel(country.str_offset, 0), country.str_offset, 0);
        }
        NameTableSortUnique(*this, mCountryNames);
        NameTableSortUnique(*this, mCountryAbbreviations);
    }
    catch (...)
    {
        // A half-built table would stand for the directory's life.
        ClearNameTables();
        throw;
    }
}

// Follows the same scheme as BuildCountryTables, with the same need for empty tables on entry.
void MapDirectory_t::BuildStateTables() const
{
    try
    {
        if (StateSpellCount() != 0)
        {
            char name[gcNameTableBuffer] = {};
            char country[gcNameTableBuffer] = {};
            // The walk keeps bare pointers to both buffers, so they must live as long as it does.
            MDB_mdr_state_spell_sws_type walk{};
            walk.name = name;
            walk.name_size = gcNameTableBuffer;
            walk.cntry_lbl = country;
            walk.cntry_lbl_size = gcNameTableBuffer;
            walk.owner = -1;
            for (int status = MDB_mdr_get_first_state(&mWorkArea, &walk);
                 status == MDB_STATUS_SUCCESS; status = MDB_mdr_get_next_state(&mWorkArea, &walk))
            {
                const auto position = static_cast<std::uint32_t>(walk.position);
                MDB_mdr_ustate_alpha_spl_type spell{};
                GetStateSpellInfo(position, spell);
                NameTableAdd(*this, mStateNames, mStateAbbreviations, NameTableText(name, *this),
                             spell.str_offset,
                             spell.primary_rnum != 0 ? spell.primary_rnum : position);
            }
            // Names keep the order of the walk, but their abbreviations don't follow it: Alabama,
            // Alaska append AL, AK, which must become AK, AL before a search or merge.
            NameTableSort(*this, mStateAbbreviations);
            return;
        }
        for (std::uint32_t record = 1; record <= StateOldCount(); ++record)
        {
            MDB_mdr_ustate_type state{};
            GetStateOldInfo(record, state);
            NameTableAdd(*this, mStateNames, mStateAbbreviations, GetLabel(state.str_offset, 0),
                         state.str_offset, 0);
        }
        NameTableSortUnique(*this, mStateNames);
        NameTableSortUnique(*this, mStateAbbreviations);
    }
    catch (...)
    {
        ClearNameTables();
        throw;
    }
}

// Every kind other than abbreviations reads the full names. The next operation makes the same
// choice, so the record's kinds must not change during a walk, or its position would refer to
// another table.
int MapDirectory_t::SplfndNearestCountry(MDB_mdr_country_sws_type& record) const
{
    return NameTableNearest(
        *this, record.name_kinds == gcAreaAbbreviations ? mCountryAbbreviations : mCountryNames,
        record);
}

int MapDirectory_t::SplfndNextCountry(MDB_mdr_country_sws_type& record) const
{
    return NameTableNext(
        *this, record.name_kinds == gcAreaAbbreviations ? mCountryAbbreviations : mCountryNames,
        record);
}

int MapDirectory_t::SplfndNearestState(MDB_mdr_state_sws_type& record) const
{
    return NameTableNearest(
        *this, record.name_kinds == gcAreaAbbreviations ? mStateAbbreviations : mStateNames,
        record);
}

int MapDirectory_t::SplfndNextState(MDB_mdr_state_sws_type& record) const
{
    return NameTableNext(
        *this, record.name_kinds == gcAreaAbbreviations ? mStateAbbreviations : mStateNames,
        record);
}

FoundCountry_t* MapDirectory_t::FindFirstCountry(CountrySearch_t& search,
                                                 const CountryCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    // Must precede the lookup, which reads the text, mode and name kinds from the search's record.
    search.AcceptCriteria(criteria);
    if (SplfndNearestCountry(search.Record()) != 0)
        return nullptr;
    FoundCountry_t* found = nullptr;
    search.ProduceResult(found);
    return found;
}

void MapDirectory_t::FindNextCountry(FoundCountry_t*& current, CountrySearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    if (SplfndNextCountry(search.Record()) == 0)
        return search.ProduceResult(current);
    // The end of the walk frees the caller's result and nulls the pointer, so the caller must not
    // delete it again or keep another pointer to it.
    delete current;
    current = nullptr;
}

FoundState_t* MapDirectory_t::FindFirstState(StateSearch_t& search,
                                             const StateCriteria_t& criteria) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    search.AcceptCriteria(criteria);
    if (SplfndNearestState(search.Record()) != 0)
        return nullptr;
    FoundState_t* found = nullptr;
    search.ProduceResult(found);
    return found;
}

// Continues from the record position left by FindFirstState, so it must be given the same search
// object.
void MapDirectory_t::FindNextState(FoundState_t*& current, StateSearch_t& search) const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    if (SplfndNextState(search.Record()) == 0)
        return search.ProduceResult(current);
    delete current;
    current = nullptr;
}

std::vector<FoundCountry_t> MapDirectory_t::FindCountries(const CountryCriteria_t& criteria) const
{
    // Only the name table is tested, since an empty abbreviation table can be a complete result. A
    // directory without any country names repeats the build on each call.
    if (mCountryNames.empty())
        BuildCountryTables();
    return NameTableFind<FoundCountry_t, CountrySearch_t>(
        *this, criteria, &MapDirectory_t::FindFirstCountry, &MapDirectory_t::FindNextCountry);
}

std::vector<FoundState_t> MapDirectory_t::FindStates(const StateCriteria_t& criteria) const
{
    if (mStateNames.empty())
        BuildStateTables();
    return NameTableFind<FoundState_t, StateSearch_t>(
        *this, criteria, &MapDirectory_t::FindFirstState, &MapDirectory_t::FindNextState);
}
} // namespace mpl
