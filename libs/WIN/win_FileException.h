#pragma once
// The exceptions of the platform layer's file and folder operations.

#include "GLO/glo_Exception.h"
#include "WIN/win_Error.h"

#include <cerrno>
#include <cstdint>
#include <string>

namespace win
{
// A file or folder operation failed; the reason is "Path: " and the path. The system's error
// number is kept where the failing call gave one (0 otherwise), so that the failure can be
// told with its cause (FailureCause).
class FileError_t : public Error_t
{
public:
    FileError_t(const char* file, std::uint16_t line, const std::wstring& path, int error = 0);

    const std::wstring& Path() const { return mPath; }
    int Errno() const { return mErrno; }

private:
    std::wstring mPath;
    int mErrno;
};

// A folder could not be made because its volume is read-only (EROFS).
class FileWriteProtectError_t : public FileError_t
{
public:
    FileWriteProtectError_t(const char* file, std::uint16_t line, const std::wstring& path);
};

// A write ran out of room: the volume is full (ENOSPC, the default) or the user's quota spent
// (EDQUOT).
class DiskFullError_t : public FileError_t
{
public:
    DiskFullError_t(const char* file, std::uint16_t line, const std::wstring& path, int error);
};

// A path below a volume's root names a symbolic link or passes through one, which is not
// followed; the reason is "Path: " and the path, the error number ELOOP.
class LinkRefused_t : public FileError_t
{
public:
    LinkRefused_t(const char* file, std::uint16_t line, const std::wstring& path);
};

// A path's bytes are not UTF-8, so that it has no wide text; the reason is "Path: " and the
// path with each such byte written as "\xNN", the error number EILSEQ.
class FileNameNotUtf8_t : public FileError_t
{
public:
    FileNameNotUtf8_t(const char* file, std::uint16_t line, const std::wstring& shownPath);
};

// The cause of the failure in the user's words, naming the path or its folder: the folder may
// not be written (EACCES, EPERM), the disk is write-protected (EROFS), the name is a link
// that is neither followed nor replaced (ELOOP), the name is too long (ENAMETOOLONG), there
// is no room (ENOSPC, EDQUOT), the name is not UTF-8 text (EILSEQ); any other number with
// the system's own description of it. Localized through the table "WIN".
std::wstring FailureCause(const FileError_t& error);

// The cause of any failure in the user's words: FailureCause for a file error, the reason
// (which may be empty) otherwise; either names paths as win::NameForMessage shows them.
std::wstring CauseOf(const glo::Exception_t& error);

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
