#pragma once
// The info record of an area: its corners, a label list and a parent area.

#include "MIC/TRF/trf_InfoRecordBase.h"

#include <vector>

namespace trf
{
class AreaRecord_t;
class LabelSet_t;

class InfoTableAreaRecord_t : public InfoRecordBase_t
{
public:
    // Flags.
    static constexpr std::uint8_t gcLabels = 0x01;
    static constexpr std::uint8_t gcParentArea = 0x02;

    void Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
              const AreaRecord_t& area, LabelSet_t& labelSet);
    // The corners take the new country's coordinate width and the linked parent's new index
    // bits(area count - 1) of its area count.
    void Write(utl::bit_buffer& bits, std::uint32_t recordLocation,
               const trf_pckd_trf_hdr_type& header, const trf_cntry_tbl_rec_type& newCountry);

    // NEC latitude, NEC longitude, SEC latitude, SEC longitude: raw values of the country's
    // coordinate width.
    std::uint32_t corners[4] = {};
    std::uint8_t labelWidthCode = 0;
    std::vector<LabelLang_t*> labels;
    // 0-based position among the country's areas as read, gcNone when absent.
    std::uint32_t parentIndex = gcNone;
    // The kept parent; not owned, null until linked.
    AreaRecord_t* parentArea = nullptr;
};
} // namespace trf
