// Reads arbitrary bytes as a FIT file of saved locations into an in-memory database, as a
// device's locations are read: the file opened as a regular file, then the reader on its
// descriptor. Decoding problems end the read inside; nothing may crash, hang or leave the
// reader as an exception.
//
// The first byte chooses how the rest becomes the file. Even: the rest is the file without
// its closing CRC; its header's data size is set to the bytes after the header, its header
// CRC and closing CRC are made right, so that most inputs pass the integrity check and reach
// the listener. Odd: the rest is the file as it is, CRC and all.
#include "fuzz_Target.h"

#include "ODB/database/odb_Database.h"
#include "ODX/odx_FitFiles.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_RegularFile.h"
#include "fit-decoder/fit_CRC.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
// The header's own size, its data size at 4 and its CRC at 12 when it holds one.
constexpr std::size_t gcShortHeader = 12;
constexpr std::size_t gcLongHeader = 14;

const tst::ScratchFolder_t& FitFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

std::uint16_t Crc(const std::string& bytes, std::size_t count)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < count; ++i)
        crc = fit::CRC::Get16(crc, static_cast<std::uint8_t>(bytes[i]));
    return crc;
}

void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string FitFile(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::string();
    std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) != 0 || file.empty())
        return file;
    const std::size_t header = static_cast<std::uint8_t>(file[0]);
    const std::size_t body = file.size() - std::min(file.size(), header);
    if (header < gcShortHeader || body == 0 || body > std::numeric_limits<std::uint32_t>::max())
        return file;
    PutLittleEndian(file, 4, static_cast<std::uint32_t>(body), 4);
    if (header >= gcLongHeader)
        PutLittleEndian(file, gcShortHeader, Crc(file, gcShortHeader), 2);
    const std::uint16_t crc = Crc(file, file.size());
    file.resize(file.size() + 2);
    PutLittleEndian(file, file.size() - 2, crc, 2);
    return file;
}
} // namespace

KELVANE_FUZZ_TARGET(FitLocations, data, size)
{
    const std::wstring path = FitFolder().Write("locations.fit", FitFile(data, size));
    odb::Database_t database(odb::Name_t(L"Fuzz"), 32);
    const thr::CancelRequestedFunctor_t never(nullptr);
    thr::Progress_t progress;
    std::uint64_t fileSize = 0;
    odx::ReadFitLocations(never, progress, win::Descriptor_t(win::OpenRegularFile(path, fileSize)),
                          path, database);
    return 0;
}
