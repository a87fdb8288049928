#pragma once
// A search for postal codes in the map directory of a family: the criteria (the typed text
// upper-cased in the directory's encoding, the map set, the mode), the search state (the
// engine's postal-code spell-find record with its text buffer) and the found postal code.
//
// The engine record points into the criteria (its map list), and the list of found items
// keeps no copy of the criteria: the criteria must outlive the search.

#include "MPL/mpl_SearchType.h"
#include "MPL/mpl_SpellRecord.h"

#include "UNT/MDB/index/mdb_MdrPcodeSplfnd.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
class MapDirectory_t;

class PostalCodeCriteria_t
{
public:
    PostalCodeCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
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

class FoundPostalCode_t
{
public:
    FoundPostalCode_t() = default;
    FoundPostalCode_t(std::uint32_t match, std::uint32_t postalCode,
                      const MDB_mdr_upcode_type& entry)
        : mMatch(match), mPostalCode(postalCode), mEntry(entry)
    {
    }

    // The engine's run length of equal postal codes, as it left it.
    std::uint32_t Match() const { return mMatch; }
    std::uint32_t PostalCode() const { return mPostalCode; }
    const MDB_mdr_upcode_type& Entry() const { return mEntry; }

    // The postal code's label as stored (flags are ignored); empty when it has none.
    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    std::wstring DisplayName(const MapDirectory_t& directory) const;

private:
    std::uint32_t mMatch = 0;
    std::uint32_t mPostalCode = gcMdrNone;
    MDB_mdr_upcode_type mEntry{};
};

class PostalCodeSearch_t
{
public:
    void AcceptCriteria(const PostalCodeCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    void ProduceResult(FoundPostalCode_t*& found);

    MDB_mdr_pcode_sws_type& Record() { return mRecord.Get(); }
    const MDB_mdr_pcode_sws_type& Record() const { return mRecord.Get(); }

private:
    SpellRecord_t<MDB_mdr_pcode_sws_type> mRecord;
};
} // namespace mpl
