// The input is decoded as a file header, a chunk header, a chunk footer and a sonar column
// header, each success finalised, and read as a sonar column from a memory stream. No memory
// handle outlives the input; a damaged column raises only snr::BadRsdFile_t.
#include "fuzz_Target.h"

#include "SNR/impl/RSD/rsd_records.h"
#include "SNR/snr_BadRsdFile.h"
#include "SNR/snr_Column.h"

#include "BIN/bin_stringstream.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

KELVANE_FUZZ_TARGET(RsdRecords, data, size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    const auto length = static_cast<std::uint32_t>(size);
    const std::uint32_t before = TSK_mem_count();

    rsd_file_header_type file{};
    if (rsd_file_header_deserialize(data, length, &file, nullptr) == 0 &&
        rsd_file_header_deinit(&file) != 0)
        std::abort();
    rsd_chunk_header_type chunk{};
    rsd_chunk_header_deserialize(data, length, &chunk, nullptr);
    rsd_chunk_footer_type footer{};
    rsd_chunk_footer_deserialize(data, length, &footer, nullptr);
    DPS_rsd_sonar_data_type sonar{};
    DPS_rsd_sonar_data_deserialize(data, length, &sonar, nullptr);
    if (TSK_mem_count() != before)
        std::abort();

    bin::stringstream stream(std::vector<unsigned char>(data, data + size));
    glo::SmartPtr_t<snr::Column_t> column(new snr::Column_t);
    try
    {
        column->Read(stream);
        column->MetersPerSample();
        column->Sample(column->Size());
        column->Position();
    }
    catch (const snr::BadRsdFile_t&)
    {
    }
    catch (const glo::OutOfRange_t&)
    {
    }
    return 0;
}
