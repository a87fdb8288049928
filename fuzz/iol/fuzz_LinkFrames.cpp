// Feeds arbitrary bytes to the link's frame decoder in pieces whose sizes the first byte picks:
// frames come out or are refused with iol::BadFrame_t, after which decoding goes on with the
// rest; a second decoder passes over what cannot begin a frame, as a session start does.
// Nothing may crash, hang or allocate for a length the bytes do not hold.
#include "fuzz_Target.h"

#include "IOL/iol_Exception.h"
#include "IOL/iol_FrameCodec.h"

#include <algorithm>
#include <cstdint>

KELVANE_FUZZ_TARGET(LinkFrames, data, size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = data[0] % 16 + 1;
    iol::FrameDecoder_t decoder;
    iol::FrameDecoder_t skipping;
    std::size_t skipped = 0;
    for (std::size_t at = 1; at < size; at += piece)
    {
        skipping.Feed(data + at, std::min(piece, size - at));
        while (const auto frame = skipping.NextSkipping(skipped))
            iol::EncodeFrame(*frame);
        decoder.Feed(data + at, std::min(piece, size - at));
        try
        {
            while (const auto frame = decoder.Next())
                iol::EncodeFrame(*frame);
        }
        catch (const iol::BadFrame_t&)
        {
        }
    }
    return 0;
}
