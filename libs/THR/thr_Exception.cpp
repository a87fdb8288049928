/*
 * Passes file, line and reason to glo::Exception_t, with the sub-id left empty.
 */
#include "THR/thr_Exception.h"

namespace thr
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

BadStackException_t::BadStackException_t(const char* file, std::uint16_t line)
    : Exception_t(file, line)
{
}
} // namespace thr
