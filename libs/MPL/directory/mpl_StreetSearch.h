#pragma once
// A search for streets in the map directory of a family: the criteria (the typed text
// upper-cased in the directory's encoding, an optional city restriction, the map set, the
// mode), the search state (the engine's street spell-find record with its text buffer) and
// the found street (its record, the street-location table it came from, and its entry). Only
// a city restricts a street search; a restriction of another kind searches every street.
//
// The search keeps its own copy of the criteria's map list, which its engine record points
// into: the criteria may go once the search has accepted it.

#include "MPL/core/mpl_CscFilterInfo.h"
#include "MPL/core/mpl_SearchType.h"
#include "MPL/core/mpl_SpellRecord.h"

#include "UNT/MDB/index/mdb_MdrStreetFind.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
class MapDirectory_t;

class StreetCriteria_t
{
public:
    StreetCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                     const win::StringEncoding_t& encoding, const std::set<unsigned>& maps,
                     SearchType_t mode, const CscFilterInfo_t& filter = CscFilterInfo_t());
    // Replaces the text, converted with the stored encoding but not upper-cased.
    void Name(const std::wstring& text);

    const std::string& Text() const { return mText; }
    win::StringEncoding_t Encoding() const { return mEncoding; }
    const CscFilterInfo_t& Filter() const { return mFilter; }
    const std::vector<unsigned>& Maps() const { return mMaps; }
    SearchType_t Mode() const { return mMode; }

private:
    std::string mText;
    win::StringEncoding_t mEncoding;
    CscFilterInfo_t mFilter;
    std::vector<unsigned> mMaps;
    SearchType_t mMode;
};

class FoundStreet_t
{
public:
    // Location tables of a found street.
    static constexpr std::uint8_t gcStreetTable = 0;
    static constexpr std::uint8_t gcCityLocations = 1;

    std::uint32_t Street() const { return mStreet; }
    const MDB_mdr_ustreet_type& Entry() const { return mEntry; }
    std::uint8_t LocationTable() const { return mLocationTable; }
    bool HasBlock() const { return mHasBlock; }
    const MDB_mdr_city_lloc_blk_info_type& Block() const { return mBlock; }

    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    std::wstring DisplayName(const MapDirectory_t& directory) const;

private:
    friend class StreetSearch_t;

    std::uint32_t mStreet = gcMdrNone;
    MDB_mdr_ustreet_type mEntry{};
    std::uint8_t mLocationTable = gcStreetTable;
    bool mHasBlock = false;
    MDB_mdr_city_lloc_blk_info_type mBlock{};
};

class StreetSearch_t
{
public:
    // No city restriction: the owner word all ones.
    StreetSearch_t();

    void AcceptCriteria(const StreetCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    // Allocates found when null, else overwrites it, with the engine's current street and its
    // entry read from the table the engine searched.
    void ProduceResult(FoundStreet_t*& found, const MapDirectory_t& directory);

    MDB_mdr_street_sws_type& Record() { return mRecord.Get(); }
    const MDB_mdr_street_sws_type& Record() const { return mRecord.Get(); }

private:
    SpellRecord_t<MDB_mdr_street_sws_type> mRecord;
};
} // namespace mpl
