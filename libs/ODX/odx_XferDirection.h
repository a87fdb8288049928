#pragma once
// The direction of a transfer as the device sees it, and the direction words of device
// descriptions (compared without regard to case).

#include <cstdint>
#include <string>

namespace odx
{
enum class XferDirection_t : std::uint8_t
{
    // The device receives the file.
    eToDevice = 0,
    // The device gives the file.
    eFromDevice = 1,
    // Used by progress reports only.
    eErase = 2
};

// Serves eToDevice.
extern const std::wstring gcInputToUnit;
// Serves eFromDevice.
extern const std::wstring gcOutputFromUnit;
// Serves both.
extern const std::wstring gcInputOutput;
} // namespace odx
