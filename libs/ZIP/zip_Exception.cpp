/*
 * Passes the throwing place and the reason down to the glo base class; a file exception hands over
 * its path as that reason, a format exception an empty text.
 */
#include "ZIP/zip_Exception.h"

namespace zip
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

FileException_t::FileException_t(const char* file, std::uint16_t line, const std::wstring& path)
    : Exception_t(file, line, path), mPath(path)
{
}

InvalidZipFileFormatException_t::InvalidZipFileFormatException_t(const char* file,
                                                                 std::uint16_t line)
    : Exception_t(file, line, std::wstring())
{
}
} // namespace zip
