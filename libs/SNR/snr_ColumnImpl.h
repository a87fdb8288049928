#pragma once
// The decoded header and the samples of one sonar column.

#include "SNR/impl/RSD/dps_records.h"

#include <cstdint>
#include <vector>

namespace bin
{
class istream;
}

namespace snr
{
class ColumnImpl_t
{
public:
    // An all-zero header, no samples.
    ColumnImpl_t();

    // Reads the header from the stream's position (from at most 96 bytes) and leaves the
    // stream just behind it, at the first sample. Throws BadRsdFile_t when the header does
    // not decode; the stream is then not repositioned.
    bin::istream& ReadHeader(bin::istream& stream);
    // The header, then sample_cnt samples (16-bit little-endian); samples past the end of the
    // stream stay 0. Throws BadRsdFile_t, before allocating, for a count that cannot fit in
    // the rest of one chunk's data.
    bin::istream& Read(bin::istream& stream);

    const DPS_rsd_sonar_data_type& Header() const { return mHeader; }
    const std::vector<std::uint16_t>& Data() const { return mSamples; }

private:
    DPS_rsd_sonar_data_type mHeader;
    std::vector<std::uint16_t> mSamples;
};
} // namespace snr
