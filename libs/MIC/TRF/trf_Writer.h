#pragma once
// The output side of a TRF build: writes the header, the label strings and each record,
// bit-packed in a fresh buffer, into a binary output stream. Fixed-size records are checked
// against the size the country record promises before any of their bytes reach the stream.
// Every failure raises trf::Assert_t.

#include "MIC/TRF/trf_InfoRecordBase.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bin
{
class ostream;
}

namespace trf
{
class AreaRecord_t;
class InfoTableAreaRecord_t;
class InfoTableRecord_t;
class InfoTableRoadRecord_t;
class LocationRecord_t;
class RoadRecord_t;

class TRF_Writer_t
{
public:
    // Writes into the stream, which outlives the writer.
    explicit TRF_Writer_t(bin::ostream& out) : mOut(out) {}
    virtual ~TRF_Writer_t() = default;

    // Makes the file at path with write, through win::SafeReplace: the file is written beside
    // the target and replaces it only when write returns and every byte reached the disk; on
    // any failure the target is left as it was and the exception passes on ("Failed to open
    // new TRF file in TRF_Writer_t constructor" when the file cannot be made).
    static void WriteFile(const std::wstring& path,
                          const std::function<void(TRF_Writer_t&)>& write);

    // The current write position; 0xFFFFFFFF once the stream has failed.
    std::uint32_t GetCurrentSize();
    // With a position of 0 or more, seeks there first.
    void WriteBytes(std::int32_t position, const void* bytes, std::uint32_t count);
    // The characters and a terminating 0 byte.
    void WriteString(const std::string& text);
    // The 73 header bytes at position 0.
    void WriteHeader(const trf_pckd_trf_hdr_type& header);
    // Appends a country record (location offsets relative to the location table, info
    // offsets relative to the info table); returns its size in bytes.
    std::uint32_t WriteCountryRecord(const trf_cntry_tbl_rec_type& country,
                                     const trf_pckd_trf_hdr_type& header);
    void WriteLocationRecord(const LocationRecord_t& point, const trf_cntry_tbl_rec_type& country,
                             const trf_pckd_trf_hdr_type& header);
    void WriteRoadRecord(const RoadRecord_t& road, const trf_cntry_tbl_rec_type& country,
                         const trf_pckd_trf_hdr_type& header);
    void WriteAreaRecord(const AreaRecord_t& area, const trf_cntry_tbl_rec_type& country,
                         const trf_pckd_trf_hdr_type& header);
    // Info records are written at the current position, which becomes their record location.
    void WriteLocInfoRecord(InfoTableRecord_t& info, const trf_pckd_trf_hdr_type& header,
                            std::uint32_t pointCount, std::uint32_t roadCount,
                            std::uint32_t areaCount, std::uint32_t mapCount, bool mapZero);
    void WriteRoadInfoRecord(InfoTableRoadRecord_t& info, std::uint32_t pointCount,
                             std::uint32_t roadCount, const trf_pckd_trf_hdr_type& header);
    void WriteAreaInfoRecord(InfoTableAreaRecord_t& info, const trf_pckd_trf_hdr_type& header,
                             const trf_cntry_tbl_rec_type& country);
    // A map table record: the info offset in offsetBytes bytes, then the map id.
    void WriteMapLocationRecord(std::uint32_t mapId, std::uint32_t infoOffset,
                                std::uint8_t offsetBytes);
    // Appends a label list to a record being built: the width code, each label with its last
    // bit, then pad when asked.
    static void WriteLabelLangRecs(utl::bit_buffer& bits, std::uint8_t widthCode,
                                   const std::vector<InfoRecordBase_t::LabelLang_t*>& labels,
                                   const trf_pckd_trf_hdr_type& header, bool pad);

private:
    // The reused record buffer, emptied.
    std::vector<std::uint8_t>& Fresh();
    // Appends the buffer when it holds exactly size bytes.
    void AppendFixed(std::uint32_t size, const char* wrongSize);
    void AppendBuffer();

    bin::ostream& mOut;
    std::vector<std::uint8_t> mBuffer;
};
} // namespace trf
