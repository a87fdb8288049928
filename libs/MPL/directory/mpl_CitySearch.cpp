/*
 * Prepares the engine's record for a city search and turns its current hit into a found city.
 * AcceptCriteria fills the record from the criteria, the directory runs the search on it, and
 * ProduceResult reads the hit back. The record points to name buffers inside the search object, so
 * every construction and assignment must aim it at its own buffers again.
 */
#include "MPL/directory/mpl_CitySearch.h"

#include "MPL/directory/mpl_MapDirectory.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"

namespace mpl
{
namespace
{
// The engine's area restriction of a city search: the numbered kinds only (the named kinds
// need texts that the seven words cannot hold).
MDB_mdr_city_area_type CitySearchArea(const CscFilterInfo_t& filter)
{
    // Starts zeroed, and other kinds of filter leave it so.
    MDB_mdr_city_area_type area{};
    switch (filter.Kind())
    {
    case CscFilterInfo_t::gcStateNumber:
        area.kind = MDB_MDR_CITY_AREA_STATE_NUM;
        // A state number goes into value1 from word 1; a country number goes into value2 from word
        // 2.
        area.value1 = filter.words[1];
        break;
    case CscFilterInfo_t::gcCountryNumber:
        area.kind = MDB_MDR_CITY_AREA_CNTRY_NUM;
        area.value2 = filter.words[2];
        break;
    default:
        break;
    }
    return area;
}
} // namespace

// Upper-casing works on the wide text by the locale's rules and so comes before the conversion to
// the directory's encoding.
CityCriteria_t::CityCriteria_t(const std::wstring& text, const CscFilterInfo_t& filter,
                               const win::StringEncoding_t& locale,
                               const win::StringEncoding_t& encoding,
                               const std::set<unsigned>& maps, SearchType_t mode, bool withStreets)
    : mText(glo::string(glo::toupperstr(text, locale), encoding)), mEncoding(encoding),
      mFilter(filter), mMaps(maps.begin(), maps.end()), mMode(mode), mWithStreets(withStreets)
{
}

void CityCriteria_t::Name(const std::wstring& text)
{
    mText = glo::string(text, mEncoding);
}

std::wstring FoundCity_t::Name(const MapDirectory_t& directory, unsigned flags) const
{
    MDB_mdr_ucity_type info{};
    directory.GetCityInfo(mCity, info);
    // A city without a label has no offset to look up.
    if (info.str_offset == gcMdrNone)
        return {};
    return directory.GetLabel(info.str_offset, flags);
}

std::wstring FoundCity_t::DisplayName(const MapDirectory_t& directory) const
{
    return Name(directory, MapDirectory_t::gcLabelTitleCase);
}

CitySearch_t::CitySearch_t() : mStateName{}, mCountryName{}
{
    AimNames();
}

// The copied record still points to the other search's buffers. AimNames must follow, or the
// engine would write into an object that may already be gone.
CitySearch_t::CitySearch_t(const CitySearch_t& other) : mRecord(other.mRecord)
{
    CopySpellText(mStateName, other.mStateName);
    CopySpellText(mCountryName, other.mCountryName);
    AimNames();
}

CitySearch_t& CitySearch_t::operator=(const CitySearch_t& other)
{
    if (this != &other)
    {
        mRecord = other.mRecord;
        CopySpellText(mStateName, other.mStateName);
        CopySpellText(mCountryName, other.mCountryName);
        AimNames();
    }
    return *this;
}

void CitySearch_t::AimNames()
{
    MDB_mdr_city_sws_type& record = mRecord.Get();
    record.state_lbl = mStateName;
    record.state_lbl_size = static_cast<std::uint16_t>(gcSpellTextBytes);
    record.cntry_lbl = mCountryName;
    record.cntry_lbl_size = static_cast<std::uint16_t>(gcSpellTextBytes);
}

void CitySearch_t::AcceptCriteria(const CityCriteria_t& criteria, MDB_srt_wa_tag_type& sort)
{
    // The record wrapper takes its own copy of the map list.
    mRecord.Maps(criteria.Maps());
    MDB_mdr_city_sws_type& record = mRecord.Get();
    record.range_owner = -1;
    record.area = CitySearchArea(criteria.Filter());
    // The length is counted in collating elements under the directory's sort, not in bytes, since
    // one element may take several characters. It is kept in 8 bits.
    record.hdr.typed_len =
        static_cast<std::uint8_t>(MDB_chr_coll_elem_cnt(&sort, criteria.Text().c_str()));
    // The mode and the streets-only flag share one options word.
    record.hdr.options = criteria.Mode() | (criteria.WithStreets() ? MDB_MDR_SPL_STREETS_ONLY : 0u);
}

void CitySearch_t::ProduceResult(FoundCity_t*& found)
{
    const MDB_mdr_city_sws_type& record = mRecord.Get();
    const FoundCity_t result(static_cast<std::uint32_t>(record.rnum), record.city.primary_rnum,
                             record.city.lloc_rnum != 0 || record.city.lloc_pos != 0);
    // A new city passes to the caller, who must delete it; handing the same pointer in again
    // reuses the object.
    if (found == nullptr)
        found = new FoundCity_t(result);
    else
        *found = result;
}
} // namespace mpl
