#include "IOA/ioa_Channel.h"
#include "IOA/ioa_FileSender.h"

#include "GLO/glo_Exception.h"
#include "IOL/iol_Exception.h"
#include "IOL/tests/iol_FakeLink.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ioa
{
namespace
{
using Bytes_t = iol::Frame_t::Bytes_t;
using iol::test::FakeLink_t;

Bytes_t Text(const std::string& text)
{
    Bytes_t bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

Bytes_t Product(std::uint16_t id, std::uint16_t version, const std::vector<std::string>& texts)
{
    Bytes_t body = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                    static_cast<std::uint8_t>(version), static_cast<std::uint8_t>(version >> 8)};
    for (const auto& text : texts)
    {
        const Bytes_t bytes = Text(text);
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    return body;
}

Bytes_t List(const std::vector<Protocol_t>& protocols)
{
    Bytes_t body;
    for (const Protocol_t& p : protocols)
        body.insert(body.end(),
                    {static_cast<std::uint8_t>(p.mTag), static_cast<std::uint8_t>(p.mNumber),
                     static_cast<std::uint8_t>(p.mNumber >> 8)});
    return body;
}

// A unit that answers the start-up exchange.
void ScriptStartUp(FakeLink_t& link, const std::string& description,
                   const std::vector<Protocol_t>& protocols)
{
    link.Script(iol::Frame_t(gcProductData, Product(501, 320, {description, "Extra"})));
    link.Script(iol::Frame_t(gcProtocolList, List(protocols)));
}

class PhaseLog_t : public TransferProgress_t
{
public:
    void Phase(const thr::TransferPhase_t& phase, std::uint32_t total) override
    {
        phases.emplace_back(phase, total);
        TransferProgress_t::Phase(phase, total);
    }
    using TransferProgress_t::Phase;

    std::vector<std::pair<thr::TransferPhase_t, std::uint32_t>> phases;
};

TEST(Channel, TheStartUpExchangeGivesProductDataAndProtocols)
{
    FakeLink_t link;
    ScriptStartUp(link, "Kelvane 100 Software", {{'P', 0}, {'A', 100}, {'D', 110}});
    const Channel_t channel(link);
    ASSERT_EQ(link.Sent().size(), 1U);
    EXPECT_EQ(link.Sent()[0].Id(), gcProductRequest);
    EXPECT_TRUE(link.Sent()[0].Data().empty());
    EXPECT_EQ(channel.ProductData().mProductId, 501);
    EXPECT_EQ(channel.ProductData().mSoftwareVersion, 320);
    EXPECT_EQ(channel.ProductData().mDescriptions,
              (std::vector<std::wstring>{L"Kelvane 100 Software", L"Extra"}));
    EXPECT_EQ(channel.Protocols().List().size(), 3U);
    EXPECT_TRUE(channel.Protocols().SupportsWaypointTransfer());
}

TEST(Channel, DamagedOrMissingStartUpAnswersAreRefused)
{
    struct Case_t
    {
        const char* what;
        iol::Frame_t product;
        iol::Frame_t list;
    };
    const iol::Frame_t goodList(gcProtocolList, List({{'A', 100}}));
    const iol::Frame_t goodProduct(gcProductData, Product(1, 2, {"Unit"}));
    const Case_t cases[] = {
        {"short product data", iol::Frame_t(gcProductData, {1, 2, 3}), goodList},
        {"text without NUL", iol::Frame_t(gcProductData, {1, 0, 2, 0, 'U'}), goodList},
        {"wrong packet", iol::Frame_t(gcProtocolList, {}), goodList},
        {"list not of whole entries", goodProduct, iol::Frame_t(gcProtocolList, {'A', 100, 0, 1})},
    };
    for (const Case_t& c : cases)
    {
        FakeLink_t link;
        link.Script(c.product);
        link.Script(c.list);
        EXPECT_THROW(Channel_t{link}, iol::BadFrame_t) << c.what;
    }
    FakeLink_t silent;
    EXPECT_THROW(Channel_t{silent}, glo::Timeout_t);
}

TEST(Channel, DisplayNamePrefersTheUnitsOwnName)
{
    struct Case_t
    {
        const char* description;
        bool naming;
        const char* unitName;
        const wchar_t* fallback;
        const wchar_t* expected;
    };
    const Case_t cases[] = {
        {"Kelvane 100 Software", true, "Ann's unit", L"USB", L"Ann's unit"},
        {"Kelvane 100 Software", true, "", L"USB", L"Kelvane 100 (USB)"},
        {"Kelvane 100 Beta Software", false, nullptr, L"USB", L"Kelvane 100 (USB)"},
        {"Kelvane 100 Software", false, nullptr, L"", L"Kelvane 100"},
        {"Kelvane 200", false, nullptr, L"2", L"Kelvane 200 (2)"},
    };
    for (const Case_t& c : cases)
    {
        FakeLink_t link;
        std::vector<Protocol_t> protocols = {{'A', 100}};
        if (c.naming)
            protocols.push_back({'A', 924});
        ScriptStartUp(link, c.description, protocols);
        const Channel_t channel(link);
        if (c.unitName != nullptr)
            link.Script(iol::Frame_t(gcUnitName, Text(c.unitName)));
        EXPECT_EQ(channel.DisplayName(c.fallback), c.expected) << c.description;
        EXPECT_EQ(link.Unanswered(), 0U);
    }
}

TEST(Channel, RegionSizeIsOptionalAndNamesTheRegion)
{
    FakeLink_t link;
    ScriptStartUp(link, "Unit", {});
    const Channel_t channel(link);
    link.Script(iol::Frame_t(gcRegionSize, {101, 0, 0, 0x10, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(channel.GetRgnSize(101), std::optional<std::uint64_t>(0x100001000ULL));
    EXPECT_EQ(link.Sent().back().Id(), gcRegionSizeRequest);
    EXPECT_EQ(link.Sent().back().Data(), (Bytes_t{101, 0}));
    link.Script(iol::Frame_t(gcRegionSize, {101, 0}));
    EXPECT_FALSE(channel.GetRgnSize(101));
    link.Script(iol::Frame_t(gcRegionSize, {102, 0}));
    EXPECT_THROW(channel.GetRgnSize(101), iol::BadFrame_t);
    link.Script(iol::Frame_t(gcRegionSize, {101, 0, 1}));
    EXPECT_THROW(channel.GetRgnSize(101), iol::BadFrame_t);
}

TEST(Channel, UnitNamesAreSentAsCutUtf8)
{
    FakeLink_t link;
    ScriptStartUp(link, "Unit", {});
    const Channel_t channel(link);
    channel.SetUnitName(std::wstring(63, L'a') + L"\u00e9");
    EXPECT_EQ(link.Sent().back().Id(), gcUnitName);
    EXPECT_EQ(link.Sent().back().Data(), Text(std::string(63, 'a')));
}

std::string Data(std::size_t size)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(i % 251);
    return data;
}

iol::Frame_t Status(std::uint16_t region, std::uint16_t status)
{
    return iol::Frame_t(gcRegionStatus,
                        {static_cast<std::uint8_t>(region), static_cast<std::uint8_t>(region >> 8),
                         static_cast<std::uint8_t>(status), 0});
}

TEST(Channel, ARegionUploadSendsDataPacketsAndReportsProgress)
{
    FakeLink_t link;
    ScriptStartUp(link, "Unit", {});
    const Channel_t channel(link);
    link.Script(Status(gcCustomPoiRegion, 0));
    std::istringstream in(Data(600));
    PhaseLog_t progress;
    channel.SetRegion(gcCustomPoiRegion, 600, in, progress);

    const auto& sent = link.Sent();
    ASSERT_EQ(sent.size(), 6U);
    EXPECT_EQ(sent[1].Id(), gcRegionStart);
    EXPECT_EQ(sent[1].Data(), (Bytes_t{gcCustomPoiRegion, 0}));
    std::string received;
    for (std::size_t i = 2; i < 5; ++i)
    {
        EXPECT_EQ(sent[i].Id(), gcRegionData);
        const auto& body = sent[i].Data();
        EXPECT_EQ(body[0] | body[1] << 8, static_cast<int>(received.size()));
        received.append(body.begin() + 4, body.end());
    }
    EXPECT_EQ(sent[2].Data().size(), 254U);
    EXPECT_EQ(received, Data(600));
    EXPECT_EQ(sent[5].Id(), gcRegionComplete);
    EXPECT_EQ(link.Timeout().Seconds(), iol::gcDefaultTimeout.Seconds());
    ASSERT_EQ(progress.phases.size(), 2U);
    EXPECT_EQ(progress.phases[0].first, thr::TransferPhase_t::ePreparingRegion);
    EXPECT_EQ(progress.phases[1], std::make_pair(thr::TransferPhase_t::eFileCopy, 600U));
    EXPECT_EQ(progress.Completed(), 600U);
}

TEST(Channel, DataPacketsNeverCrossA64KiBBoundary)
{
    FakeLink_t link;
    const std::uint32_t size = 65600;
    std::istringstream in(Data(size));
    PhaseLog_t progress;
    FileSender_t(link).CompleteSend(7, size, in, progress, 1004, thr::TransferPhase_t::eFileCopy);
    std::vector<std::pair<std::uint32_t, std::size_t>> packets;
    for (const iol::Frame_t& frame : link.Sent())
        if (frame.Id() == gcRegionData)
        {
            const auto& b = frame.Data();
            packets.emplace_back(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24, b.size() - 4);
        }
    ASSERT_EQ(packets.size(), 67U);
    EXPECT_EQ(packets[0], std::make_pair(0U, std::size_t{1000}));
    EXPECT_EQ(packets[65], std::make_pair(65000U, std::size_t{536}));
    EXPECT_EQ(packets[66], std::make_pair(65536U, std::size_t{64}));

    std::istringstream shorter(Data(10));
    EXPECT_THROW(FileSender_t(link).CompleteSend(7, 20, shorter, progress, 0,
                                                 thr::TransferPhase_t::eFileCopy),
                 glo::FileError_t);
}

TEST(Channel, AnAbortOrCancelEndsTheRegionAndPassesOn)
{
    FakeLink_t link;
    ScriptStartUp(link, "Unit", {});
    const Channel_t channel(link);
    link.Script(Status(gcCustomPoiRegion, 3));
    std::istringstream in(Data(600));
    PhaseLog_t progress;
    try
    {
        channel.SetRegion(gcCustomPoiRegion, 600, in, progress);
        ADD_FAILURE();
    }
    catch (const iol::Abort_t& e)
    {
        EXPECT_EQ(e.Status(), 2U);
    }
    EXPECT_EQ(link.Sent().back().Id(), gcRegionComplete);

    link.Script(Status(gcCustomPoiRegion, 0));
    link.CancelAfterSends(3);
    std::istringstream again(Data(600));
    EXPECT_THROW(channel.SetRegion(gcCustomPoiRegion, 600, again, progress), glo::Terminate_t);
    EXPECT_EQ(link.Sent().back().Id(), gcRegionComplete);
    EXPECT_FALSE(link.Cancel()());
    channel.DelayForUnit();
    link.Cancel().Set();
    EXPECT_THROW(channel.DelayForUnit(), glo::Terminate_t);
}
} // namespace
} // namespace ioa
