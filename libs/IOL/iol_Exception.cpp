#include "IOL/iol_Exception.h"

namespace iol
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::CommunicationsError_t(file, line, reason)
{
}

BadFrame_t::BadFrame_t(const Frame_t& frame, const char* file, std::uint16_t line)
    : Exception_t(file, line,
                  L"Bad frame: packet " + std::to_wstring(frame.Id()) + L", " +
                      std::to_wstring(frame.Data().size()) + L" bytes"),
      mFrame(frame)
{
}

Abort_t::Abort_t(std::uint32_t status, const char* file, std::uint16_t line)
    : Exception_t(file, line, L"Transfer aborted by the unit: status " + std::to_wstring(status)),
      mStatus(status)
{
}
} // namespace iol
