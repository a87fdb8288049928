/*
 * Checks that searching for devices with vendor id 0 yields an empty list.
 */
#include "IOU/iou_FindDevices.h"

#include <gtest/gtest.h>

namespace iou
{
namespace
{
TEST(FindDevices, NoConfiguredVendorFindsNothing)
{
    EXPECT_TRUE(FindAllOrveltDevices(0).empty());
}
} // namespace
} // namespace iou
