/*
 * Goes through the interfaces in order and returns the first whose bulk endpoints cover both
 * directions. The slots start empty for each interface, so a pair is never put together from two
 * of them.
 */
#include "IOU/linux/iou_BulkPipes.h"

#include <libusb.h>

namespace iou
{
std::optional<BulkPipes_t> FindBulkPipes(const libusb_config_descriptor& config)
{
    for (int i = 0; i < config.bNumInterfaces; ++i)
    {
        if (config.interface[i].num_altsetting < 1)
            continue;
        const libusb_interface_descriptor& setting = config.interface[i].altsetting[0];
        BulkPipes_t pipes{setting.bInterfaceNumber, 0, 0};
        for (int e = 0; e < setting.bNumEndpoints; ++e)
        {
            const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
            if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                continue;
            std::uint8_t& slot =
                (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0 ? pipes.in : pipes.out;
            // The first endpoint of a direction wins. 0 can mark an empty slot because endpoint 0
            // is USB's control endpoint, not a bulk one.
            if (slot == 0)
                slot = endpoint.bEndpointAddress;
        }
        if (pipes.in != 0 && pipes.out != 0)
            return pipes;
    }
    return std::nullopt;
}
} // namespace iou
