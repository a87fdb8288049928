/*
 * Carries a postal-code search between its criteria and the engine's spell-find record. The
 * criteria hold the text in the directory's encoding; AcceptCriteria sets the map list, typed
 * length and mode in the record, and ProduceResult turns the record's current state into a found
 * postal code, whose label is read from the directory only when asked for.
 */
#include "MPL/mpl_PostalCodeSearch.h"

#include "MPL/mpl_MapDirectory.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"

namespace mpl
{
// The text is upper-cased while still wide, by the locale's rules, and only then encoded.
PostalCodeCriteria_t::PostalCodeCriteria_t(const std::wstring& text,
                                           const win::StringEncoding_t& locale,
                                           const win::StringEncoding_t& encoding,
                                           const std::set<unsigned>& maps, SearchType_t mode)
    : mText(glo::string(glo::toupperstr(text, locale), encoding)), mEncoding(encoding),
      mMaps(maps.begin(), maps.end()), mMode(mode)
{
}

void PostalCodeCriteria_t::Name(const std::wstring& text)
{
    mText = glo::string(text, mEncoding);
}

std::wstring FoundPostalCode_t::Name(const MapDirectory_t& directory, unsigned) const
{
    if (mEntry.str_offset == gcMdrNone)
        return {};
    return directory.GetLabel(mEntry.str_offset, 0);
}

std::wstring FoundPostalCode_t::DisplayName(const MapDirectory_t& directory) const
{
    return Name(directory, 0);
}

void PostalCodeSearch_t::AcceptCriteria(const PostalCodeCriteria_t& criteria,
                                        MDB_srt_wa_tag_type& sort)
{
    MDB_mdr_pcode_sws_type& record = mRecord.Get();
    if (!criteria.Maps().empty())
    {
        // The record borrows the criteria's array, so changing or destroying the criteria leaves
        // this pointer dangling.
        record.maps = criteria.Maps().data();
        record.map_count = static_cast<std::int32_t>(criteria.Maps().size());
    }
    // The length is counted in collation elements of the sort table, which can differ from the
    // byte count.
    record.hdr.typed_len =
        static_cast<std::uint8_t>(MDB_chr_coll_elem_cnt(&sort, criteria.Text().c_str()));
    record.hdr.options = criteria.Mode();
}

void PostalCodeSearch_t::ProduceResult(FoundPostalCode_t*& found)
{
    const MDB_mdr_pcode_sws_type& record = mRecord.Get();
    const FoundPostalCode_t result(static_cast<std::uint32_t>(record.run_length),
                                   static_cast<std::uint32_t>(record.rnum), record.pcode);
    // A null pointer receives a new object that the caller then owns; otherwise the caller's
    // object is overwritten in place.
    if (found == nullptr)
        found = new FoundPostalCode_t(result);
    else
        *found = result;
}
} // namespace mpl
