#pragma once
// Searches for countries and states in the map directory of a family, over the directory's
// own name tables: the criteria (the typed text upper-cased, which names to search, the mode),
// the search state (a record of the library's own that the directory moves through its
// tables) and the found country or state. A table holds each country once by its full name
// and, where it has one, once by its abbreviation; a found entry displays the other form
// beside its own.

#include "MPL/core/mpl_SearchType.h"

#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <string>

namespace mpl
{
class MapDirectory_t;

// The state of a country (or state) search: the searched text, mode and name kinds, the
// position in the table, and the entry found there.
struct MDB_mdr_country_sws_type
{
    std::wstring text;
    std::int32_t mode = 3;
    std::uint32_t name_kinds = 0xFFFFFFFF;
    std::uint32_t position = 0;
    std::wstring found_name;
    std::uint32_t found_label = 0xFFFFFFFF;
    std::uint32_t found_record = 0;
    bool found_abbreviation = false;
};

struct MDB_mdr_state_sws_type : MDB_mdr_country_sws_type
{
};

// Name kinds: which table a country or state search walks.
inline constexpr unsigned gcAreaFullNames = 0;
inline constexpr unsigned gcAreaBothNames = 0x10;
inline constexpr unsigned gcAreaAbbreviations = 0x80;

// The criteria of both searches.
class AreaNameCriteria_t
{
public:
    // text is upper-cased with locale and kept wide.
    AreaNameCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                       unsigned nameKinds, SearchType_t mode);

    const std::wstring& Text() const { return mText; }
    unsigned NameKinds() const { return mNameKinds; }
    void NameKinds(unsigned kinds) { mNameKinds = kinds; }
    SearchType_t Mode() const { return mMode; }

private:
    std::wstring mText;
    unsigned mNameKinds;
    SearchType_t mMode;
};

class CountryCriteria_t : public AreaNameCriteria_t
{
public:
    using AreaNameCriteria_t::AreaNameCriteria_t;
};

class StateCriteria_t : public AreaNameCriteria_t
{
public:
    using AreaNameCriteria_t::AreaNameCriteria_t;
};

// The found entry of both searches: its name as the table holds it, its label, its record
// and whether the name is the abbreviation.
class FoundAreaName_t
{
public:
    FoundAreaName_t() = default;
    FoundAreaName_t(const std::wstring& name, std::uint32_t label, std::uint32_t record,
                    bool abbreviation)
        : mName(name), mLabel(label), mRecord(record), mAbbreviation(abbreviation)
    {
    }

    const std::wstring& StoredName() const { return mName; }
    std::uint32_t Label() const { return mLabel; }
    std::uint32_t Record() const { return mRecord; }
    bool IsAbbreviation() const { return mAbbreviation; }

    // The name, in title case for a full name when flags has 0x800.
    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    // The name with the other form in parentheses when it differs by the directory's
    // collation: "Full Name (ABBR)" for a full name, "ABBR (Full Name)" for an abbreviation.
    std::wstring DisplayName(const MapDirectory_t& directory) const;

private:
    std::wstring mName;
    std::uint32_t mLabel = 0xFFFFFFFF;
    std::uint32_t mRecord = 0;
    bool mAbbreviation = false;
};

class FoundCountry_t : public FoundAreaName_t
{
public:
    using FoundAreaName_t::FoundAreaName_t;
    FoundCountry_t() = default;
    FoundCountry_t(const std::wstring& name, std::uint32_t label, bool abbreviation)
        : FoundAreaName_t(name, label, 0, abbreviation)
    {
    }
    FoundCountry_t(const std::wstring& name, const MDB_mdr_ucntry_alpha_spl_type& spell,
                   bool abbreviation)
        : FoundAreaName_t(name, spell.str_offset, spell.primary_rnum, abbreviation)
    {
    }
};

class FoundState_t : public FoundAreaName_t
{
public:
    using FoundAreaName_t::FoundAreaName_t;
    FoundState_t() = default;
    FoundState_t(const std::wstring& name, std::uint32_t label, bool abbreviation)
        : FoundAreaName_t(name, label, 0, abbreviation)
    {
    }
    FoundState_t(const std::wstring& name, const MDB_mdr_ustate_alpha_spl_type& spell,
                 bool abbreviation)
        : FoundAreaName_t(name, spell.str_offset, spell.primary_rnum, abbreviation)
    {
    }
};

class CountrySearch_t
{
public:
    void AcceptCriteria(const CountryCriteria_t& criteria);
    void ProduceResult(FoundCountry_t*& found);

    MDB_mdr_country_sws_type& Record() { return mRecord; }
    const MDB_mdr_country_sws_type& Record() const { return mRecord; }

private:
    MDB_mdr_country_sws_type mRecord;
};

class StateSearch_t
{
public:
    void AcceptCriteria(const StateCriteria_t& criteria);
    void ProduceResult(FoundState_t*& found);

    MDB_mdr_state_sws_type& Record() { return mRecord; }
    const MDB_mdr_state_sws_type& Record() const { return mRecord; }

private:
    MDB_mdr_state_sws_type mRecord;
};
} // namespace mpl
