// The map utilities beside the directory-search map cache.
#include "MPL/mpl_MdrMapCache.h"

#include "MPL/mpl_Exception.h"

#include <gtest/gtest.h>

TEST(MdrMapCacheTest, CityTypes)
{
    // The cases sit on both sides of each limit: 0x0001 and 0x000D are cities while 0x0000 and
    // 0x000E are not, and 0x0114 is one while 0x0115 is not.
    const struct
    {
        unsigned short type;
        bool city;
    } cases[] = {{0x0000, false}, {0x0001, true}, {0x000D, true},
                 {0x000E, false}, {0x0114, true}, {0x0115, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.city, mpl::IsMapResultACity(c.type)) << c.type;
}

TEST(MdrMapCacheTest, MapOfAFamilyWithoutIndexNamesFamilyAndMap)
{
    // Family 0 leaves the thread's index empty.
    try
    {
        mpl::FindMapInFamily(0, 12345);
        // Reached only if nothing was thrown, which would otherwise pass unnoticed.
        FAIL();
    }
    catch (const mpl::MapException_t& e)
    {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("FindMapInFamily\nFamily id: 0\nMap id: 12345\n"))
            << e.what();
    }
}
