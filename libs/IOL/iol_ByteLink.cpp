#include "IOL/iol_ByteLink.h"

#include "GLO/glo_Exception.h"
#include "IOL/iol_Exception.h"

#include <algorithm>
#include <array>

namespace iol
{
namespace
{
constexpr std::size_t gcReadBytes = 4096;
} // namespace

void ByteLink_t::Send(const Frame_t& frame)
{
    CheckCancel();
    WriteBytes(EncodeFrame(frame));
}

ByteLink_t::Clock_t::time_point ByteLink_t::Deadline() const
{
    return Clock_t::now() + std::chrono::duration_cast<Clock_t::duration>(
                                std::chrono::duration<double>(Timeout().Seconds()));
}

void ByteLink_t::ReadMore(Clock_t::time_point deadline)
{
    CheckCancel();
    const double left = std::chrono::duration<double>(deadline - Clock_t::now()).count();
    if (left <= 0)
        throw glo::Timeout_t(__FILE__, __LINE__);
    std::array<std::uint8_t, gcReadBytes> buffer{};
    const auto wait = win::Duration_t::FromSeconds(std::min(left, gcReadSlice.Seconds()));
    const std::size_t read = ReadBytes(buffer.data(), buffer.size(), wait);
    mDecoder.Feed(buffer.data(), read);
}

Frame_t ByteLink_t::Receive()
{
    const auto deadline = Deadline();
    while (true)
    {
        if (auto frame = mDecoder.Next())
            return *frame;
        ReadMore(deadline);
    }
}

Frame_t ByteLink_t::ReceiveAnswer(std::uint16_t id)
{
    const auto deadline = Deadline();
    std::size_t skippedBytes = 0;
    std::size_t skippedFrames = 0;
    while (true)
    {
        const std::optional<Frame_t> frame = mDecoder.NextSkipping(skippedBytes);
        if (skippedBytes > gcMaxSkippedBytes)
            throw BadFrame_t(Frame_t(id, {}), __FILE__, __LINE__);
        if (!frame)
            ReadMore(deadline);
        else if (frame->Id() == id)
            return *frame;
        else if (++skippedFrames > gcMaxSkippedFrames)
            throw BadFrame_t(*frame, __FILE__, __LINE__);
    }
}
} // namespace iol
