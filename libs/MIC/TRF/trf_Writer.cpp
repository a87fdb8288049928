#include "MIC/TRF/trf_Writer.h"

#include "BIN/bin_ofstream.h"
#include "MIC/TRF/trf_AreaRecord.h"
#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_InfoTableAreaRecord.h"
#include "MIC/TRF/trf_InfoTableRecord.h"
#include "MIC/TRF/trf_InfoTableRoadRecord.h"
#include "MIC/TRF/trf_LocationRecord.h"
#include "MIC/TRF/trf_Reader.h"
#include "MIC/TRF/trf_RoadRecord.h"
#include "WIN/win_SafeReplace.h"

namespace trf
{
void TRF_Writer_t::WriteFile(const std::wstring& path,
                             const std::function<void(TRF_Writer_t&)>& write)
{
    win::SafeReplace(path,
                     [&write](int fd)
                     {
                         // The new file under a path of its own, for the stream.
                         bin::ofstream out(L"/proc/self/fd/" + std::to_wstring(fd),
                                           fil::FileIntf_t::eShareNone);
                         if (!out.is_open() || out.fail())
                             throw Assert_t("Failed to open new TRF file in TRF_Writer_t "
                                            "constructor",
                                            __FILE__, __LINE__);
                         TRF_Writer_t writer(out);
                         write(writer);
                         const bool good = !out.fail();
                         out.close();
                         if (!good || out.bad())
                             throw Assert_t("Failed to write to output file", __FILE__, __LINE__);
                     });
}

std::uint32_t TRF_Writer_t::GetCurrentSize()
{
    return mOut.fail() ? 0xFFFFFFFF : mOut.tellp();
}

void TRF_Writer_t::WriteBytes(std::int32_t position, const void* bytes, std::uint32_t count)
{
    if (position >= 0 && !mOut.fail())
        mOut.seekp(static_cast<std::uint32_t>(position));
    mOut.write(bytes, count);
    if (mOut.fail())
        throw Assert_t("Failed to write to output file", __FILE__, __LINE__);
}

void TRF_Writer_t::WriteString(const std::string& text)
{
    mOut.write(text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
    if (mOut.fail())
        throw Assert_t("Failed to write string", __FILE__, __LINE__);
}

void TRF_Writer_t::WriteHeader(const trf_pckd_trf_hdr_type& header)
{
    WriteBytes(0, header.bytes, gcHeaderSize);
}

std::vector<std::uint8_t>& TRF_Writer_t::Fresh()
{
    mBuffer.clear();
    return mBuffer;
}

void TRF_Writer_t::AppendBuffer()
{
    WriteBytes(-1, mBuffer.data(), static_cast<std::uint32_t>(mBuffer.size()));
}

void TRF_Writer_t::AppendFixed(std::uint32_t size, const char* wrongSize)
{
    if (mBuffer.size() != size)
        throw Assert_t(wrongSize, __FILE__, __LINE__);
    AppendBuffer();
}

std::uint32_t TRF_Writer_t::WriteCountryRecord(const trf_cntry_tbl_rec_type& country,
                                               const trf_pckd_trf_hdr_type& header)
{
    utl::bit_buffer bits(Fresh());
    std::uint32_t bytes = bits.append_value(
        country.code1 | country.code2 << 8 | country.code3 << 14 | (country.count - 1u) << 18, 24);
    const std::uint32_t coordBits = header.CoordBits();
    for (std::uint32_t value : country.values)
        if (coordBits != 0)
            bytes += bits.append_value(
                static_cast<std::uint32_t>(static_cast<std::int32_t>(value) >> (32 - coordBits)),
                coordBits);
    bytes += bits.pad_to_byte();
    const std::uint32_t locBits = 8u * TRF_Reader_t::GetRequiredBytes(header.LocTableSize());
    bytes += bits.append_value(country.loc_offset, locBits);
    bytes += bits.append_value(country.loc_rec_size, 16);
    bytes += bits.append_value(country.road_offset, locBits);
    bytes += bits.append_value(country.road_rec_size, 16);
    bytes += bits.append_value(country.area_offset, locBits);
    bytes += bits.append_value(country.area_rec_size, 16);
    bytes += bits.append_value(country.byte7, 8);
    const std::uint32_t infoBits = 8u * TRF_Reader_t::GetRequiredBytes(header.InfoTableSize());
    for (std::uint32_t offset : country.info_offsets)
        bytes += bits.append_value(offset, infoBits);
    AppendBuffer();
    return bytes;
}

void TRF_Writer_t::WriteLocationRecord(const LocationRecord_t& point,
                                       const trf_cntry_tbl_rec_type& country,
                                       const trf_pckd_trf_hdr_type& header)
{
    utl::bit_buffer bits(Fresh());
    point.Write(bits, country, header);
    AppendFixed(country.loc_rec_size, "Wrote wrong number of bits for location table record");
}

void TRF_Writer_t::WriteRoadRecord(const RoadRecord_t& road, const trf_cntry_tbl_rec_type& country,
                                   const trf_pckd_trf_hdr_type& header)
{
    utl::bit_buffer bits(Fresh());
    road.Write(bits, country.info_offsets[1], (country.byte7 >> 2 & 3u) + 1, header);
    AppendFixed(country.road_rec_size, "Wrote wrong number of bits for road table record");
}

void TRF_Writer_t::WriteAreaRecord(const AreaRecord_t& area, const trf_cntry_tbl_rec_type& country,
                                   const trf_pckd_trf_hdr_type& header)
{
    utl::bit_buffer bits(Fresh());
    area.Write(bits, country.info_offsets[2], (country.byte7 >> 4 & 3u) + 1, header);
    AppendFixed(country.area_rec_size, "Wrote wrong number of bits for area table record");
}

void TRF_Writer_t::WriteLocInfoRecord(InfoTableRecord_t& info, const trf_pckd_trf_hdr_type& header,
                                      std::uint32_t pointCount, std::uint32_t roadCount,
                                      std::uint32_t areaCount, std::uint32_t mapCount, bool mapZero)
{
    utl::bit_buffer bits(Fresh());
    info.Write(bits, GetCurrentSize(), header, pointCount, roadCount, areaCount, mapCount, mapZero);
    AppendBuffer();
}

void TRF_Writer_t::WriteRoadInfoRecord(InfoTableRoadRecord_t& info, std::uint32_t pointCount,
                                       std::uint32_t roadCount, const trf_pckd_trf_hdr_type& header)
{
    utl::bit_buffer bits(Fresh());
    info.Write(bits, GetCurrentSize(), pointCount, roadCount, header);
    AppendBuffer();
}

void TRF_Writer_t::WriteAreaInfoRecord(InfoTableAreaRecord_t& info,
                                       const trf_pckd_trf_hdr_type& header,
                                       const trf_cntry_tbl_rec_type& country)
{
    utl::bit_buffer bits(Fresh());
    info.Write(bits, GetCurrentSize(), header, country);
    AppendBuffer();
}

void TRF_Writer_t::WriteMapLocationRecord(std::uint32_t mapId, std::uint32_t infoOffset,
                                          std::uint8_t offsetBytes)
{
    utl::bit_buffer bits(Fresh());
    bits.append_value(infoOffset, 8u * offsetBytes);
    bits.append_value(mapId, 32);
    AppendBuffer();
}

void TRF_Writer_t::WriteLabelLangRecs(utl::bit_buffer& bits, std::uint8_t widthCode,
                                      const std::vector<InfoRecordBase_t::LabelLang_t*>& labels,
                                      const trf_pckd_trf_hdr_type& header, bool pad)
{
    bits.append_value(widthCode, 2);
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        labels[i]->Write(bits, 2u * widthCode, header);
        bits.append_value(i + 1 == labels.size() ? 1 : 0, 1);
    }
    if (pad)
        bits.pad_to_byte();
}
} // namespace trf
