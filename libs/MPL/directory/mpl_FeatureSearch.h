#pragma once
// A search for features (points of interest) in the map directory of a family: the criteria
// (the typed text upper-cased in the directory's encoding, the category filter's elements,
// the country/state/city restriction, the map set, the mode), the search state (the engine's
// feature spell-find record with its text buffer) and the found feature (its record, entry,
// type and subtype).
//
// The search keeps its own copies of the criteria's category elements (where the engine keeps
// its cursors) and map list, which its engine record points into; a copy of the search points
// into its own. The criteria may go once the search has accepted it, serves any number of
// searches, and every walk of a search's copy starts from where the copy was made.

#include "MPL/core/mpl_CscFilterInfo.h"
#include "MPL/core/mpl_SearchType.h"
#include "MPL/core/mpl_SpellRecord.h"
#include "MPL/filter/mpl_MdrFilter.h"

#include "UNT/MDB/index/mdb_MdrFeatFind.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
class MapDirectory_t;

class FeatureCriteria_t
{
public:
    FeatureCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                      const win::StringEncoding_t& encoding, const MdrFilter_t& categories,
                      const CscFilterInfo_t& filter, const std::set<unsigned>& maps,
                      SearchType_t mode);
    // Replaces the text, converted with the stored encoding but not upper-cased.
    void Name(const std::wstring& text);
    void MapSet(const std::set<unsigned>& maps);

    const std::string& Text() const { return mText; }
    win::StringEncoding_t Encoding() const { return mEncoding; }
    // The category filter's elements, in the filter's order.
    const std::vector<MdrFilterElement_t>& Elements() const { return mElements; }
    const CscFilterInfo_t& Filter() const { return mFilter; }
    const std::vector<unsigned>& Maps() const { return mMaps; }
    SearchType_t Mode() const { return mMode; }

private:
    std::string mText;
    win::StringEncoding_t mEncoding;
    std::vector<MdrFilterElement_t> mElements;
    CscFilterInfo_t mFilter;
    std::vector<unsigned> mMaps;
    SearchType_t mMode;
};

class FoundFeature_t
{
public:
    FoundFeature_t() = default;
    FoundFeature_t(std::uint32_t feature, const MDB_mdr_ufeat_type& entry, std::uint8_t type,
                   std::uint8_t subtype)
        : mFeature(feature), mEntry(entry), mType(type), mSubtype(subtype)
    {
    }

    std::uint32_t Feature() const { return mFeature; }
    const MDB_mdr_ufeat_type& Entry() const { return mEntry; }
    std::uint8_t Type() const { return mType; }
    std::uint8_t Subtype() const { return mSubtype; }

    // The feature's label; empty when it has none.
    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    std::wstring DisplayName(const MapDirectory_t& directory) const;

private:
    std::uint32_t mFeature = gcMdrNone;
    MDB_mdr_ufeat_type mEntry{};
    std::uint8_t mType = 0;
    std::uint8_t mSubtype = 0;
};

class FeatureSearch_t
{
public:
    FeatureSearch_t() = default;
    FeatureSearch_t(const FeatureSearch_t& other);
    FeatureSearch_t& operator=(const FeatureSearch_t& other);

    void AcceptCriteria(const FeatureCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    // Allocates found when null, else overwrites it, with the engine's current feature.
    void ProduceResult(FoundFeature_t*& found, const MapDirectory_t& directory);

    MDB_mdr_feat_sws_type& Record() { return mRecord.Get(); }
    const MDB_mdr_feat_sws_type& Record() const { return mRecord.Get(); }

private:
    // Aims the record's element list at this search's own elements.
    void AimElements();

    SpellRecord_t<MDB_mdr_feat_sws_type> mRecord;
    // The criteria's elements with the engine's cursors, as MDB_mdr_feat_grp_sws_type.
    std::vector<MdrFilterElement_t> mElements;
};
} // namespace mpl
