// Plays arbitrary bytes to the user-data channel as a unit's answers. The input is a series
// of frames, each a packet id (2 bytes, little-endian), a body length (2 bytes) and that many
// body bytes (what is left when fewer); each is framed with iol::EncodeFrame, so that
// mutations reach the readers instead of failing the CRC, and the wire bytes come through the
// link's own byte reading and decoder. The channel's readers take the frames in turn: product
// data and protocol list, product inventory, map region information, waypoint category names
// and the map-set file. Each refusal is an exception of the code base's family; nothing may
// crash, hang or allocate for a count or length the frames do not hold.
#include "fuzz_Target.h"

#include "GLO/glo_Exception.h"
#include "IOA/ioa_ProductInventory.h"
#include "IOA/ioa_UnitData.h"
#include "IOG/iog_Channel.h"
#include "IOL/iol_ByteLink.h"
#include "IOL/iol_Frame.h"
#include "IOL/iol_FrameCodec.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_Duration.h"
#include "WIN/win_FsPath.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A unit that has said all the wire bytes at once: a read hands out what is left, then
// nothing, and the link's short time-out ends the wait for what never comes.
class WireLink_t : public iol::ByteLink_t
{
public:
    WireLink_t(const std::uint8_t* data, std::size_t size) : ByteLink_t(mCancel)
    {
        Timeout(win::Duration_t::FromSeconds(0.0001));
        for (std::size_t at = 0; at + 4 <= size;)
        {
            const auto id = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
            const std::size_t length =
                std::min<std::size_t>(data[at + 2] | data[at + 3] << 8, size - at - 4);
            at += 4;
            const std::vector<std::uint8_t> wire = iol::EncodeFrame(
                iol::Frame_t(id, iol::Frame_t::Bytes_t(data + at, data + at + length)));
            mWire.insert(mWire.end(), wire.begin(), wire.end());
            at += length;
        }
    }

protected:
    void WriteBytes(const std::vector<std::uint8_t>&) override {}
    std::size_t ReadBytes(std::uint8_t* buffer, std::size_t capacity, win::Duration_t) override
    {
        const std::size_t count = std::min(capacity, mWire.size() - mRead);
        std::copy_n(mWire.begin() + static_cast<std::ptrdiff_t>(mRead), count, buffer);
        mRead += count;
        return count;
    }

private:
    thr::CancelRequestedFunctor_t mCancel{nullptr};
    std::vector<std::uint8_t> mWire;
    std::size_t mRead = 0;
};

template <class Read> void Try(Read read)
{
    try
    {
        read();
    }
    catch (const glo::Exception_t&)
    {
    }
}

const std::wstring& MapSetPath()
{
    static const std::wstring path =
        win::WidePath(std::filesystem::temp_directory_path() /
                      ("fuzz_UnitAnswers-" + std::to_string(getpid()) + ".vtl"));
    return path;
}
} // namespace

KELVANE_FUZZ_TARGET(UnitAnswers, data, size)
{
    WireLink_t link(data, size);
    Try(
        [&]
        {
            iog::Channel_t channel(link);
            ioa::TransferProgress_t progress;
            Try([&] { channel.DisplayName(L"fallback"); });
            Try(
                [&]
                {
                    ioa::ProductInventory_t inventory;
                    channel.GetProductInventory(inventory);
                });
            Try(
                [&]
                {
                    ioa::OmapRgnInfo_t info;
                    channel.GetOmapRgnInfo(info);
                });
            Try([&] { channel.GetWaypointCategoryNames(progress); });
            Try([&] { channel.GetMaps(MapSetPath(), progress); });
        });
    std::error_code ignored;
    std::filesystem::remove(win::FsPath(MapSetPath()), ignored);
    return 0;
}
