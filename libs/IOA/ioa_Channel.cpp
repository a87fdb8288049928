#include "IOA/ioa_Channel.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "IOA/ioa_FileSender.h"
#include "IOL/iol_Exception.h"

namespace ioa
{
namespace
{
constexpr win::Duration_t gcUnitDelay = win::Duration_t::FromSeconds(0.2);
constexpr std::size_t gcProductHeadBytes = 4;
constexpr std::size_t gcProtocolEntryBytes = 3;

std::uint16_t U16(const iol::Frame_t::Bytes_t& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

iol::Frame_t Expect(iol::Link_t& link, std::uint16_t id)
{
    const iol::Frame_t frame = link.Receive();
    if (frame.Id() != id)
        throw iol::BadFrame_t(frame, __FILE__, __LINE__);
    return frame;
}

// NUL-ended UTF-8 texts from `at` to the end of the body; a text without its NUL is refused.
std::vector<std::wstring> Texts(const iol::Frame_t& frame, std::size_t at)
{
    const auto& bytes = frame.Data();
    std::vector<std::wstring> texts;
    while (at < bytes.size())
    {
        std::size_t end = at;
        while (end < bytes.size() && bytes[end] != 0)
            ++end;
        if (end == bytes.size())
            throw iol::BadFrame_t(frame, __FILE__, __LINE__);
        texts.push_back(
            glo::FromUtf8(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(end))));
        at = end + 1;
    }
    return texts;
}

ProductData_t ReadProductData(const iol::Frame_t& frame)
{
    const auto& bytes = frame.Data();
    if (bytes.size() < gcProductHeadBytes)
        throw iol::BadFrame_t(frame, __FILE__, __LINE__);
    ProductData_t data;
    data.mProductId = U16(bytes, 0);
    data.mSoftwareVersion = U16(bytes, 2);
    data.mDescriptions = Texts(frame, gcProductHeadBytes);
    return data;
}

Protocols_t ReadProtocols(const iol::Frame_t& frame)
{
    const auto& bytes = frame.Data();
    if (bytes.size() % gcProtocolEntryBytes != 0)
        throw iol::BadFrame_t(frame, __FILE__, __LINE__);
    std::vector<Protocol_t> list;
    for (std::size_t at = 0; at < bytes.size(); at += gcProtocolEntryBytes)
        list.push_back({static_cast<char>(bytes[at]), U16(bytes, at + 1)});
    return Protocols_t(std::move(list));
}

// UTF-8 cut to at most n bytes without splitting a character.
std::string CutUtf8(std::string text, std::size_t n)
{
    if (text.size() <= n)
        return text;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.resize(n);
    return text;
}
} // namespace

Channel_t::Channel_t(iol::Link_t& link) : mLink(link)
{
    mLink.Send(iol::Frame_t(gcProductRequest, {}));
    mProductData = ReadProductData(Expect(mLink, gcProductData));
    mProtocols = ReadProtocols(Expect(mLink, gcProtocolList));
}

void Channel_t::DelayForUnit() const
{
    if (mLink.Cancel().Wait(gcUnitDelay) == 0)
        throw glo::Terminate_t(__FILE__, __LINE__);
    mLink.CheckCancel();
}

std::wstring Channel_t::DisplayName(const std::wstring& fallback) const
{
    if (mProtocols.SupportsNaming())
    {
        mLink.Send(iol::Frame_t(gcUnitNameRequest, {}));
        const iol::Frame_t answer = Expect(mLink, gcUnitName);
        const auto texts = Texts(answer, 0);
        if (texts.size() > 1 || answer.Data().size() > gcMaxUnitNameBytes + 1)
            throw iol::BadFrame_t(answer, __FILE__, __LINE__);
        if (!texts.empty() && !texts.front().empty())
            return texts.front();
    }
    std::wstring name =
        mProductData.mDescriptions.empty() ? std::wstring() : mProductData.mDescriptions.front();
    for (const std::wstring suffix : {L" Beta Software", L" Software"})
    {
        const auto at = name.find(suffix);
        if (at != std::wstring::npos)
        {
            name.erase(at, suffix.size());
            break;
        }
    }
    if (!fallback.empty())
        name += L" (" + fallback + L")";
    return name;
}

void Channel_t::SetUnitName(const std::wstring& name) const
{
    const std::string text = CutUtf8(glo::Utf8(name), gcMaxUnitNameBytes);
    iol::Frame_t::Bytes_t body(text.begin(), text.end());
    body.push_back(0);
    mLink.Send(iol::Frame_t(gcUnitName, std::move(body)));
}

iol::Frame_t Channel_t::Ask(std::uint16_t id) const
{
    mLink.Send(iol::U16Frame(gcRequest, id));
    return Expect(mLink, id);
}

void Channel_t::GetInitFixData(InitFixData_t& data) const
{
    data = ReadInitFixData(Ask(InitFixData_t::gcPacketId));
}

void Channel_t::GetOmapRgnInfo(OmapRgnInfo_t& info) const
{
    info = ReadOmapRgnInfo(Ask(OmapRgnInfo_t::gcPacketId));
}

void Channel_t::GetProductInventory(ProductInventory_t& inventory) const
{
    inventory = ReadProductInventory(Ask(ProductInventory_t::gcPacketId));
}

TimeData_t Channel_t::GetTimeData() const
{
    return ReadTimeData(Ask(TimeData_t::gcPacketId));
}

std::int32_t Channel_t::GetDeviceDisconnectTimeout() const
{
    return ReadDisconnectTimeout(Ask(gcDisconnectTimeout));
}

std::optional<std::uint64_t> Channel_t::GetRgnSize(std::uint16_t region) const
{
    mLink.Send(iol::U16Frame(gcRegionSizeRequest, region));
    const iol::Frame_t answer = Expect(mLink, gcRegionSize);
    const auto& bytes = answer.Data();
    if ((bytes.size() != 2 && bytes.size() != 10) || U16(bytes, 0) != region)
        throw iol::BadFrame_t(answer, __FILE__, __LINE__);
    if (bytes.size() == 2)
        return std::nullopt;
    std::uint64_t size = 0;
    for (std::size_t i = 9; i >= 2; --i)
        size = size << 8 | bytes[i];
    return size;
}

void Channel_t::SetRegion(std::uint16_t region, std::uint32_t size, std::istream& in,
                          TransferProgress_t& progress) const
{
    FileSender_t sender(mLink);
    sender.InitializeSend(region);
    sender.WaitForResponse(region, progress);
    sender.CompleteSend(region, size, in, progress, 0, thr::TransferPhase_t::eFileCopy);
}
} // namespace ioa
