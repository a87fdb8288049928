#pragma once
// A road location: location id and info offset.

#include "MIC/TRF/trf_LocationBase.h"

namespace trf
{
class InfoTableRoadRecord_t;

class RoadRecord_t : public LocationBase_t
{
public:
    // Where the linked info record was written; raises trf::Assert_t without one.
    std::uint32_t GetNewInfoOff() const override;

    // Reads road index of the country.
    void Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
              std::uint32_t index);

    // Not owned; null until linked.
    InfoTableRoadRecord_t* info = nullptr;
};
} // namespace trf
