#pragma once
// The exceptions of the GPX documents.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace gpxex
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& message);
};

// A file that is not a readable GPX document. The message is empty when the file is no GPX
// at all (no root, another root namespace), gcOutOfMemoryMessage (gpxex_MemoryGuard.h) when
// the XML runtime ran out of memory on it, else the parser's or the binding's text.
class InvalidGpxFile_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};
} // namespace gpxex
