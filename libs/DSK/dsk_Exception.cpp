#include "DSK/dsk_Exception.h"

#include <string>

namespace dsk
{
BadStream_t::BadStream_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}

DiskFull_t::DiskFull_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}

ExceededMaxDiskSize_t::ExceededMaxDiskSize_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}

RootDirFull_t::RootDirFull_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}

BadImageHeader_t::BadImageHeader_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}
} // namespace dsk
