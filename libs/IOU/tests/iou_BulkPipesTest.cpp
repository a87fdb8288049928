/*
 * Checks the choice of bulk pipes on descriptors built in memory, so no USB device is needed.
 * Config_t links endpoints, settings and interfaces the way libusb lays them out, and the tests
 * pass the result straight to FindBulkPipes.
 */
#include "IOU/linux/iou_BulkPipes.h"

#include <gtest/gtest.h>
#include <libusb.h>

#include <vector>

namespace iou
{
namespace
{
libusb_endpoint_descriptor Endpoint(std::uint8_t address, std::uint8_t type)
{
    libusb_endpoint_descriptor endpoint{};
    endpoint.bEndpointAddress = address;
    endpoint.bmAttributes = type;
    return endpoint;
}

// A configuration of interfaces, each one alternate setting with the given endpoints.
struct Config_t
{
    // The vectors get their final size before any address is taken, because growing one later
    // would leave the descriptors pointing at freed memory. Inside, this-> is needed to reach the
    // member: the parameter of the same name has been moved from.
    explicit Config_t(std::vector<std::vector<libusb_endpoint_descriptor>> endpoints)
        : endpoints(std::move(endpoints)), settings(this->endpoints.size()),
          interfaces(this->endpoints.size())
    {
        for (std::size_t i = 0; i < settings.size(); ++i)
        {
            settings[i].bInterfaceNumber = static_cast<std::uint8_t>(i);
            settings[i].bNumEndpoints = static_cast<std::uint8_t>(this->endpoints[i].size());
            settings[i].endpoint = this->endpoints[i].data();
            interfaces[i].altsetting = &settings[i];
            interfaces[i].num_altsetting = 1;
        }
        config.bNumInterfaces = static_cast<std::uint8_t>(interfaces.size());
        config.interface = interfaces.data();
    }

    // Must stay declared before settings and interfaces, which take their sizes from it during
    // initialization.
    std::vector<std::vector<libusb_endpoint_descriptor>> endpoints;
    std::vector<libusb_interface_descriptor> settings;
    std::vector<libusb_interface> interfaces;
    libusb_config_descriptor config{};
};

constexpr std::uint8_t gcBulk = LIBUSB_TRANSFER_TYPE_BULK;
constexpr std::uint8_t gcInterrupt = LIBUSB_TRANSFER_TYPE_INTERRUPT;

TEST(BulkPipes, TheFirstInterfaceWithBothBulkDirectionsIsTaken)
{
    // Interface 0 has a bulk-out but only an interrupt-in, so it is passed over. Interface 1 skips
    // interrupt 0x83, takes 0x84 ahead of 0x85 and pairs it with 0x06. Interface 2 has a pair too
    // but is not reached.
    const Config_t config({{Endpoint(0x81, gcInterrupt), Endpoint(0x02, gcBulk)},
                           {Endpoint(0x83, gcInterrupt), Endpoint(0x84, gcBulk),
                            Endpoint(0x85, gcBulk), Endpoint(0x06, gcBulk)},
                           {Endpoint(0x87, gcBulk), Endpoint(0x08, gcBulk)}});
    const auto pipes = FindBulkPipes(config.config);
    ASSERT_TRUE(pipes);
    EXPECT_EQ(pipes->interface, 1);
    EXPECT_EQ(pipes->in, 0x84);
    EXPECT_EQ(pipes->out, 0x06);
}

TEST(BulkPipes, NoneWithoutABulkPair)
{
    EXPECT_FALSE(FindBulkPipes(Config_t({}).config));
    // Bulk-in 0x81 and bulk-out 0x03 sit on different interfaces and must not be joined into a
    // pair.
    EXPECT_FALSE(FindBulkPipes(
        Config_t({{Endpoint(0x81, gcBulk), Endpoint(0x02, gcInterrupt)}, {Endpoint(0x03, gcBulk)}})
            .config));
}
} // namespace
} // namespace iou
