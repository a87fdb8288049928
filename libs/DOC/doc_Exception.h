#pragma once
// The exceptions of document readers: a record of an unexpected type, a version newer than
// the reader supports, a document file that could not be read.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace doc
{
class InvalidRecordTypeException_t : public glo::Exception_t
{
public:
    InvalidRecordTypeException_t(const char* file, std::uint16_t line, char encountered,
                                 char expected, const std::wstring& message);
};

class InvalidVersionException_t : public glo::Exception_t
{
public:
    // The versions are in hundredths.
    InvalidVersionException_t(const char* file, std::uint16_t line, std::uint16_t received,
                              std::uint16_t expected, const std::wstring& message);
};

// The reason says why the document file was not read ("It is no regular file."); the path
// names it.
class FileNotRead_t : public glo::Exception_t
{
public:
    FileNotRead_t(const char* file, std::uint16_t line, const std::wstring& path,
                  const std::wstring& reason);
    const std::wstring& Path() const { return mPath; }

private:
    std::wstring mPath;
};
} // namespace doc
