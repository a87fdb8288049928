#pragma once
// Failures of an XSL transformation; the reason is the path of the file concerned.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace glo
{
class XsltException_t : public Exception_t
{
public:
    XsltException_t(const char* file, std::uint16_t line, const std::wstring& path);
};

class XsltOutOfMemoryException_t : public XsltException_t
{
public:
    using XsltException_t::XsltException_t;
};
} // namespace glo
