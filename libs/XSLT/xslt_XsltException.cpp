/*
 * Passes the path to Exception_t and keeps its own copy of the reported error.
 */
#include "XSLT/xslt_XsltException.h"

namespace glo
{
XsltException_t::XsltException_t(const char* file, std::uint16_t line, const std::wstring& path,
                                 const XsltError_t& error)
    : Exception_t(file, line, path, std::string(), false), mError(error)
{
}
} // namespace glo
