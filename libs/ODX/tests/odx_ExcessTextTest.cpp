#include "ODX/odx_ExcessText.h"

#include <gtest/gtest.h>

TEST(ExcessText, ShowsBothSizesAsFileSizes)
{
    EXPECT_EQ(L"The map set is approximately 2.50 MB, but only 999 KB is available in the "
              L"destination.\nPlease select fewer maps and try again.",
              odx::ExcessText(2'500'000, 999'400));
}
