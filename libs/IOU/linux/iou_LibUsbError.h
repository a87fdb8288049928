#pragma once
// The name libusb gives a status code, as wide text for exception reasons.

#include <string>

namespace iou
{
std::wstring LibUsbErrorText(int status);
} // namespace iou
