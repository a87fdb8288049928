#include "BIN/bin_FileStreamOpen.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_String.h"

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
    if (std::filesystem::is_directory(glo::string(path, win::gcEncodingUtf8), error))
        throw fil::FileNotFound_t(__FILE__, __LINE__, path);
    file.Open(path, openFor, share);
    if (file.Size() > std::numeric_limits<std::uint32_t>::max())
    {
        file.Close();
        throw fil::FileError_t(__FILE__, __LINE__, path);
    }
}
} // namespace bin::detail
