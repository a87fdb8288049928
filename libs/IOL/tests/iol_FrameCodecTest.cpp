#include "IOL/iol_FrameCodec.h"
#include "IOL/iol_ByteLink.h"
#include "IOL/iol_Exception.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

namespace iol
{
namespace
{
using Bytes_t = std::vector<std::uint8_t>;

Bytes_t Body(std::size_t size)
{
    Bytes_t body(size);
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<std::uint8_t>(i * 7);
    return body;
}

TEST(FrameCodec, TheCrcIsTheIeeeOne)
{
    const char* check = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(check), 9), 0xCBF43926U);
}

TEST(FrameCodec, FramesOfEverySizeRoundTripInAnyPieces)
{
    const Frame_t first(0x0F11, Body(0));
    const Frame_t second(36, Body(254));
    const Frame_t third(0xFFFF, Body(gcMaxBodyBytes));
    Bytes_t wire;
    for (const Frame_t* frame : {&first, &second, &third})
    {
        const Bytes_t bytes = EncodeFrame(*frame);
        EXPECT_EQ(bytes.size(), 12 + frame->Data().size());
        wire.insert(wire.end(), bytes.begin(), bytes.end());
    }
    // The CRC of an empty frame 0x0F11 as zlib computes it: 0xFB18E74C.
    EXPECT_EQ(Bytes_t(wire.begin(), wire.begin() + 12),
              (Bytes_t{0x4B, 0x56, 0x11, 0x0F, 0, 0, 0, 0, 0x4C, 0xE7, 0x18, 0xFB}));

    for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, wire.size()})
    {
        FrameDecoder_t decoder;
        std::vector<Frame_t> got;
        for (std::size_t at = 0; at < wire.size(); at += piece)
        {
            decoder.Feed(wire.data() + at, std::min(piece, wire.size() - at));
            while (auto frame = decoder.Next())
                got.push_back(*frame);
        }
        ASSERT_EQ(got.size(), 3U) << piece;
        EXPECT_EQ(got[0].Id(), 0x0F11);
        EXPECT_EQ(got[1].Data(), second.Data());
        EXPECT_EQ(got[2].Id(), 0xFFFF);
        EXPECT_EQ(got[2].Data(), third.Data());
        EXPECT_EQ(decoder.Pending(), 0U);
    }
}

TEST(FrameCodec, DamagedAndOversizedFramesAreRefused)
{
    const Bytes_t good = EncodeFrame(Frame_t(99, Body(20)));
    struct Case_t
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    for (const Case_t& c :
         {Case_t{"mark", 0, 0x4C}, Case_t{"second mark", 1, 0}, Case_t{"id", 2, 98},
          Case_t{"length", 4, 21}, Case_t{"body", 15, 0}, Case_t{"crc", 29, 0}})
    {
        Bytes_t bad = good;
        bad[c.at] = c.value;
        FrameDecoder_t decoder;
        decoder.Feed(bad.data(), bad.size());
        if (c.at == 4)
        {
            // A longer length waits for the missing byte, then finds the CRC wrong.
            EXPECT_FALSE(decoder.Next()) << c.what;
            decoder.Feed(bad.data(), 1);
        }
        EXPECT_THROW(decoder.Next(), BadFrame_t) << c.what;
        EXPECT_EQ(decoder.Pending(), 0U) << c.what;
    }

    Bytes_t oversized = EncodeFrame(Frame_t(99, Body(0)));
    const std::uint32_t length = gcMaxBodyBytes + 1;
    std::memcpy(oversized.data() + 4, &length, 4);
    FrameDecoder_t decoder;
    decoder.Feed(oversized.data(), 8);
    try
    {
        decoder.Next();
        ADD_FAILURE();
    }
    catch (const BadFrame_t& e)
    {
        EXPECT_EQ(e.Frame().Id(), 99);
    }

    FrameDecoder_t shorter;
    shorter.Feed(good.data(), good.size() - 1);
    EXPECT_FALSE(shorter.Next());
    EXPECT_EQ(shorter.Pending(), good.size() - 1);
}

TEST(FrameCodec, SkippingPassesOverACutHeadForTheWholeFrameInsideItsClaim)
{
    const Bytes_t longFrame = EncodeFrame(Frame_t(7, Body(100)));
    const Bytes_t answer = EncodeFrame(Frame_t(8, Body(6)));
    Bytes_t bytes(longFrame.begin(), longFrame.begin() + 10);
    bytes.insert(bytes.end(), answer.begin(), answer.end());
    FrameDecoder_t decoder;
    std::size_t skipped = 0;
    decoder.Feed(bytes.data(), bytes.size());
    const std::optional<Frame_t> found = decoder.NextSkipping(skipped);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id(), 8);
    EXPECT_EQ(skipped, 10U);
    EXPECT_EQ(decoder.Pending(), 0U);

    // A long frame still coming, with no whole frame in what came, is awaited.
    skipped = 0;
    decoder.Feed(longFrame.data(), 60);
    EXPECT_FALSE(decoder.NextSkipping(skipped));
    decoder.Feed(longFrame.data() + 60, longFrame.size() - 60);
    const std::optional<Frame_t> whole = decoder.NextSkipping(skipped);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Data(), Body(100));
    EXPECT_EQ(skipped, 0U);
}

// Bytes arrive in the pieces given; a missing piece is a wait with nothing read.
class ScriptedBytes_t : public ByteLink_t
{
public:
    ScriptedBytes_t() : ByteLink_t(mCancelFlag) {}

    std::deque<Bytes_t> mPieces;
    Bytes_t mWritten;
    int mReads = 0;
    thr::CancelRequestedFunctor_t mCancelFlag{nullptr};

protected:
    void WriteBytes(const Bytes_t& bytes) override
    {
        mWritten.insert(mWritten.end(), bytes.begin(), bytes.end());
    }
    std::size_t ReadBytes(std::uint8_t* buffer, std::size_t capacity, win::Duration_t) override
    {
        ++mReads;
        if (mPieces.empty())
            return 0;
        const Bytes_t piece = mPieces.front();
        mPieces.pop_front();
        EXPECT_LE(piece.size(), capacity);
        std::copy(piece.begin(), piece.end(), buffer);
        return piece.size();
    }
};

TEST(ByteLink, SendsEncodedFramesAndReceivesThemInPieces)
{
    ScriptedBytes_t link;
    const Frame_t frame(75, Body(2));
    link.Send(frame);
    EXPECT_EQ(link.mWritten, EncodeFrame(frame));

    const Bytes_t wire = EncodeFrame(frame);
    link.mPieces = {Bytes_t(wire.begin(), wire.begin() + 3), Bytes_t(),
                    Bytes_t(wire.begin() + 3, wire.end())};
    EXPECT_EQ(link.Receive().Data(), frame.Data());
}

TEST(ByteLink, NoFrameWithinTheTimeoutAndCancellationEndTheWait)
{
    ScriptedBytes_t link;
    link.Timeout(win::Duration_t::FromSeconds(0.0));
    EXPECT_THROW(link.Receive(), glo::Timeout_t);
    link.mCancelFlag.Set();
    EXPECT_THROW(link.Receive(), glo::Terminate_t);
    EXPECT_THROW(link.Send(Frame_t(1, {})), glo::Terminate_t);
    EXPECT_EQ(gcDefaultTimeout.Seconds(), 3.0);
}
} // namespace
} // namespace iol
