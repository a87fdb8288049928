#pragma once
// A point location: location id, info offset and two position values.

#include "MIC/TRF/trf_LocationBase.h"

namespace trf
{
class InfoTableRecord_t;

class LocationRecord_t : public LocationBase_t
{
public:
    // Reads point index of the country.
    void Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
              std::uint32_t index);
    // Appends the point record: its info offset is where its linked info record was written,
    // relative to the new country's point-info offset.
    void Write(utl::bit_buffer& bits, const trf_cntry_tbl_rec_type& newCountry,
               const trf_pckd_trf_hdr_type& header) const;

    // The raw values of the country's coordinate width.
    std::uint32_t position1 = 0;
    std::uint32_t position2 = 0;
    // Not owned; null until linked.
    InfoTableRecord_t* info = nullptr;
};
} // namespace trf
