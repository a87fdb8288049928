#include "IOL/iol_ByteLink.h"

#include "GLO/glo_Exception.h"

#include <algorithm>
#include <array>
#include <chrono>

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

Frame_t ByteLink_t::Receive()
{
    using Clock_t = std::chrono::steady_clock;
    const auto deadline = Clock_t::now() + std::chrono::duration_cast<Clock_t::duration>(
                                               std::chrono::duration<double>(Timeout().Seconds()));
    std::array<std::uint8_t, gcReadBytes> buffer{};
    while (true)
    {
        if (auto frame = mDecoder.Next())
            return *frame;
        CheckCancel();
        const double left = std::chrono::duration<double>(deadline - Clock_t::now()).count();
        if (left <= 0)
            throw glo::Timeout_t(__FILE__, __LINE__);
        const auto wait = win::Duration_t::FromSeconds(std::min(left, gcReadSlice.Seconds()));
        const std::size_t read = ReadBytes(buffer.data(), buffer.size(), wait);
        mDecoder.Feed(buffer.data(), read);
    }
}
} // namespace iol
