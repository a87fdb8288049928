#pragma once
// The exceptions of the POI file builder. Their reasons are worded for the user: the
// builder hands them to its client unchanged.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace poi
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// A fault of a source file as the user reads it: "<source>:<line>: <what>", or
// "<source>: <what>" when line is 0; the source as win::NameForMessage shows it.
std::wstring SourceLine(const std::wstring& source, std::uint64_t line, const std::wstring& what);

// A source file or one of its companion files that cannot be used. The reason reads as
// SourceLine words it.
class SourceError_t : public Exception_t
{
public:
    SourceError_t(const char* file, std::uint16_t line, const std::wstring& source,
                  std::uint64_t sourceLine, const std::wstring& what);
};

// "<source>: changed while it was read": the bytes read from a source file or one of its
// companion files are not the file's bytes at the end of the read.
class ChangedWhileRead_t : public SourceError_t
{
public:
    ChangedWhileRead_t(const char* file, std::uint16_t line, const std::wstring& source);
};

// "<source> is empty": a source file of no bytes, as the user reads it.
std::wstring EmptySourceText(const std::wstring& source);

// A source file of no bytes, told as EmptySourceText words it. It was read whole.
class EmptySource_t : public Exception_t
{
public:
    EmptySource_t(const char* file, std::uint16_t line, const std::wstring& source);
};

// A POI file whose header, records or counts do not hold together.
class InvalidOpfFile_t : public Exception_t
{
public:
    InvalidOpfFile_t(const char* file, std::uint16_t line, const std::wstring& what);
};
} // namespace poi
