/*
 * Builds the three image exceptions, which hand the source position and the reason to the shared
 * base and add no state of their own.
 */
#include "GDI/gdi_Exception.h"

namespace gdi
{
BadImageStream_t::BadImageStream_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

InvalidImage_t::InvalidImage_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

RenderFailed_t::RenderFailed_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}
} // namespace gdi
