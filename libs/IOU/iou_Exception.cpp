#include "IOU/iou_Exception.h"

namespace iou
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::CommunicationsError_t(file, line, reason)
{
}
} // namespace iou
