#include "MPL/directory/mpl_StreetSearch.h"

#include "MPL/directory/mpl_MapDirectory.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"

namespace mpl
{
namespace
{
// Label options of street names: the street's own label form, without its leading part.
constexpr unsigned gcStreetNameOptions = 0x26;
constexpr unsigned gcStreetDisplayOptions = 0x824;
} // namespace

StreetCriteria_t::StreetCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                                   const win::StringEncoding_t& encoding,
                                   const std::set<unsigned>& maps, SearchType_t mode,
                                   const CscFilterInfo_t& filter)
    : mText(glo::string(glo::toupperstr(text, locale), encoding)), mEncoding(encoding),
      mFilter(filter), mMaps(maps.begin(), maps.end()), mMode(mode)
{
}

void StreetCriteria_t::Name(const std::wstring& text)
{
    mText = glo::string(text, mEncoding);
}

std::wstring FoundStreet_t::Name(const MapDirectory_t& directory, unsigned flags) const
{
    return directory.GetLabel(mEntry, flags | gcStreetNameOptions);
}

std::wstring FoundStreet_t::DisplayName(const MapDirectory_t& directory) const
{
    return directory.GetLabel(mEntry, gcStreetDisplayOptions);
}

StreetSearch_t::StreetSearch_t()
{
    mRecord.Get().owner = -1;
}

void StreetSearch_t::AcceptCriteria(const StreetCriteria_t& criteria, MDB_srt_wa_tag_type& sort)
{
    mRecord.Maps(criteria.Maps());
    MDB_mdr_street_sws_type& record = mRecord.Get();
    if (criteria.Filter().Kind() == CscFilterInfo_t::gcCity)
    {
        record.owner = static_cast<std::int32_t>(criteria.Filter().words[1]);
        record.owner_kind = gcMdrOwnerCity;
    }
    record.hdr.typed_len =
        static_cast<std::uint8_t>(MDB_chr_coll_elem_cnt(&sort, criteria.Text().c_str()));
    record.hdr.options = criteria.Mode();
}

void StreetSearch_t::ProduceResult(FoundStreet_t*& found, const MapDirectory_t& directory)
{
    if (found == nullptr)
        found = new FoundStreet_t();
    const MDB_mdr_street_sws_type& record = mRecord.Get();
    found->mStreet = static_cast<std::uint32_t>(record.rnum);
    found->mLocationTable = record.level;
    found->mHasBlock = record.block_mode == 1;
    found->mBlock = record.block;
    if (record.owner == -1)
        directory.GetStreetInfo(found->mStreet, found->mEntry, 0, 0, nullptr);
    else
        directory.GetStreetInfo(found->mStreet, found->mEntry, record.level, record.block_mode,
                                &found->mBlock);
}
} // namespace mpl
