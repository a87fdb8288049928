#include "IOA/ioa_FileSender.h"

#include "GLO/glo_Exception.h"
#include "IOL/iol_Exception.h"

#include <algorithm>
#include <vector>

namespace ioa
{
namespace
{
constexpr std::uint32_t gcOffsetBytes = 4;
constexpr std::uint32_t gcAbortRegion = 2;

// Sets the link's time-out for a scope and restores it.
class ScopedTimeout_t
{
public:
    ScopedTimeout_t(iol::Link_t& link, win::Duration_t timeout)
        : mLink(link), mSaved(link.Timeout())
    {
        mLink.Timeout(timeout);
    }
    ~ScopedTimeout_t() { mLink.Timeout(mSaved); }
    ScopedTimeout_t(const ScopedTimeout_t&) = delete;
    ScopedTimeout_t& operator=(const ScopedTimeout_t&) = delete;

private:
    iol::Link_t& mLink;
    win::Duration_t mSaved;
};

} // namespace

template <class Step> void FileSender_t::Guarded(std::uint16_t region, Step step)
{
    try
    {
        step();
    }
    catch (const glo::Terminate_t&)
    {
        mLink.Cancel().Clear();
        SendComplete(region);
        throw;
    }
    catch (const iol::Abort_t&)
    {
        mLink.Cancel().Clear();
        SendComplete(region);
        throw;
    }
}

void FileSender_t::SendComplete(std::uint16_t region)
{
    mLink.Send(iol::U16Frame(gcRegionComplete, region));
}

void FileSender_t::InitializeSend(std::uint16_t region)
{
    Guarded(region,
            [&]
            {
                const ScopedTimeout_t timeout(mLink, gcRegionStartTimeout);
                mLink.Send(iol::U16Frame(gcRegionStart, region));
            });
}

void FileSender_t::WaitForResponse(std::uint16_t region, TransferProgress_t& progress)
{
    Guarded(region,
            [&]
            {
                progress.Phase(thr::TransferPhase_t::ePreparingRegion, 0);
                const ScopedTimeout_t timeout(mLink, gcRegionPrepareTimeout);
                const iol::Frame_t status = mLink.Receive();
                const auto& bytes = status.Data();
                if (status.Id() != gcRegionStatus || bytes.size() < 4 ||
                    (bytes[0] | bytes[1] << 8) != region)
                    throw iol::BadFrame_t(status, __FILE__, __LINE__);
                if ((bytes[2] | bytes[3]) != 0)
                    throw iol::Abort_t(gcAbortRegion, __FILE__, __LINE__);
            });
}

void FileSender_t::CompleteSend(std::uint16_t region, std::uint32_t size, std::istream& in,
                                TransferProgress_t& progress, std::uint32_t maxPacket,
                                thr::TransferPhase_t phase)
{
    Guarded(region,
            [&]
            {
                progress.Phase(phase, size);
                const std::uint32_t most =
                    maxPacket > gcOffsetBytes ? maxPacket - gcOffsetBytes : gcRegionDataBytes;
                std::vector<char> chunk;
                for (std::uint32_t offset = 0; offset < size;)
                {
                    mLink.CheckCancel();
                    const std::uint32_t n = std::min(
                        {most, size - offset, gcRegionBoundary - offset % gcRegionBoundary});
                    chunk.resize(n);
                    in.read(chunk.data(), n);
                    if (static_cast<std::uint32_t>(in.gcount()) != n)
                        throw glo::FileError_t(__FILE__, __LINE__, std::wstring(),
                                               L"The file ended before its size");
                    iol::FrameStream_t body;
                    body << offset;
                    body.write(chunk.data(), n);
                    mLink.Send(iol::Frame_t(gcRegionData, body));
                    offset += n;
                    progress.Completed(offset);
                }
                SendComplete(region);
            });
}
} // namespace ioa
