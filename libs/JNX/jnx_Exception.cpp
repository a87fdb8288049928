/*
 * Passes the throw location and message down to the base class, with the file variant also storing
 * the path it is given.
 */
#include "JNX/jnx_Exception.h"

namespace jnx
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& message)
    : glo::Exception_t(file, line, message, std::string(), false)
{
}

FileException_t::FileException_t(const char* file, std::uint16_t line, const std::wstring& path,
                                 const std::wstring& message)
    : Exception_t(file, line, message), mPath(path)
{
}
} // namespace jnx
