/*
 * Checks that numbered KML and JNX overlay keys carry the base name, one blank and the number.
 */
#include "ODB/overlays/odb_OverlayIds.h"

#include <gtest/gtest.h>

namespace odb
{
TEST(OverlayIds, NumberedKeysAppendTheNumberAfterABlank)
{
    EXPECT_EQ(NumberedKovlKey(KmlOverlayDataId_t(Name_t(L"Alps")), 2).Name(), L"Alps 2");
    EXPECT_EQ(NumberedJovlKey(JnxOverlayDataId_t(Name_t(L"Alps")), 12).Name(), L"Alps 12");
}
} // namespace odb
