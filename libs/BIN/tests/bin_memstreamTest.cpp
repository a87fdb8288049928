#include "BIN/bin_memstream.h"

#include <gtest/gtest.h>

TEST(MemStream, WritesAndReadsCallerMemory)
{
    unsigned char memory[16] = {};
    bin::omemstream out(memory);
    out << std::uint16_t{0x0201} << std::string("hi") << std::int32_t{-3};
    EXPECT_EQ(out.tellp(), 9u);
    EXPECT_EQ(memory[0], 0x01);
    EXPECT_EQ(memory[4], 0x00);

    bin::imemstream in(memory);
    std::uint16_t small = 0;
    std::string text;
    std::int32_t value = 0;
    in >> small >> text >> value;
    EXPECT_EQ(small, 0x0201);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(value, -3);
    EXPECT_EQ(in.rdstate(), bin::ios::gcGood);
    EXPECT_EQ(in.tellg(), 9u);

    char buffer[3];
    in.seekg(2);
    in.read(buffer, 3);
    EXPECT_EQ(in.gcount(), 3u);
    EXPECT_EQ(std::string(buffer, 2), "hi");
    in.seekg(2);
    in.ignore_string();
    EXPECT_EQ(in.peek(), 0xFD);
}
