#include "WIN/win_FileException.h"

namespace win
{
FileError_t::FileError_t(const char* file, std::uint16_t line, const std::wstring& path)
    : Error_t(file, line, L"Path: " + path)
{
}

FileWriteProtectError_t::FileWriteProtectError_t(const char* file, std::uint16_t line,
                                                 const std::wstring& path)
    : FileError_t(file, line, path)
{
}

DiskFullError_t::DiskFullError_t(const char* file, std::uint16_t line, const std::wstring& path)
    : FileError_t(file, line, path)
{
}

LinkRefused_t::LinkRefused_t(const char* file, std::uint16_t line, const std::wstring& path)
    : FileError_t(file, line, path)
{
}

FileNameNotUtf8_t::FileNameNotUtf8_t(const char* file, std::uint16_t line,
                                     const std::wstring& shownPath)
    : FileError_t(file, line, shownPath)
{
}

FileNotFound_t::FileNotFound_t(const char* file, std::uint16_t line, const std::wstring& path)
    : glo::Exception_t(file, line, path, std::string(), false), mPath(path)
{
}

InsufficientDiskSpace_t::InsufficientDiskSpace_t(const char* file, std::uint16_t line,
                                                 std::uint64_t bytesNeeded)
    : glo::Exception_t(file, line,
                       L"Not enough disk space: " + std::to_wstring(bytesNeeded) + L" bytes needed",
                       std::string(), false),
      mBytesNeeded(bytesNeeded)
{
}
} // namespace win
