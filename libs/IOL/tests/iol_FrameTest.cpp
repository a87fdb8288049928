#include "IOL/iol_Frame.h"
#include "IOL/iol_Exception.h"

#include <gtest/gtest.h>

namespace iol
{
namespace
{
TEST(Frame, TakesTheBytesWrittenIntoTheStreamAndSharesThem)
{
    FrameStream_t stream;
    stream << std::uint16_t{0x1234} << std::uint8_t{7};
    std::uint8_t first = 0;
    stream >> first;
    const Frame_t frame(35, stream);
    EXPECT_EQ(frame.Id(), 35);
    EXPECT_EQ(frame.Data(), (std::vector<unsigned char>{0x34, 0x12, 7}));
    const Frame_t copy = frame;
    EXPECT_EQ(&copy.Data(), &frame.Data());
}

TEST(Frame, ABadFrameIsACommunicationsErrorCarryingTheFrame)
{
    const Frame_t frame(19, {1, 2, 3});
    try
    {
        throw BadFrame_t(frame, __FILE__, __LINE__);
    }
    catch (const glo::CommunicationsError_t& e)
    {
        const auto* bad = dynamic_cast<const BadFrame_t*>(&e);
        ASSERT_NE(bad, nullptr);
        EXPECT_EQ(bad->Frame().Id(), 19);
        EXPECT_NE(e.Reason().find(L"19"), std::wstring::npos);
        EXPECT_EQ(e.File(), __FILE__);
    }
}
} // namespace
} // namespace iol
