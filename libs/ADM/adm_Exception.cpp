/*
 * Passes the throw site to the base exception and leaves both texts empty.
 */
#include "ADM/adm_Exception.h"

#include <string>

namespace adm
{
Exception_t::Exception_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}
} // namespace adm
