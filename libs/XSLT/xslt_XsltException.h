#pragma once
// Failures of an XSL transformation; the reason is the path of the file concerned.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace glo
{
// The first error libxml2 or libxslt reported for the failed step.
struct XsltError_t
{
    // The document or stylesheet it concerns; empty when they did not say.
    std::wstring file;
    // 0 when unknown.
    int line = 0;
    std::wstring text;
};

class XsltException_t : public Exception_t
{
public:
    XsltException_t(const char* file, std::uint16_t line, const std::wstring& path,
                    const XsltError_t& error = XsltError_t());
    const XsltError_t& Error() const { return mError; }

private:
    XsltError_t mError;
};

class XsltOutOfMemoryException_t : public XsltException_t
{
public:
    using XsltException_t::XsltException_t;
};
} // namespace glo
