#include "GLO/glo_GpsTime.h"

#include "BIN/bin_stringstream.h"
#include "bin_TestBytes.h"

#include <gtest/gtest.h>

TEST(GpsTime, IsWrittenAndReadAsOneLittleEndianWord)
{
    bin::stringstream s;
    EXPECT_EQ(&glo::GpsTime_t(0x12345678u).Write(s), &s);
    glo::GpsTime_t(glo::Time_t(1989, 12, 31, 0, 0, 1)).Write(s);
    EXPECT_EQ(s.Buffer(), (Bytes_t{0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00}));

    glo::GpsTime_t first, second;
    EXPECT_EQ(&first.Read(s), &s);
    second.Read(s);
    EXPECT_FALSE(s.fail());
    EXPECT_EQ(first.Count(), 0x12345678u);
    EXPECT_EQ(second.Count(), 1u);

    glo::GpsTime_t kept(7u);
    bin::stringstream shortStream(Bytes_t{1, 2, 3});
    kept.Read(shortStream);
    EXPECT_TRUE(shortStream.fail());
    EXPECT_EQ(kept.Count(), 7u);
}
