#pragma once
// A search for postal codes in the map directory of a family: the criteria (the typed text
// upper-cased in the directory's encoding, the map set, the mode), the search state (the
// engine's postal-code spell-find record with its text buffer) and the found postal code. The
// search by postal-code finders (mpl_EuroPostalCodeSearch.h) takes the same criteria and shares
// the found item's and the search's parts written here.
//
// The search keeps its own copy of the criteria's map list, which its engine record points
// into: the criteria may go once the search has accepted it.

#include "MPL/core/mpl_SearchType.h"
#include "MPL/core/mpl_SpellRecord.h"

#include "UNT/MDB/core/mdb_Srt.h"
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

// The directory's label at a string offset; empty for gcMdrNone.
std::wstring PostalCodeLabel(const MapDirectory_t& directory, std::uint32_t stringOffset);

// A found item of a postal-code search: the engine's count of equal names (as it left it),
// the record number and the engine's entry, whose label is the item's name.
template <class EntryRecord> class FoundPostalCodeEntry_t
{
public:
    std::uint32_t Match() const { return mMatch; }
    const EntryRecord& Entry() const { return mEntry; }

    // The label as stored (flags are ignored); empty when it has none.
    std::wstring Name(const MapDirectory_t& directory, unsigned) const
    {
        return PostalCodeLabel(directory, mEntry.str_offset);
    }
    std::wstring DisplayName(const MapDirectory_t& directory) const { return Name(directory, 0); }

protected:
    FoundPostalCodeEntry_t() = default;
    FoundPostalCodeEntry_t(std::uint32_t match, std::uint32_t record, const EntryRecord& entry)
        : mMatch(match), mRecord(record), mEntry(entry)
    {
    }

    std::uint32_t mMatch = 0;
    std::uint32_t mRecord = gcMdrNone;
    EntryRecord mEntry{};
};

class FoundPostalCode_t : public FoundPostalCodeEntry_t<MDB_mdr_upcode_type>
{
public:
    FoundPostalCode_t() = default;
    FoundPostalCode_t(std::uint32_t match, std::uint32_t postalCode,
                      const MDB_mdr_upcode_type& entry)
        : FoundPostalCodeEntry_t(match, postalCode, entry)
    {
    }

    std::uint32_t PostalCode() const { return mRecord; }
};

// The search state of a postal-code spell-find: the engine record with its text buffer,
// narrowed to the criteria's maps, its typed length counted in collation elements.
template <class SpellRecord> class PostalCodeSpellSearch_t
{
public:
    SpellRecord& Record() { return mRecord.Get(); }
    const SpellRecord& Record() const { return mRecord.Get(); }

protected:
    void Accept(const PostalCodeCriteria_t& criteria, MDB_srt_wa_tag_type& sort)
    {
        mRecord.Maps(criteria.Maps());
        auto& record = mRecord.Get();
        record.hdr.typed_len =
            static_cast<std::uint8_t>(MDB_chr_coll_elem_cnt(&sort, criteria.Text().c_str()));
        record.hdr.options = criteria.Mode();
    }

    SpellRecord_t<SpellRecord> mRecord;
};

class PostalCodeSearch_t : public PostalCodeSpellSearch_t<MDB_mdr_pcode_sws_type>
{
public:
    void AcceptCriteria(const PostalCodeCriteria_t& criteria, MDB_srt_wa_tag_type& sort)
    {
        Accept(criteria, sort);
    }
    void ProduceResult(FoundPostalCode_t*& found);
};
} // namespace mpl
