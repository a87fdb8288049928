/*
 * Splits a bitmap into the headers after its file header and its pixel bytes. Both entry points
 * take the first 14 bytes and let PixelRange check them before they size or copy anything by the
 * values found there. The file variant reads strictly in sequence, so each block starts where the
 * previous read ended.
 */
#include "WIN/win_Bitmap.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Exception.h"

#include <algorithm>
#include <array>
#include <utility>

namespace win
{
namespace
{
constexpr std::uint32_t gcFileHeaderSize = 14;
constexpr std::uint16_t gcSignature = 0x4D42; // "BM"

std::uint32_t Word32(const std::array<std::uint8_t, gcFileHeaderSize>& bytes, std::size_t at)
{
    // Assembles a little-endian number whatever the host's byte order. Each byte is widened to
    // unsigned before the shift, so that a top byte of 128 or more does not run into the sign bit
    // of an int.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Where the pixels lie, [offset, end), checked against the bytes there are.
std::pair<std::uint32_t, std::uint32_t>
PixelRange(const std::array<std::uint8_t, gcFileHeaderSize>& fileHeader, std::uint64_t actualSize,
           const std::wstring& path)
{
    if ((fileHeader[0] | fileHeader[1] << 8) != gcSignature)
        throw glo::FileError_t(__FILE__, __LINE__, path);
    // The format keeps the file size at byte 2 and the pixel offset at byte 10.
    const std::uint32_t offset = Word32(fileHeader, 10);
    const std::uint32_t declaredSize = Word32(fileHeader, 2);
    // Past this check 14 <= offset <= declared size <= actual size holds, so the callers'
    // subtractions cannot wrap. An offset of 54 and a size of 1078 give 40 header bytes and 1024
    // pixel bytes. Bytes beyond the declared size are ignored.
    if (offset < gcFileHeaderSize || declaredSize < offset || declaredSize > actualSize)
        throw glo::FileError_t(__FILE__, __LINE__, path);
    return {offset, declaredSize};
}

void Read(fil::File_t& file, std::vector<std::uint8_t>& bytes, std::uint64_t count,
          const std::wstring& path)
{
    bytes.resize(count);
    // An empty block is valid and needs no read; a short read is an error.
    if (count != 0 && file.Read(bytes.data(), count) != count)
        throw glo::FileError_t(__FILE__, __LINE__, path);
}
} // namespace

void OpenBitmap(const std::wstring& path, std::vector<std::uint8_t>& header,
                std::vector<std::uint8_t>& pixels)
{
    try
    {
        fil::File_t file(path, fil::File_t::eRead, fil::File_t::eShareRead);
        const std::uint64_t actualSize = file.Size();
        std::array<std::uint8_t, gcFileHeaderSize> fileHeader = {};
        if (actualSize < gcFileHeaderSize ||
            file.Read(fileHeader.data(), gcFileHeaderSize) != gcFileHeaderSize)
            throw glo::FileError_t(__FILE__, __LINE__, path);
        const auto [offset, declaredSize] = PixelRange(fileHeader, actualSize, path);
        Read(file, header, offset - gcFileHeaderSize, path);
        Read(file, pixels, declaredSize - offset, path);
    }
    catch (const fil::FileError_t&)
    {
        // Callers see one exception type, whichever layer failed.
        throw glo::FileError_t(__FILE__, __LINE__, path);
    }
}

void SplitBitmap(const std::vector<std::uint8_t>& bytes, const std::wstring& name,
                 std::vector<std::uint8_t>& header, std::vector<std::uint8_t>& pixels)
{
    std::array<std::uint8_t, gcFileHeaderSize> fileHeader = {};
    if (bytes.size() < gcFileHeaderSize)
        throw glo::FileError_t(__FILE__, __LINE__, name);
    std::copy_n(bytes.begin(), gcFileHeaderSize, fileHeader.begin());
    const auto [offset, declaredSize] = PixelRange(fileHeader, bytes.size(), name);
    // Assigned only after the checks, so a rejected bitmap leaves both outputs untouched.
    header.assign(bytes.begin() + gcFileHeaderSize, bytes.begin() + offset);
    pixels.assign(bytes.begin() + offset, bytes.begin() + declaredSize);
}
} // namespace win
