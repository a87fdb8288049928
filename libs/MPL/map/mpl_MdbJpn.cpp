/*
 * Runs the three address levels through two shared templates: one writes the typed count and the
 * mode into a level's engine record, the other turns the record's current entry into a found item.
 * The city and housing-area searches also write their parent's number into the record. A found
 * item holds only numbers, and its texts are fetched from the map on request.
 */
#include "MPL/map/mpl_MdbJpn.h"

#include "MPL/map/mpl_Map.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"

namespace mpl
{
namespace
{
constexpr unsigned gcMdbJpnNoLabel = 0xFFFFFFFF;

// Works for any record with typed and match_flags fields. The length is counted in collation
// elements of sort rather than bytes, and a parent number is left to the caller.
template <class Record, class Criteria>
void MdbJpnAccept(Record& record, const Criteria& criteria, MDB_srt_wa_tag_type& sort)
{
    record.typed = static_cast<std::uint8_t>(MDB_chr_coll_elem_cnt(&sort, criteria.Text().c_str()));
    record.match_flags = criteria.Mode();
}

// A null found receives a new object for the caller to own; otherwise the object it points to is
// overwritten in place.
template <class Found, class Record>
void MdbJpnProduce(Found*& found, const Record& record, unsigned nameLabel)
{
    const Found result(record.current, record.label, nameLabel);
    if (found == nullptr)
        found = new Found(result);
    else
        *found = result;
}

std::wstring MdbJpnLabel(const Map_t& map, unsigned label, unsigned flags)
{
    // Tested before the map is asked, so an item without a label gives empty text for both of its
    // names.
    if (label == gcMdbJpnNoLabel)
        return {};
    return map.GetLabel(label, flags);
}
} // namespace

MdbJpnCriteria_t::MdbJpnCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                                   const win::StringEncoding_t& encoding, SearchType_t mode)
    : mText(glo::string(glo::toupperstr(text, locale), encoding)), mEncoding(encoding), mMode(mode)
{
}

void MdbJpnCriteria_t::Name(const std::wstring& text)
{
    mText = glo::string(text, mEncoding);
}

std::wstring FoundMdbJpn_t::Name(const Map_t& map, unsigned /*flags*/) const
{
    return MdbJpnLabel(map, mNameLabel, 0);
}

std::wstring FoundMdbJpn_t::DisplayName(const Map_t& map) const
{
    return MdbJpnLabel(map, mDisplayLabel, Map_t::gcLabelTitleCase);
}

void MdbJpnPrefectureSearch_t::AcceptCriteria(const MdbJpnPrefectureCriteria_t& criteria,
                                              MDB_srt_wa_tag_type& sort)
{
    MdbJpnAccept(mRecord.Get(), criteria, sort);
}

void MdbJpnPrefectureSearch_t::ProduceResult(FoundMdbJpnPrefecture_t*& found, unsigned nameLabel)
{
    // The two labels may differ: with a matched label of 500 and a nameLabel of 700, DisplayName
    // reads 500 and Name reads 700.
    MdbJpnProduce(found, mRecord.Get(), nameLabel);
}

void MdbJpnPrefectureSearch_t::ProduceResult(FoundMdbJpnPrefecture_t*& found)
{
    // With the matched label in both places, Name and DisplayName read the same label and differ
    // only in the title-case flag.
    MdbJpnProduce(found, mRecord.Get(), mRecord.Get().label);
}

void MdbJpnCitySearch_t::AcceptCriteria(const MdbJpnCityCriteria_t& criteria,
                                        MDB_srt_wa_tag_type& sort)
{
    MdbJpnAccept(mRecord.Get(), criteria, sort);
    // Written on every call, so a search used again with other criteria keeps no earlier
    // prefecture.
    mRecord.Get().prefecture = criteria.Prefecture();
}

void MdbJpnCitySearch_t::ProduceResult(FoundMdbJpnCity_t*& found, unsigned nameLabel)
{
    MdbJpnProduce(found, mRecord.Get(), nameLabel);
}

void MdbJpnCitySearch_t::ProduceResult(FoundMdbJpnCity_t*& found)
{
    MdbJpnProduce(found, mRecord.Get(), mRecord.Get().label);
}

void MdbJpnHousingAreaSearch_t::AcceptCriteria(const MdbJpnHousingAreaCriteria_t& criteria,
                                               MDB_srt_wa_tag_type& sort)
{
    MdbJpnAccept(mRecord.Get(), criteria, sort);
    // The parent is the city's record number, not its label, and replaces that of any earlier
    // criteria.
    mRecord.Get().city = criteria.City();
}

void MdbJpnHousingAreaSearch_t::ProduceResult(FoundMdbJpnHousingArea_t*& found, unsigned nameLabel)
{
    MdbJpnProduce(found, mRecord.Get(), nameLabel);
}

void MdbJpnHousingAreaSearch_t::ProduceResult(FoundMdbJpnHousingArea_t*& found)
{
    MdbJpnProduce(found, mRecord.Get(), mRecord.Get().label);
}
} // namespace mpl
