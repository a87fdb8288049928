#pragma once
// The exception family of zip archives and gzip data. Every class carries the throwing file
// and line; the file exceptions keep the path concerned, which is also their reason.
#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace zip
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

class FileException_t : public Exception_t
{
public:
    FileException_t(const char* file, std::uint16_t line, const std::wstring& path);
    const std::wstring& Path() const { return mPath; }

private:
    std::wstring mPath;
};

// A file to be archived is missing.
class InvalidFileException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

// The archive exists and may not be replaced.
class FileAlreadyExistsException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

// The archive path cannot be used: missing archive to read, a folder, a missing folder.
class InvalidZipFileException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

class InvalidOutputDirectoryException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

class NotEnoughSpaceException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

class CreateDirectoryException_t : public FileException_t
{
public:
    using FileException_t::FileException_t;
};

// The archive is damaged, an entry cannot be read or would land outside the output folder,
// or it unpacks to more than the size cap.
class InvalidZipFileFormatException_t : public Exception_t
{
public:
    InvalidZipFileFormatException_t(const char* file, std::uint16_t line);
};
} // namespace zip
