#include "SNR/snr_ColumnImpl.h"

#include "SNR/snr_BadRsdFile.h"

#include "BIN/bin_ios.h"
#include "BIN/bin_istream.h"

#include <bit>
#include <string>

namespace snr
{
namespace
{
constexpr std::uint32_t scHeaderReadSize = 96;
// A chunk's data_size is 16-bit: the column header and its samples share those bytes.
constexpr std::uint32_t scMaxChunkData = 65535;
} // namespace

ColumnImpl_t::ColumnImpl_t() : mHeader{} {}

bin::istream& ColumnImpl_t::ReadHeader(bin::istream& stream)
{
    const std::uint32_t start = stream.tellg();
    std::uint8_t buffer[scHeaderReadSize] = {};
    stream.read(reinterpret_cast<char*>(buffer), scHeaderReadSize);
    std::uint32_t used = 0;
    if (DPS_rsd_sonar_data_deserialize(buffer, scHeaderReadSize, &mHeader, &used) != 0)
        throw BadRsdFile_t(__FILE__, __LINE__, L"Bad sonar column header");
    // A header near the end of the stream read up to it: the samples follow all the same.
    stream.clear(stream.rdstate() & ~bin::ios::gcEnd);
    stream.seekg(start + used);
    return stream;
}

bin::istream& ColumnImpl_t::Read(bin::istream& stream)
{
    const std::uint32_t start = stream.tellg();
    ReadHeader(stream);
    const std::uint32_t used = stream.tellg() - start;
    const std::uint32_t count = mHeader.sample_cnt;
    if (used > scMaxChunkData || count > (scMaxChunkData - used) / 2)
        throw BadRsdFile_t(__FILE__, __LINE__,
                           L"Sample count " + std::to_wstring(count) + L" exceeds a chunk");
    mSamples.assign(count, 0);
    stream.read(reinterpret_cast<char*>(mSamples.data()), count * 2);
    if constexpr (std::endian::native == std::endian::big)
        for (std::uint16_t& sample : mSamples)
            sample = static_cast<std::uint16_t>((sample >> 8) | (sample << 8));
    return stream;
}
} // namespace snr
