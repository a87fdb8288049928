#include "MPL/directory/mpl_FeatureSearch.h"

#include "MPL/directory/mpl_MapDirectory.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"

namespace mpl
{
namespace
{
static_assert(sizeof(MdrFilterElement_t) == sizeof(MDB_mdr_feat_grp_sws_type),
              "the engine walks the filter's elements in place");

// Label options of a feature's display name: title case, without its leading part.
constexpr unsigned gcFeatureDisplayOptions = 0x802;

MDB_mdr_feat_area_type FeatureSearchArea(const CscFilterInfo_t& filter)
{
    MDB_mdr_feat_area_type area{};
    switch (filter.Kind())
    {
    case CscFilterInfo_t::gcStateNumber:
        area.kind = MDB_MDR_FEAT_AREA_STATE_NUM;
        area.v1 = filter.words[1];
        break;
    case CscFilterInfo_t::gcCountryNumber:
        area.kind = MDB_MDR_FEAT_AREA_CNTRY_NUM;
        area.v2 = filter.words[2];
        break;
    default:
        break;
    }
    return area;
}
} // namespace

FeatureCriteria_t::FeatureCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                                     const win::StringEncoding_t& encoding,
                                     const MdrFilter_t& categories, const CscFilterInfo_t& filter,
                                     const std::set<unsigned>& maps, SearchType_t mode)
    : mText(glo::string(glo::toupperstr(text, locale), encoding)), mEncoding(encoding),
      mElements(categories.begin(), categories.end()), mFilter(filter),
      mMaps(maps.begin(), maps.end()), mMode(mode)
{
}

void FeatureCriteria_t::Name(const std::wstring& text)
{
    mText = glo::string(text, mEncoding);
}

void FeatureCriteria_t::MapSet(const std::set<unsigned>& maps)
{
    mMaps.assign(maps.begin(), maps.end());
}

std::wstring FoundFeature_t::Name(const MapDirectory_t& directory, unsigned flags) const
{
    if (mEntry.str_offset == gcMdrNone)
        return {};
    return directory.GetLabel(mEntry.str_offset, flags);
}

std::wstring FoundFeature_t::DisplayName(const MapDirectory_t& directory) const
{
    return Name(directory, gcFeatureDisplayOptions);
}

FeatureSearch_t::FeatureSearch_t(const FeatureSearch_t& other)
    : mRecord(other.mRecord), mElements(other.mElements)
{
    if (other.mRecord.Get().elements != nullptr)
        AimElements();
}

FeatureSearch_t& FeatureSearch_t::operator=(const FeatureSearch_t& other)
{
    if (this != &other)
    {
        mRecord = other.mRecord;
        mElements = other.mElements;
        if (other.mRecord.Get().elements != nullptr)
            AimElements();
    }
    return *this;
}

void FeatureSearch_t::AimElements()
{
    mRecord.Get().elements = reinterpret_cast<MDB_mdr_feat_grp_sws_type*>(mElements.data());
}

void FeatureSearch_t::AcceptCriteria(const FeatureCriteria_t& criteria, MDB_srt_wa_tag_type& sort)
{
    mRecord.Maps(criteria.Maps());
    mElements = criteria.Elements();
    AimElements();
    MDB_mdr_feat_sws_type& record = mRecord.Get();
    record.element_count = static_cast<std::int32_t>(mElements.size());
    record.area = FeatureSearchArea(criteria.Filter());
    record.hdr.typed_len =
        static_cast<std::uint8_t>(MDB_chr_coll_elem_cnt(&sort, criteria.Text().c_str()));
    record.hdr.options = criteria.Mode();
}

void FeatureSearch_t::ProduceResult(FoundFeature_t*& found, const MapDirectory_t& directory)
{
    const MDB_mdr_feat_sws_type& record = mRecord.Get();
    std::uint8_t type = 0;
    std::uint8_t subtype = 0;
    if (record.elements != nullptr && record.cur_element < std::uint32_t(record.element_count))
    {
        const MDB_mdr_feat_grp_sws_type& element = record.elements[record.cur_element];
        type = element.group;
        subtype = element.subtype;
    }
    const std::uint32_t feature = static_cast<std::uint32_t>(record.feature);
    MDB_mdr_ufeat_type entry{};
    directory.GetFeatureInfo(feature, entry);
    const FoundFeature_t result(feature, entry, type, subtype);
    if (found == nullptr)
        found = new FoundFeature_t(result);
    else
        *found = result;
}
} // namespace mpl
