#include "IOU/iou_Exception.h"

namespace iou
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::CommunicationsError_t(file, line, reason)
{
}

FutureApi_t::FutureApi_t(const char* file, std::uint16_t line, std::uint16_t version)
    : Exception_t(file, line, L"The unit speaks session version " + std::to_wstring(version)),
      mVersion(version)
{
}
} // namespace iou
