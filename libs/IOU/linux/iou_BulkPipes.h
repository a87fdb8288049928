#pragma once
// Where a unit's bulk pipes are: the first interface (first alternate setting) of the
// configuration that has both a bulk-in and a bulk-out endpoint.

#include <cstdint>
#include <optional>

struct libusb_config_descriptor;

namespace iou
{
struct BulkPipes_t
{
    int interface = 0;
    std::uint8_t in = 0;
    std::uint8_t out = 0;
};

std::optional<BulkPipes_t> FindBulkPipes(const libusb_config_descriptor& config);
} // namespace iou
