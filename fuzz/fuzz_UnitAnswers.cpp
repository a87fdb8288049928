// Plays arbitrary bytes to the user-data channel as a unit's answers: the input is cut into
// frames by the link's decoder (until it refuses one), and the channel's readers take them in
// turn: product data and protocol list, product inventory, map region information, waypoint
// category names and the map-set file. Each refusal is an exception of the code base's
// family; nothing may crash, hang or allocate for a count or length the frames do not hold.
#include "fuzz_Target.h"

#include "GLO/glo_Exception.h"
#include "IOA/ioa_ProductInventory.h"
#include "IOA/ioa_UnitData.h"
#include "IOG/iog_Channel.h"
#include "IOL/iol_Exception.h"
#include "IOL/iol_FrameCodec.h"
#include "IOL/iol_Link.h"
#include "THR/thr_CancelRequested.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Answers with the frames in order, whatever was asked; none left is a time-out.
class ScriptLink_t : public iol::Link_t
{
public:
    ScriptLink_t(const std::uint8_t* data, std::size_t size) : Link_t(mCancel)
    {
        iol::FrameDecoder_t decoder;
        decoder.Feed(data, size);
        try
        {
            while (auto frame = decoder.Next())
                mFrames.push_back(*frame);
        }
        catch (const iol::BadFrame_t&)
        {
        }
    }
    void Send(const iol::Frame_t&) override {}
    iol::Frame_t Receive() override
    {
        if (mFrames.empty())
            throw glo::Timeout_t(__FILE__, __LINE__);
        iol::Frame_t frame = mFrames.front();
        mFrames.pop_front();
        return frame;
    }

private:
    thr::CancelRequestedFunctor_t mCancel{nullptr};
    std::deque<iol::Frame_t> mFrames;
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
    static const std::wstring path = (std::filesystem::temp_directory_path() /
                                      ("fuzz_UnitAnswers-" + std::to_string(getpid()) + ".vtl"))
                                         .wstring();
    return path;
}
} // namespace

KELVANE_FUZZ_TARGET(UnitAnswers, data, size)
{
    ScriptLink_t link(data, size);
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
    std::filesystem::remove(MapSetPath(), ignored);
    return 0;
}
