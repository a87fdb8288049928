#include "FIL/fil_Exception.h"
#include "MTP/mtp_TransactionManager.h"
#include "MTP/tests/mtp_FakeUsbPipe.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_Thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace
{
using namespace mtp;
using namespace mtp::test;

constexpr auto eIn = UsbPipe_t::Endpoint_t::eIn;
constexpr auto eOut = UsbPipe_t::Endpoint_t::eOut;
constexpr std::uint16_t gcMax = 512;

Bytes_t Pattern(std::size_t n)
{
    Bytes_t bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

Header_t HeaderOf(const Bytes_t& packet)
{
    return Header_t::Read(packet.data());
}

// Records the size of every increment.
class CountingProgress_t : public TransferProgress_t
{
public:
    CountingProgress_t() : TransferProgress_t(0xFFFFFFFF) {}
    void Increment(std::uint32_t n) override
    {
        increments.push_back(n);
        TransferProgress_t::Increment(n);
    }
    std::vector<std::uint32_t> increments;
};

class Transactions : public ::testing::Test
{
protected:
    void SetUp() override { manager.Initialize(pipe); }
    // Ids start at 1 again; returns the reads so far.
    std::size_t Restart()
    {
        manager.Shutdown();
        manager.Initialize(pipe);
        return pipe->Reads();
    }

    // A GetObjectInfo-like read whose id is the next one the manager gives.
    DataTransaction_t Read()
    {
        return DataTransaction_t(TransferDirection_t::eDeviceToHost, gcMtpOpGetObjectInfo, 7u);
    }

    std::shared_ptr<FakeUsbPipe_t> pipe = std::make_shared<FakeUsbPipe_t>(gcMax, gcMax);
    TransactionManager_t manager;
};

TEST_F(Transactions, OpenSessionGoesWithIdZeroAndTheIdsAfterItCountFromOne)
{
    DataTransaction_t open(TransferDirection_t::eNone, gcMtpOpOpenSession, 1u);
    DataTransaction_t three(TransferDirection_t::eNone, gcMtpOpGetObjectHandles, 0x10001u, 0u,
                            0xFFFFFFFFu);
    pipe->Queue(Response(gcMtpRespOk, 0));
    pipe->Queue(Response(gcMtpRespOk, 1, {5, 6}));
    manager.PerformTransaction(open);
    manager.PerformTransaction(three);

    ASSERT_EQ(pipe->Written().size(), 2U);
    EXPECT_EQ(pipe->Written()[0],
              Container(gcUsbOpTypeCommand, gcMtpOpOpenSession, 0, {1, 0, 0, 0}));
    EXPECT_EQ(pipe->Written()[1], Container(gcUsbOpTypeCommand, gcMtpOpGetObjectHandles, 1,
                                            {1, 0, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(three.Response().header.code, gcMtpRespOk);
    EXPECT_EQ(three.Response().parameters[0], 5U);
    EXPECT_EQ(three.Response().parameters[1], 6U);
    EXPECT_EQ(three.Response().parameters[2], 0U);
    // Transactions that succeed ask nothing about halted pipes.
    EXPECT_EQ(pipe->StatusRequests(), 0);

    manager.Shutdown();
    EXPECT_FALSE(manager.IsInitialized());
    manager.Initialize(pipe);
    pipe->Queue(Response(gcMtpRespOk, 1));
    manager.PerformTransaction(three);
    EXPECT_EQ(HeaderOf(pipe->Written()[2]).transactionId, 1U);
}

TEST_F(Transactions, ResponseParametersStopAtTheBytesReceived)
{
    // Declares five parameters but brings one.
    Bytes_t cut = Response(gcMtpRespOk, 1, {9, 8, 7, 6, 5});
    cut.resize(16);
    pipe->Queue(cut);
    DataTransaction_t t(TransferDirection_t::eNone, gcMtpOpCloseSession, 1u);
    manager.PerformTransaction(t);
    EXPECT_EQ(t.Response().parameters[0], 9U);
    EXPECT_EQ(t.Response().parameters[1], 0U);
}

TEST_F(Transactions, OutgoingDataFillsTheFirstPacketThenGoesIn4096BytePieces)
{
    struct Case_t
    {
        std::size_t payload;
        std::vector<std::uint32_t> packets;
    };
    // A container that fills its last packet is ended by a zero-length packet.
    const Case_t cases[] = {
        {0, {12}},
        {gcMax - 12, {gcMax, 0}},
        {gcMax - 11, {gcMax, 1}},
        {gcMax - 12 + 4096, {gcMax, 4096, 0}},
        {gcMax - 12 + 4096 + 4097, {gcMax, 4096, 4096, 1}},
    };
    std::uint32_t id = 0;
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.payload);
        const Bytes_t payload = Pattern(c.payload);
        DataTransaction_t t(TransferDirection_t::eHostToDevice, gcMtpOpSendObject);
        t.Data(payload);
        const std::size_t before = pipe->Written().size();
        pipe->Queue(Response(gcMtpRespOk, ++id));
        CountingProgress_t progress;
        manager.PerformTransaction(t, progress);

        const std::vector<Bytes_t> sent(pipe->Written().begin() + before + 1,
                                        pipe->Written().end());
        std::vector<std::uint32_t> sizes;
        Bytes_t joined;
        for (const Bytes_t& packet : sent)
        {
            sizes.push_back(static_cast<std::uint32_t>(packet.size()));
            joined.insert(joined.end(), packet.begin(), packet.end());
        }
        EXPECT_EQ(sizes, c.packets);
        const Header_t header = HeaderOf(joined);
        EXPECT_EQ(header.length, 12 + c.payload);
        EXPECT_EQ(header.type, gcUsbOpTypeData);
        EXPECT_EQ(header.code, gcMtpOpSendObject);
        EXPECT_EQ(header.transactionId, id);
        EXPECT_EQ(Bytes_t(joined.begin() + 12, joined.end()), payload);
        ASSERT_EQ(progress.increments.size(),
                  c.packets.size() - static_cast<std::size_t>(c.packets.back() == 0));
        EXPECT_EQ(progress.increments.front(), c.packets.front() - 12);
        EXPECT_EQ(progress.Completed(), c.payload);
    }
}

TEST_F(Transactions, PhasesLeaveTheMainThreadAndStayOnAnyOther)
{
    ASSERT_TRUE(win::IsMainThread());
    std::vector<std::thread::id> seen;
    pipe->Device(
        [&](const std::uint8_t*, std::uint32_t)
        {
            seen.push_back(std::this_thread::get_id());
            pipe->Queue(Response(gcMtpRespOk, static_cast<std::uint32_t>(seen.size())));
        });
    DataTransaction_t t(TransferDirection_t::eNone, gcMtpOpCloseSession, 1u);
    manager.PerformTransaction(t);
    std::thread::id worker;
    std::thread(
        [&]
        {
            worker = std::this_thread::get_id();
            DataTransaction_t other(TransferDirection_t::eNone, gcMtpOpCloseSession, 1u);
            manager.PerformTransaction(other);
        })
        .join();

    ASSERT_EQ(seen.size(), 2U);
    EXPECT_NE(seen[0], std::this_thread::get_id());
    EXPECT_EQ(seen[1], worker);
}

Bytes_t DataContainer(std::uint32_t id, std::size_t payload,
                      std::optional<std::uint32_t> declared = std::nullopt,
                      std::uint16_t code = gcMtpOpGetObjectInfo)
{
    return Container(gcUsbOpTypeData, code, id, Pattern(payload), declared);
}

// The device's packets for transaction 1, then its response.
std::vector<Bytes_t> Answer(std::vector<Bytes_t> packets)
{
    packets.push_back(Response(gcMtpRespOk, 1));
    return packets;
}

TEST_F(Transactions, IncomingDataPhases)
{
    struct Case_t
    {
        const char* name;
        std::vector<Bytes_t> packets;
        std::size_t stored;
        std::size_t reads;
    };
    const std::size_t exact = 2 * gcMax - 12;
    const std::vector<Bytes_t> inTwo = Packets(DataContainer(1, exact), gcMax);
    std::vector<Bytes_t> shortEnd = Packets(DataContainer(1, 3000), gcMax);
    shortEnd.resize(3);
    shortEnd[2].resize(100);
    const Case_t cases[] = {
        {"one packet", Answer({DataContainer(1, 40)}), 40, 2},
        {"exact multiple, then a zero-length packet", Answer(inTwo), exact, 4},
        {"exact multiple ends at the declared length", Answer({inTwo[0], inTwo[1]}), exact, 3},
        {"a short packet ends the data phase", Answer(shortEnd), gcMax - 12 + gcMax + 100, 3},
        {"bytes past the declared length", Answer({DataContainer(1, 200, 20)}), 8, 2},
        {"unrelated packets first",
         Answer({DataContainer(9, 4), Response(gcMtpRespOk, 0), DataContainer(1, 4)}), 4, 4},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t reads = Restart();
        pipe->Queue(c.packets);
        DataTransaction_t t = Read();
        manager.PerformTransaction(t);
        ASSERT_TRUE(t.Data());
        EXPECT_EQ(t.Data()->header.transactionId, 1U);
        EXPECT_EQ(t.Data()->payload, Pattern(c.stored));
        EXPECT_EQ(t.Response().header.code, gcMtpRespOk);
        EXPECT_EQ(pipe->Reads() - reads, c.reads);
        EXPECT_EQ(pipe->PendingIn(), 0U);
    }
}

TEST_F(Transactions, AnEarlyResponseEndsTheDataPhase)
{
    pipe->Queue(Response(gcMtpRespInvalidObjectHandle, 1));
    pipe->Queue(Response(gcMtpRespOk, 1));
    DataTransaction_t t = Read();
    manager.PerformTransaction(t);
    EXPECT_FALSE(t.Data());
    EXPECT_EQ(t.Response().header.code, gcMtpRespInvalidObjectHandle);
    EXPECT_EQ(pipe->PendingIn(), 1U);
}

TEST_F(Transactions, ABadAnswerFailsAsACommunicationsError)
{
    struct Case_t
    {
        const char* name;
        std::vector<Bytes_t> packets;
        std::size_t reads;
    };
    const Bytes_t unrelated = Response(gcMtpRespOk, 5);
    const Case_t cases[] = {
        {"three unrelated packets, then a fourth read",
         {unrelated, unrelated, unrelated, unrelated},
         4},
        {"a declared length below the header", {DataContainer(1, 0, 4)}, 1},
        {"a packet too short for a header", {Bytes_t{1, 2, 3}}, 1},
        {"a declared length over the in-memory cap", {DataContainer(1, 100, 0xFFFFFFF0)}, 1},
        {"no answer", {}, 1},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t reads = Restart();
        pipe->Queue(c.packets);
        DataTransaction_t t = Read();
        EXPECT_THROW(manager.PerformTransaction(t), glo::CommunicationsError_t);
        EXPECT_FALSE(t.Data());
        EXPECT_EQ(pipe->Reads() - reads, c.reads);
        EXPECT_EQ(pipe->PendingIn(), 0U);
    }
    // The response phase examines three packets too, after skipping one zero-length packet.
    manager.Shutdown();
    manager.Initialize(pipe);
    pipe->Queue({Bytes_t(), unrelated, unrelated, Response(gcMtpRespOk, 1)});
    DataTransaction_t t(TransferDirection_t::eNone, gcMtpOpCloseSession, 1u);
    manager.PerformTransaction(t);
    pipe->Queue({Bytes_t(), unrelated, unrelated, unrelated, Response(gcMtpRespOk, 2)});
    EXPECT_THROW(manager.PerformTransaction(t), glo::CommunicationsError_t);
    EXPECT_EQ(pipe->PendingIn(), 0U);
}

TEST_F(Transactions, HaltedPipesAreClearedBeforeTheErrorLeaves)
{
    pipe->QueueFailure(gcUsbErrorPipe);
    DataTransaction_t t = Read();
    EXPECT_THROW(manager.PerformTransaction(t), glo::CommunicationsError_t);
    EXPECT_EQ(pipe->Clears(eIn), 1);
    EXPECT_EQ(pipe->Clears(eOut), 0);

    pipe->FailNextWrite(gcUsbErrorPipe);
    EXPECT_THROW(manager.PerformTransaction(t), glo::CommunicationsError_t);
    EXPECT_EQ(pipe->Clears(eOut), 1);

    pipe->Queue(DataContainer(3, 4));
    pipe->Queue(Response(gcMtpRespOk, 3));
    DataTransaction_t next = Read();
    manager.PerformTransaction(next);
    EXPECT_EQ(next.Data()->payload, Pattern(4));
}

TEST_F(Transactions, ADataPhaseCutShortIsCancelledAndTheNextTransactionWorks)
{
    pipe->Queue(Packets(DataContainer(1, 3000), gcMax)[0]);
    pipe->QueueFailure(gcUsbErrorIo);
    pipe->QueueDeviceStatus(gcMtpRespDeviceBusy);
    pipe->QueueDeviceStatus(gcMtpRespTransactionCancelled);
    DataTransaction_t t = Read();
    EXPECT_THROW(manager.PerformTransaction(t), glo::CommunicationsError_t);
    EXPECT_EQ(pipe->Cancels(), std::vector<std::uint32_t>{1});
    EXPECT_FALSE(manager.IsGone());

    pipe->Queue(DataContainer(2, 4));
    pipe->Queue(Response(gcMtpRespOk, 2));
    DataTransaction_t next = Read();
    manager.PerformTransaction(next);
    EXPECT_EQ(next.Data()->payload, Pattern(4));

    // A failure outside the data phase cancels nothing.
    pipe->FailNextWrite(gcUsbErrorIo);
    EXPECT_THROW(manager.PerformTransaction(next), glo::CommunicationsError_t);
    EXPECT_EQ(pipe->Cancels().size(), 1U);
}

TEST_F(Transactions, AfterATimeOutOrAVanishedDeviceEveryTransactionFailsAtOnce)
{
    const std::function<void()> failures[] = {
        [this] { pipe->QueueFailure(gcUsbErrorTimeout); },
        [this] { pipe->QueueFailure(gcUsbErrorNoDevice); },
        // A data phase cut short, and a device that never answers the status request.
        [this]
        {
            pipe->Queue(Packets(DataContainer(1, 3000), gcMax)[0]);
            pipe->QueueFailure(gcUsbErrorIo);
            pipe->RefuseStatus();
        },
    };
    for (const auto& fail : failures)
    {
        Restart();
        fail();
        DataTransaction_t t = Read();
        EXPECT_THROW(manager.PerformTransaction(t), glo::CommunicationsError_t);
        EXPECT_TRUE(manager.IsGone());
        const std::size_t reads = pipe->Reads();
        const std::size_t writes = pipe->Written().size();
        EXPECT_THROW(manager.PerformTransaction(t), glo::CommunicationsError_t);
        EXPECT_EQ(pipe->Reads(), reads);
        EXPECT_EQ(pipe->Written().size(), writes);
    }
}

TEST_F(Transactions, ALargeDataPhaseIsReadInFewTransfers)
{
    const std::size_t size = 200000;
    pipe->QueueContainer(DataContainer(1, size, std::nullopt, gcMtpOpGetObject));
    pipe->Queue(Response(gcMtpRespOk, 1));
    tst::ScratchFolder_t scratch;
    FileTransaction_t receive(scratch.W("object.bin"), TransferDirection_t::eDeviceToHost,
                              gcMtpOpGetObject, 5u);
    manager.PerformTransaction(receive);
    receive.File()->Close();
    const Bytes_t expected = Pattern(size);
    EXPECT_EQ(scratch.Read("object.bin"), std::string(expected.begin(), expected.end()));
    // The first packet, the rest in one transfer, the response.
    EXPECT_EQ(pipe->Reads(), 3U);
}

TEST_F(Transactions, ATransactionOfTheWrongClassSendsNothing)
{
    TransactionBase_t plain(TransferDirection_t::eNone, gcMtpOpOpenSession, {}, {}, {}, {}, {},
                            TransactionType_t::eFile);
    EXPECT_THROW(manager.PerformTransaction(plain), glo::CommunicationsError_t);
    TransactionBase_t unknown(TransferDirection_t::eNone, gcMtpOpOpenSession, {}, {}, {}, {}, {},
                              static_cast<TransactionType_t>(7));
    EXPECT_THROW(manager.PerformTransaction(unknown), glo::OutOfRange_t);
    EXPECT_TRUE(pipe->Written().empty());
}

TEST_F(Transactions, FilesStreamThroughThePipes)
{
    tst::ScratchFolder_t scratch;
    const Bytes_t content = Pattern(10000);
    const std::wstring source =
        scratch.Write("send.bin", std::string(content.begin(), content.end()));
    pipe->Queue(Response(gcMtpRespOk, 1));
    FileTransaction_t send(source, TransferDirection_t::eHostToDevice, gcMtpOpSendObject);
    manager.PerformTransaction(send);
    Bytes_t joined;
    for (std::size_t i = 1; i < pipe->Written().size(); ++i)
        joined.insert(joined.end(), pipe->Written()[i].begin(), pipe->Written()[i].end());
    EXPECT_EQ(joined, Container(gcUsbOpTypeData, gcMtpOpSendObject, 1, content));

    pipe->Queue(Packets(Container(gcUsbOpTypeData, gcMtpOpGetObject, 2, content), gcMax));
    pipe->Queue(Response(gcMtpRespOk, 2));
    FileTransaction_t receive(scratch.W("received.bin"), TransferDirection_t::eDeviceToHost,
                              gcMtpOpGetObject, 5u);
    manager.PerformTransaction(receive);
    receive.File()->Close();
    EXPECT_EQ(scratch.Read("received.bin"), std::string(content.begin(), content.end()));
}

TEST_F(Transactions, AFileDataPhaseIsBoundByTheObjectSizeNotTheMemoryCap)
{
    tst::ScratchFolder_t scratch;
    // Declares more than the in-memory cap, then ends short.
    const Bytes_t big = DataContainer(1, 100, gcMaxDataPhaseSize + 1000, gcMtpOpGetObject);
    pipe->Queue({big, Response(gcMtpRespOk, 1)});
    FileTransaction_t file(scratch.W("a.bin"), TransferDirection_t::eDeviceToHost, gcMtpOpGetObject,
                           5u);
    manager.PerformTransaction(file);
    EXPECT_EQ(file.File()->Size(), 100U);

    pipe->Queue({DataContainer(2, 100, std::nullopt, gcMtpOpGetObject), Response(gcMtpRespOk, 2)});
    FileTransaction_t bounded(scratch.W("b.bin"), TransferDirection_t::eDeviceToHost,
                              gcMtpOpGetObject, 5u);
    bounded.ExpectedSize(99);
    EXPECT_THROW(manager.PerformTransaction(bounded), glo::CommunicationsError_t);
    EXPECT_EQ(bounded.File()->Size(), 0U);
}

TEST_F(Transactions, AFileThatCannotBeOpenedFailsBeforeAnythingIsSent)
{
    tst::ScratchFolder_t scratch;
    EXPECT_THROW(FileTransaction_t(scratch.W("missing.bin"), TransferDirection_t::eHostToDevice,
                                   gcMtpOpSendObject),
                 fil::FileError_t);
    EXPECT_TRUE(pipe->Written().empty());
}
} // namespace
