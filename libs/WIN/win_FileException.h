#pragma once
// The exceptions of the platform layer's file and folder operations.

#include "GLO/glo_Exception.h"
#include "WIN/win_Error.h"

#include <cstdint>
#include <string>

namespace win
{
// A file or folder operation failed; the reason is "Path: " and the path.
class FileError_t : public Error_t
{
public:
    FileError_t(const char* file, std::uint16_t line, const std::wstring& path);
};

// A folder could not be made because its volume is read-only.
class FileWriteProtectError_t : public FileError_t
{
public:
    FileWriteProtectError_t(const char* file, std::uint16_t line, const std::wstring& path);
};

// A write ran out of room: the volume is full (ENOSPC) or the user's quota spent (EDQUOT).
class DiskFullError_t : public FileError_t
{
public:
    DiskFullError_t(const char* file, std::uint16_t line, const std::wstring& path);
};

// A path below a volume's root names a symbolic link or passes through one, which is not
// followed; the reason is "Path: " and the path.
class LinkRefused_t : public FileError_t
{
public:
    LinkRefused_t(const char* file, std::uint16_t line, const std::wstring& path);
};

// A path's bytes are not UTF-8, so that it has no wide text; the reason is "Path: " and the
// path with each such byte written as "\xNN".
class FileNameNotUtf8_t : public FileError_t
{
public:
    FileNameNotUtf8_t(const char* file, std::uint16_t line, const std::wstring& shownPath);
};

// A file or folder was not found; the reason is the path.
class FileNotFound_t : public glo::Exception_t
{
public:
    FileNotFound_t(const char* file, std::uint16_t line, const std::wstring& path);
    const std::wstring& Path() const { return mPath; }

private:
    std::wstring mPath;
};

// A volume has less free space than needed; the reason names the bytes needed.
class InsufficientDiskSpace_t : public glo::Exception_t
{
public:
    InsufficientDiskSpace_t(const char* file, std::uint16_t line, std::uint64_t bytesNeeded);
    std::uint64_t BytesNeeded() const { return mBytesNeeded; }

private:
    std::uint64_t mBytesNeeded;
};
} // namespace win
