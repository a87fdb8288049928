#pragma once
// The exceptions of file access. Every file implementation throws these; each carries the
// path of the file (also its reason text) and the throwing file and line.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace fil
{
// Any file failure.
class FileError_t : public glo::Exception_t
{
public:
    FileError_t(const char* file, std::uint16_t line, const std::wstring& path);
    const std::wstring& Path() const { return mPath; }

private:
    std::wstring mPath;
};

// A file could not be opened, for any cause but the two below.
class FileNotFound_t : public FileError_t
{
public:
    using FileError_t::FileError_t;
};

// Access denied when opening.
class FilePermissionError_t : public FileError_t
{
public:
    using FileError_t::FileError_t;
};

// Read-only file system when opening.
class FileWriteProtectError_t : public FileError_t
{
public:
    using FileError_t::FileError_t;
};

// A position that cannot be reached; the thrower sets the position after construction.
class BadFilePosition_t : public FileError_t
{
public:
    using FileError_t::FileError_t;
    std::uint64_t Position() const { return mPosition; }
    void Position(std::uint64_t position) { mPosition = position; }

private:
    std::uint64_t mPosition = 0;
};

// A file name the medium cannot hold.
class BadFileName_t : public FileError_t
{
public:
    using FileError_t::FileError_t;
};

// A file or block that cannot be used on its medium.
class BadFile_t : public FileError_t
{
public:
    using FileError_t::FileError_t;
};

// An operation that needs a closed file.
class FileIsOpen_t : public FileError_t
{
public:
    using FileError_t::FileError_t;
};

// An operation that needs an open file.
class FileNotOpen_t : public FileError_t
{
public:
    using FileError_t::FileError_t;
};

// A card, device or folder that cannot be reached.
class MediaUnavailable_t : public glo::Exception_t
{
public:
    MediaUnavailable_t(const char* file, std::uint16_t line, const std::wstring& message);
    const std::wstring& Message() const { return Reason(); }
};

// Throws the error of a path that could not be opened, by the system's error number:
// FileWriteProtectError_t on a read-only file system, FilePermissionError_t when access is
// denied, FileNotFound_t otherwise.
[[noreturn]] void ThrowOpenError(const char* file, std::uint16_t line, const std::wstring& path,
                                 int error);

// BadFilePosition_t with its position set.
BadFilePosition_t BadPosition(const char* file, std::uint16_t line, const std::wstring& path,
                              std::uint64_t position);
} // namespace fil
