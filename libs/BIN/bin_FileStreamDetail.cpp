#include "BIN/bin_FileStreamDetail.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace bin::detail
{
void OpenFile(fil::File_t& file, const std::wstring& path, fil::FileIntf_t::OpenFor_t openFor,
              fil::FileIntf_t::ShareMode_t share)
{
    std::error_code error;
    if (std::filesystem::is_directory(win::FsPath(path), error))
        throw fil::FileNotFound_t(__FILE__, __LINE__, path);
    file.Open(path, openFor, share);
    if (file.Size() > std::numeric_limits<std::uint32_t>::max())
    {
        file.Close();
        throw fil::FileError_t(__FILE__, __LINE__, path);
    }
}

void CloseFile(fil::File_t& file, ios& stream)
{
    if (!file.IsOpen())
        return;
    stream.clear();
    try
    {
        file.Close();
    }
    catch (const fil::FileError_t&)
    {
        stream.setstate(ios::gcBad);
    }
}

bool SeekFile(fil::File_t& file, ios& stream, std::uint32_t pos)
{
    if (pos > static_cast<std::uint32_t>(file.Size()))
    {
        stream.setstate(ios::gcFail);
        return false;
    }
    try
    {
        file.AbsoluteSeek(pos);
        return true;
    }
    catch (const fil::FileError_t&)
    {
        stream.setstate(ios::gcBad);
        return false;
    }
}

std::optional<std::uint32_t> RelativePosition(ios& stream, int offset,
                                              std::ios_base::seekdir direction, std::uint32_t size,
                                              std::uint32_t current)
{
    std::int64_t base = 0;
    if (direction == std::ios_base::end)
        base = size;
    else if (direction == std::ios_base::cur)
        base = current;
    else if (direction != std::ios_base::beg)
        return std::nullopt;
    const std::int64_t target = base + offset;
    if (target < 0 || target > size)
    {
        stream.setstate(ios::gcFail);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(target);
}
} // namespace bin::detail
