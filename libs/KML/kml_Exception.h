#pragma once
// The exceptions of the KML import and export.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace kml
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& message);
};

// Every import that fails ends with one: "Failed to find the file.", "File could not be
// imported." or the parser's or binding's own text.
class InvalidKmlFile_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};
} // namespace kml
