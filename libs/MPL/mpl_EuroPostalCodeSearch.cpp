/*
 * Turns a typed postal code into the engine's search record, and the engine's record back into a
 * result object. AcceptCriteria fills the record before a search; ProduceResult copies the finder
 * out of it afterwards. A result holds the offset of its label rather than the text, so its name
 * can be read only with a map directory.
 */
#include "MPL/mpl_EuroPostalCodeSearch.h"

#include "MPL/mpl_MapDirectory.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"

namespace mpl
{
// The text is upper-cased while still wide, by the locale, and only then converted to bytes.
// Copying the set into a vector gives the maps sorted, without duplicates and in one block that
// the record can point to.
EuroPostalCodeCriteria_t::EuroPostalCodeCriteria_t(const std::wstring& text,
                                                   const win::StringEncoding_t& locale,
                                                   const win::StringEncoding_t& encoding,
                                                   const std::set<unsigned>& maps,
                                                   SearchType_t mode)
    : mText(glo::string(glo::toupperstr(text, locale), encoding)), mEncoding(encoding),
      mMaps(maps.begin(), maps.end()), mMode(mode)
{
}

void EuroPostalCodeCriteria_t::Name(const std::wstring& text)
{
    mText = glo::string(text, mEncoding);
}

std::wstring FoundEuroPostalCode_t::Name(const MapDirectory_t& directory, unsigned) const
{
    if (mEntry.str_offset == gcMdrNone)
        return {};
    return directory.GetLabel(mEntry.str_offset, 0);
}

std::wstring FoundEuroPostalCode_t::DisplayName(const MapDirectory_t& directory) const
{
    return Name(directory, 0);
}

void EuroPostalCodeSearch_t::AcceptCriteria(const EuroPostalCodeCriteria_t& criteria,
                                            MDB_srt_wa_tag_type& sort)
{
    MDB_mdr_pcode_fndr_sws_type& record = mRecord.Get();
    // With no maps given, the record's map fields are left as they are.
    if (!criteria.Maps().empty())
    {
        record.maps = criteria.Maps().data();
        record.map_count = static_cast<std::int32_t>(criteria.Maps().size());
    }
    // The whole finder table, narrowed by the typed text.
    record.range_owner = -1;
    // The length counts collation elements of the sort table, which need not equal the bytes, and
    // is stored in 8 bits.
    record.hdr.typed_len =
        static_cast<std::uint8_t>(MDB_chr_coll_elem_cnt(&sort, criteria.Text().c_str()));
    record.hdr.options = criteria.Mode();
}

void EuroPostalCodeSearch_t::ProduceResult(FoundEuroPostalCode_t*& found)
{
    const MDB_mdr_pcode_fndr_sws_type& record = mRecord.Get();
    const FoundEuroPostalCode_t result(static_cast<std::uint32_t>(record.equal_entries),
                                       static_cast<std::uint32_t>(record.rnum), record.finder);
    // A null pointer receives a new object, which the caller then owns; otherwise the existing
    // object is overwritten in place.
    if (found == nullptr)
        found = new FoundEuroPostalCode_t(result);
    else
        *found = result;
}
} // namespace mpl
