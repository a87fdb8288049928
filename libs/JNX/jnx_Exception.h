#pragma once
// The exception family of JNX files. Every class carries the throwing file and line; the file
// exceptions also carry the path of the file concerned, which the operation that reads or
// writes a whole file fills in when a record left it empty.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace jnx
{
// A failure that concerns no particular file (image clipping).
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& message = std::wstring());
};

class FileException_t : public Exception_t
{
public:
    FileException_t(const char* file, std::uint16_t line, const std::wstring& path,
                    const std::wstring& message = std::wstring());

    const std::wstring& Path() const { return mPath; }
    void Path(const std::wstring& path) { mPath = path; }

private:
    std::wstring mPath;
};

// The file could not be opened.
class FileOpenException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

// A write or seek on the file failed, or a block would end beyond what 32-bit offsets reach.
class FileWriteException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

// The bytes do not form a valid file.
class InvalidFileException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

// The file or its supplemental record has a newer version than this library reads.
class FutureFileException_t : public InvalidFileException_t
{
public:
    using InvalidFileException_t::InvalidFileException_t;
};
} // namespace jnx
