#pragma once
// Searches over the Public Land Survey index of a map family's directory, level by level:
// survey states, a state's townships, a township's ranges, a range's sections, and the survey
// areas of a section. Each level but the last is a walk over a run of record numbers of the
// directory's tables (current to last); the area search opens the map of each object of the
// section and looks there for the survey area that carries the wanted description. The
// directory drives them (MapDirectory_t::FindPlsStates ... FindPlsAreas).

#include "MPL/core/mpl_Features.h"

#include "UNT/MDB/index/mdb_MdrPls.h"

#include <cstdint>
#include <string>

// A survey unit as a map's survey areas describe it.
struct MDB_pls_info_input_type
{
    std::uint16_t state_id = 0;
    std::uint8_t meridian = 0;
    std::uint8_t township_direction = 0;
    std::uint8_t township_fraction = 0;
    std::uint16_t township_number = 0;
    std::uint8_t range_direction = 0;
    std::uint8_t range_fraction = 0;
    std::uint16_t range_number = 0;
    std::uint8_t range_alternate = 0;
    std::uint8_t section_number = 0;
};

namespace mpl
{
class MapDirectory_t;

// The area type of survey areas and the auxiliary kind that describes them.
inline constexpr std::uint16_t gcPlsAreaType = 0x93;
inline constexpr std::uint8_t gcPlsAreaSubtype = 9;
inline constexpr std::uint8_t gcPlsAuxKind = 19;

// Whether an area's auxiliary information describes exactly this survey unit.
bool PlsAreaMatches(const MDB_aux_info_tag_type& aux, const MDB_pls_info_input_type& description);

class PlsStateCriteria_t
{
};

// The parent record whose children are listed.
class PlsParentCriteria_t
{
public:
    explicit PlsParentCriteria_t(unsigned parent) : mParent(parent) {}
    unsigned Parent() const { return mParent; }

private:
    unsigned mParent;
};

class PlsTownshipCriteria_t : public PlsParentCriteria_t
{
public:
    using PlsParentCriteria_t::PlsParentCriteria_t;
};

class PlsRangeCriteria_t : public PlsParentCriteria_t
{
public:
    using PlsParentCriteria_t::PlsParentCriteria_t;
};

class PlsSectionCriteria_t : public PlsParentCriteria_t
{
public:
    using PlsParentCriteria_t::PlsParentCriteria_t;
};

class PlsAreaCriteria_t : public PlsParentCriteria_t
{
public:
    PlsAreaCriteria_t(unsigned section, const MDB_pls_info_input_type& description)
        : PlsParentCriteria_t(section), mDescription(description)
    {
    }
    const MDB_pls_info_input_type& Description() const { return mDescription; }

private:
    MDB_pls_info_input_type mDescription;
};

// Found levels: the record number (all ones until found) and the decoded record.
class FoundPlsState_t
{
public:
    std::uint32_t record = 0xFFFFFFFF;
    MDB_mdr_pls_ustate_type info{};

    // The state's label, or its map's state label when it has none of its own.
    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    // "Name, N meridian".
    std::wstring DisplayName(const MapDirectory_t& directory) const;
};

class FoundPlsTownship_t
{
public:
    std::uint32_t record = 0xFFFFFFFF;
    MDB_mdr_pls_utownship_type info{};

    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    // The number, its fraction, N or S and a blank.
    std::wstring DisplayName(const MapDirectory_t& directory) const;
};

class FoundPlsRange_t
{
public:
    std::uint32_t record = 0xFFFFFFFF;
    MDB_mdr_pls_urange_type info{};

    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    // The number, its fraction, E or W, a blank and "Alt." for an alternate range.
    std::wstring DisplayName(const MapDirectory_t& directory) const;
};

class FoundPlsSection_t
{
public:
    std::uint32_t record = 0xFFFFFFFF;
    MDB_mdr_pls_usection_type info{};

    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    // "Section N".
    std::wstring DisplayName(const MapDirectory_t& directory) const;
};

// A survey area: the product and map number of its map, and the area itself (the caller names
// it through that map).
class FoundPlsArea_t
{
public:
    std::uint32_t productId = 0;
    std::uint32_t mapNumber = 0;
    Area_t area;
};

// The walk over a run of records, current to last (both included).
class PlsRecordRange_t
{
public:
    std::uint32_t current = 0;
    std::uint32_t last = 0;

    // Moves to the next record; false once past the last.
    bool FindNext()
    {
        ++current;
        return current <= last;
    }
};

class PlsStateSearch_t : public PlsRecordRange_t
{
public:
    void AcceptCriteria(const PlsStateCriteria_t& criteria);
    void ProduceResult(FoundPlsState_t*& found, const MapDirectory_t& directory);
};

class PlsTownshipSearch_t : public PlsRecordRange_t
{
public:
    std::uint32_t parent = 0;

    void AcceptCriteria(const PlsTownshipCriteria_t& criteria);
    void ProduceResult(FoundPlsTownship_t*& found, const MapDirectory_t& directory);
};

class PlsRangeSearch_t : public PlsRecordRange_t
{
public:
    std::uint32_t parent = 0;

    void AcceptCriteria(const PlsRangeCriteria_t& criteria);
    void ProduceResult(FoundPlsRange_t*& found, const MapDirectory_t& directory);
};

class PlsSectionSearch_t : public PlsRecordRange_t
{
public:
    std::uint32_t parent = 0;

    void AcceptCriteria(const PlsSectionCriteria_t& criteria);
    void ProduceResult(FoundPlsSection_t*& found, const MapDirectory_t& directory);
};

class PlsAreaSearch_t : public PlsRecordRange_t
{
public:
    MDB_pls_info_input_type description{};
    std::uint32_t section = 0;

    void AcceptCriteria(const PlsAreaCriteria_t& criteria);
    // Opens the current object's map and takes its first survey area of the description within
    // the object's box. An object whose map the family index does not list is passed over for
    // the next one. When the map has no such area the found area is deleted (set to null), and
    // the search ends there.
    void ProduceResult(FoundPlsArea_t*& found, const MapDirectory_t& directory);
};
} // namespace mpl
