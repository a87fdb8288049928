// The MTP transaction layer over a fake pipe whose device only counts bytes and answers:
// SendObject of a 64 MiB file, and GetObject of a 6 and a 60 MiB object into a file in memory
// (the device serves its packets straight from one buffer, as many per read as the read
// takes), each beside a memcpy of the same bytes in 4,096-byte pieces; and 10,000 GetObjectInfo
// transactions started on the main thread (one thread per transaction) beside the same
// started on a worker thread (run inline).
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MTP/mtp_ObjectInfo.h"
#include "MTP/mtp_TransactionManager.h"
#include "MTP/tests/mtp_FakeUsbPipe.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace mtp;
using namespace mtp::test;

constexpr std::size_t gcObjectBytes = 64 * 1024 * 1024;
constexpr int gcInfoTransactions = 10000;

// The 64 MiB file to send, written once.
const tst::ScratchFolder_t& TransferFolder()
{
    static const tst::ScratchFolder_t folder;
    static const bool written = []
    {
        std::ofstream out(folder.Path("object.bin"), std::ios::binary);
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 31);
        for (std::size_t done = 0; done < gcObjectBytes; done += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        return true;
    }();
    benchmark::DoNotOptimize(written);
    return folder;
}

// A device that answers every transaction once the host has sent all it announced: the
// command, and the data container when the operation has one.
class CountingDevice_t
{
public:
    explicit CountingDevice_t(FakeUsbPipe_t& pipe, const Bytes_t& data) : mPipe(pipe), mData(data)
    {
        pipe.Device([this](const std::uint8_t* bytes, std::uint32_t size) { Take(bytes, size); });
    }

private:
    void Take(const std::uint8_t* bytes, std::uint32_t size)
    {
        if (mExpected == 0)
        {
            const Header_t command = Header_t::Read(bytes);
            mId = command.transactionId;
            if (command.code == gcMtpOpSendObject)
            {
                mExpected = 1;
                return;
            }
            mPipe.Queue(Container(gcUsbOpTypeData, command.code, mId, mData));
            mPipe.Queue(Response(gcMtpRespOk, mId));
            return;
        }
        if (mExpected == 1)
            mExpected = Header_t::Read(bytes).length;
        mReceived += size;
        if (mReceived < mExpected)
            return;
        mPipe.Queue(Response(gcMtpRespOk, mId));
        mExpected = 0;
        mReceived = 0;
    }

    FakeUsbPipe_t& mPipe;
    Bytes_t mData;
    std::uint32_t mId = 0;
    std::uint64_t mExpected = 0;
    std::uint64_t mReceived = 0;
};

// A device whose GetObject data phase comes from one buffer: each read gets the packets
// that fit it, a short packet ending the transfer, as on the bus.
class StreamingPipe_t : public FakeUsbPipe_t
{
public:
    explicit StreamingPipe_t(std::size_t payload)
        : FakeUsbPipe_t(512, 512),
          mContainer(Container(gcUsbOpTypeData, gcMtpOpGetObject, 0, Bytes_t(payload, 5)))
    {
        Device([this](const std::uint8_t* bytes, std::uint32_t)
               { Start(Header_t::Read(bytes).transactionId); });
    }

    UsbStatus_t Read(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& received,
                     unsigned timeout) override
    {
        if (mAt >= mContainer.size())
            return FakeUsbPipe_t::Read(buffer, size, received, timeout);
        const std::size_t packets = std::max<std::size_t>(size / 512, 1);
        const std::size_t n = std::min(packets * 512, mContainer.size() - mAt);
        std::memcpy(buffer, mContainer.data() + mAt, n);
        mAt += n;
        received = static_cast<std::uint32_t>(n);
        return gcUsbSuccess;
    }

private:
    void Start(std::uint32_t id)
    {
        std::memcpy(mContainer.data() + 8, &id, 4);
        mAt = 0;
        Queue(Response(gcMtpRespOk, id));
    }

    Bytes_t mContainer;
    std::size_t mAt = 0;
};

// The object's size in MiB is the argument (n and 10n).
void BM_GetObject(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::wstring path = L"/dev/shm/kelvane-bench-getobject.bin";
    auto pipe = std::make_shared<StreamingPipe_t>(bytes);
    TransactionManager_t manager;
    manager.Initialize(pipe);
    for (auto _ : state)
    {
        FileTransaction_t get(path, TransferDirection_t::eDeviceToHost, gcMtpOpGetObject, 1u);
        manager.PerformTransaction(get);
        get.File()->Close();
    }
    std::remove("/dev/shm/kelvane-bench-getobject.bin");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The reference of BM_GetObject: the same bytes copied in 4,096-byte pieces.
void BM_MemcpyObject(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    std::vector<std::uint8_t> source(bytes, 5);
    std::vector<std::uint8_t> piece(gcBulkPayloadSize);
    for (auto _ : state)
    {
        for (std::size_t at = 0; at < source.size(); at += piece.size())
        {
            std::memcpy(piece.data(), source.data() + at, piece.size());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_MemcpyPieces(benchmark::State& state)
{
    std::vector<std::uint8_t> source(gcObjectBytes, 7);
    std::vector<std::uint8_t> piece(gcBulkPayloadSize);
    for (auto _ : state)
    {
        for (std::size_t at = 0; at < source.size(); at += piece.size())
        {
            std::memcpy(piece.data(), source.data() + at, piece.size());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcObjectBytes));
}

void BM_SendObject(benchmark::State& state)
{
    const std::wstring path = TransferFolder().W("object.bin");
    auto pipe = std::make_shared<FakeUsbPipe_t>(512, 512);
    CountingDevice_t device(*pipe, {});
    TransactionManager_t manager;
    manager.Initialize(pipe);
    for (auto _ : state)
    {
        FileTransaction_t send(path, TransferDirection_t::eHostToDevice, gcMtpOpSendObject);
        manager.PerformTransaction(send);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcObjectBytes));
}

void GetObjectInfos()
{
    static const Bytes_t info = []
    {
        Bytes_t bytes;
        ObjectInfo_t(0x10001, 0, L"Orvelt").GetData(bytes);
        return bytes;
    }();
    auto pipe = std::make_shared<FakeUsbPipe_t>(512, 512);
    CountingDevice_t device(*pipe, info);
    TransactionManager_t manager;
    manager.Initialize(pipe);
    for (int i = 0; i < gcInfoTransactions; ++i)
    {
        DataTransaction_t get(TransferDirection_t::eDeviceToHost, gcMtpOpGetObjectInfo,
                              static_cast<std::uint32_t>(i + 1));
        manager.PerformTransaction(get);
        ObjectInfo_t parsed(get.Data()->payload);
        benchmark::DoNotOptimize(parsed.fileName.data());
    }
}

void BM_ObjectInfosFromMainThread(benchmark::State& state)
{
    for (auto _ : state)
        GetObjectInfos();
}

void BM_ObjectInfosFromWorkerThread(benchmark::State& state)
{
    for (auto _ : state)
        std::thread(GetObjectInfos).join();
}
} // namespace

BENCHMARK(BM_MemcpyPieces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SendObject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GetObject)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyObject)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjectInfosFromMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjectInfosFromWorkerThread)->Unit(benchmark::kMillisecond)->UseRealTime();

KELVANE_BENCH_MAIN(MtpTransfer)
{
    benchmark::Initialize(&argc, argv);
    TransferFolder();
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the reference:\n");
    const double base = reporter.SecondsPerByte("BM_MemcpyPieces");
    const double own = reporter.SecondsPerByte("BM_SendObject");
    if (base > 0 && own > 0)
        std::printf("  %-48s %.2f x memcpy in 4,096-byte pieces\n", "SendObject of 64 MiB",
                    own / base);
    reporter.PrintTimeRatios("BM_GetObject", "BM_MemcpyObject");
    reporter.PrintTimeRatios("MainThread", "WorkerThread");
    benchmark::Shutdown();
    return 0;
}
