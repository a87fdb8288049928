#include "IOL/iol_FrameCodec.h"

#include "GLO/glo_Assert.h"
#include "IOL/iol_Exception.h"

#include <array>

namespace iol
{
namespace
{
constexpr std::uint32_t gcCrcPolynomial = 0xEDB88320;

constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) != 0 ? gcCrcPolynomial ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> gcCrcTable = MakeCrcTable();

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t GetLe(const std::uint8_t* in, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

// The length of the frame the held bytes begin with, when they hold all of it: start mark,
// allowed length, every byte; none otherwise. Its CRC is not checked.
std::optional<std::size_t> CompleteFrameAt(const std::uint8_t* at, std::size_t held)
{
    if (held < gcFrameHeaderBytes || at[0] != gcFrameMark[0] || at[1] != gcFrameMark[1])
        return std::nullopt;
    const std::uint32_t length = GetLe(at + 4, 4);
    const std::size_t total = gcFrameHeaderBytes + length + gcFrameTrailerBytes;
    if (length > gcMaxBodyBytes || held < total)
        return std::nullopt;
    return total;
}

bool CrcHolds(const std::uint8_t* at, std::size_t total)
{
    return GetLe(at + total - gcFrameTrailerBytes, 4) ==
           Crc32(at + 2, total - 2 - gcFrameTrailerBytes);
}

// The offset of the first whole frame with the right CRC after the first byte; 0 when there
// is none. The CRCs tried cover at most as many bytes as are held, so that bytes made of
// start marks cannot make the search quadratic; past that it waits for more.
std::size_t LaterWholeFrame(const std::uint8_t* at, std::size_t held)
{
    std::size_t budget = held;
    for (std::size_t offset = 1; offset + gcFrameHeaderBytes + gcFrameTrailerBytes <= held;
         ++offset)
    {
        const std::optional<std::size_t> total = CompleteFrameAt(at + offset, held - offset);
        if (!total)
            continue;
        if (*total > budget)
            return 0;
        budget -= *total;
        if (CrcHolds(at + offset, *total))
            return offset;
    }
    return 0;
}
} // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = gcCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> EncodeFrame(const Frame_t& frame)
{
    const auto& body = frame.Data();
    glo::Assert(body.size() <= gcMaxBodyBytes, __FILE__, __LINE__);
    std::vector<std::uint8_t> out(std::begin(gcFrameMark), std::end(gcFrameMark));
    out.reserve(gcFrameHeaderBytes + body.size() + gcFrameTrailerBytes);
    PutLe(out, frame.Id(), 2);
    PutLe(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    PutLe(out, Crc32(out.data() + 2, out.size() - 2), 4);
    return out;
}

void FrameDecoder_t::Feed(const std::uint8_t* data, std::size_t size)
{
    mBytes.erase(mBytes.begin(), mBytes.begin() + static_cast<std::ptrdiff_t>(mStart));
    mStart = 0;
    mBytes.insert(mBytes.end(), data, data + size);
}

std::optional<Frame_t> FrameDecoder_t::Next()
{
    const std::uint8_t* at = mBytes.data() + mStart;
    const std::size_t held = Pending();
    if (held >= 1 && at[0] != gcFrameMark[0])
        Refuse(0);
    if (held >= 2 && at[1] != gcFrameMark[1])
        Refuse(0);
    if (held < gcFrameHeaderBytes)
        return std::nullopt;
    const auto id = static_cast<std::uint16_t>(GetLe(at + 2, 2));
    const std::uint32_t length = GetLe(at + 4, 4);
    if (length > gcMaxBodyBytes)
        Refuse(id);
    const std::size_t total = gcFrameHeaderBytes + length + gcFrameTrailerBytes;
    if (held < total)
        return std::nullopt;
    const std::uint32_t crc = GetLe(at + gcFrameHeaderBytes + length, 4);
    if (crc != Crc32(at + 2, gcFrameHeaderBytes - 2 + length))
        Refuse(id);
    Frame_t frame(id, Frame_t::Bytes_t(at + gcFrameHeaderBytes, at + gcFrameHeaderBytes + length));
    mStart += total;
    return frame;
}

std::optional<Frame_t> FrameDecoder_t::NextSkipping(std::size_t& skipped)
{
    while (true)
    {
        const std::uint8_t* at = mBytes.data() + mStart;
        std::size_t held = Pending();
        // A last byte that may begin a mark stays until the next one comes.
        std::size_t drop = 0;
        while (drop < held && !(at[drop] == gcFrameMark[0] &&
                                (drop + 1 == held || at[drop + 1] == gcFrameMark[1])))
            ++drop;
        mStart += drop;
        skipped += drop;
        at += drop;
        held -= drop;
        if (held < gcFrameHeaderBytes)
            return std::nullopt;
        const std::uint32_t length = GetLe(at + 4, 4);
        const std::size_t total = gcFrameHeaderBytes + length + gcFrameTrailerBytes;
        if (length <= gcMaxBodyBytes && held < total)
        {
            // The head of a frame cut off by an interrupted exchange claims bytes that never
            // come, and the frames sent after it arrive inside that claim: a whole frame
            // among them is taken, the head passed over.
            const std::size_t later = LaterWholeFrame(at, held);
            if (later == 0)
                return std::nullopt;
            mStart += later;
            skipped += later;
            continue;
        }
        if (length > gcMaxBodyBytes || !CrcHolds(at, total))
        {
            ++mStart;
            ++skipped;
            continue;
        }
        Frame_t frame(static_cast<std::uint16_t>(GetLe(at + 2, 2)),
                      Frame_t::Bytes_t(at + gcFrameHeaderBytes, at + gcFrameHeaderBytes + length));
        mStart += total;
        return frame;
    }
}

void FrameDecoder_t::Refuse(std::uint16_t id)
{
    Frame_t::Bytes_t held(mBytes.begin() + static_cast<std::ptrdiff_t>(mStart), mBytes.end());
    mBytes.clear();
    mStart = 0;
    throw BadFrame_t(Frame_t(id, std::move(held)), __FILE__, __LINE__);
}
} // namespace iol
