#pragma once
// A search for postal codes by the postal-code finders of the map directory of a family (the
// codes a user picks by typing them, as in Europe): the criteria (the typed text upper-cased
// in the directory's encoding, the map set, the mode), the search state (the engine's finder
// spell-find record with its text buffer) and the found finder.
//
// The engine record points into the criteria (its map list), and the list of found items
// keeps no copy of the criteria: the criteria must outlive the search.

#include "MPL/mpl_SearchType.h"
#include "MPL/mpl_SpellRecord.h"

#include "UNT/MDB/index/mdb_MdrPcodeFind.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
class MapDirectory_t;

class EuroPostalCodeCriteria_t
{
public:
    EuroPostalCodeCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                             const win::StringEncoding_t& encoding, const std::set<unsigned>& maps,
                             SearchType_t mode);
    // Replaces the text, converted with the stored encoding but not upper-cased.
    void Name(const std::wstring& text);

    const std::string& Text() const { return mText; }
    win::StringEncoding_t Encoding() const { return mEncoding; }
    const std::vector<unsigned>& Maps() const { return mMaps; }
    SearchType_t Mode() const { return mMode; }

private:
    std::string mText;
    win::StringEncoding_t mEncoding;
    std::vector<unsigned> mMaps;
    SearchType_t mMode;
};

class FoundEuroPostalCode_t
{
public:
    FoundEuroPostalCode_t() = default;
    FoundEuroPostalCode_t(std::uint32_t match, std::uint32_t finder,
                          const MDB_mdr_upcode_fndr_type& entry)
        : mMatch(match), mFinder(finder), mEntry(entry)
    {
    }

    // The engine's count of finders whose name equals the typed text, as it left it.
    std::uint32_t Match() const { return mMatch; }
    std::uint32_t Finder() const { return mFinder; }
    const MDB_mdr_upcode_fndr_type& Entry() const { return mEntry; }

    // The finder's label as stored (flags are ignored); empty when it has none.
    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    std::wstring DisplayName(const MapDirectory_t& directory) const;

private:
    std::uint32_t mMatch = 0;
    std::uint32_t mFinder = gcMdrNone;
    MDB_mdr_upcode_fndr_type mEntry{};
};

class EuroPostalCodeSearch_t
{
public:
    void AcceptCriteria(const EuroPostalCodeCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    void ProduceResult(FoundEuroPostalCode_t*& found);

    MDB_mdr_pcode_fndr_sws_type& Record() { return mRecord.Get(); }
    const MDB_mdr_pcode_fndr_sws_type& Record() const { return mRecord.Get(); }

private:
    SpellRecord_t<MDB_mdr_pcode_fndr_sws_type> mRecord;
};
} // namespace mpl
