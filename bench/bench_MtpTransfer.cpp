// The MTP transaction layer over a fake pipe whose device only counts bytes and answers:
// SendObject of a 64 MiB file beside a memcpy of the same bytes in 4,096-byte pieces, and
// 10,000 GetObjectInfo transactions started on the main thread (one thread per transaction)
// beside the same started on a worker thread (run inline).
#include "bench_Ratio.h"

#include "MTP/mtp_ObjectInfo.h"
#include "MTP/mtp_TransactionManager.h"
#include "MTP/tests/mtp_FakeUsbPipe.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>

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

// A whole multiple of both the 1 MiB block the file is written in (64 blocks) and the 4,096-byte
// piece of the memcpy loop (16,384 pieces). Both loops handle full blocks alone, so another size
// has to keep this property.
constexpr std::size_t gcObjectBytes = 64 * 1024 * 1024;
constexpr int gcInfoTransactions = 10000;

// The 64 MiB file to send, written once.
const tst::ScratchFolder_t& Folder()
{
    static const tst::ScratchFolder_t folder;
    // The folder above is initialized first, since the file goes into it. The initializer of a
    // static runs once, so later calls just return the folder; the stream closes when the lambda
    // returns, which completes the file.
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
    // The pipe keeps a callback holding this object's address, so the device must stay where it
    // was built for as long as the pipe is written to. The data is copied, which lets a caller
    // pass a temporary.
    explicit CountingDevice_t(FakeUsbPipe_t& pipe, const Bytes_t& data) : mPipe(pipe), mData(data)
    {
        pipe.Device([this](const std::uint8_t* bytes, std::uint32_t size) { Take(bytes, size); });
    }

private:
    void Take(const std::uint8_t* bytes, std::uint32_t size)
    {
        // mExpected doubles as the state: 0 waits for a command, 1 waits for the first bytes of a
        // data container, and a larger value is the full length of that container.
        if (mExpected == 0)
        {
            const Header_t command = Header_t::Read(bytes);
            mId = command.transactionId;
            if (command.code == gcMtpOpSendObject)
            {
                mExpected = 1;
                return;
            }
            // Every operation but SendObject gets its data container at once and then the
            // response, the order MTP prescribes, both under the transaction id of the command.
            mPipe.Queue(Container(gcUsbOpTypeData, command.code, mId, mData));
            mPipe.Queue(Response(gcMtpRespOk, mId));
            return;
        }
        // The container's first bytes must hold its whole header, from which the total length is
        // taken. That length counts the 12-byte header too, as mReceived does: a 64 MiB object
        // gives 67,108,876.
        if (mExpected == 1)
            mExpected = Header_t::Read(bytes).length;
        mReceived += size;
        if (mReceived < mExpected)
            return;
        mPipe.Queue(Response(gcMtpRespOk, mId));
        // Back to waiting for a command, so that the next transaction on the same pipe starts
        // afresh.
        mExpected = 0;
        mReceived = 0;
    }

    FakeUsbPipe_t& mPipe;
    Bytes_t mData;
    std::uint32_t mId = 0;
    std::uint64_t mExpected = 0;
    std::uint64_t mReceived = 0;
};

void BM_MemcpyPieces(benchmark::State& state)
{
    std::vector<std::uint8_t> source(gcObjectBytes, 7);
    std::vector<std::uint8_t> piece(gcBulkPayloadSize);
    for (auto _ : state)
    {
        for (std::size_t at = 0; at < source.size(); at += piece.size())
        {
            std::memcpy(piece.data(), source.data() + at, piece.size());
            // Makes the compiler treat the copied bytes as read; otherwise it could drop copies
            // that the next one overwrites.
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcObjectBytes));
}

void BM_SendObject(benchmark::State& state)
{
    const std::wstring path = Folder().W("object.bin");
    auto pipe = std::make_shared<FakeUsbPipe_t>(512, 512);
    CountingDevice_t device(*pipe, {});
    // Declared after the pipe and the device, so it is destroyed before them and the device is
    // still there for anything the manager does until then.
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
    // Serialized once for the whole program. Initialization of a local static is thread-safe, so
    // it does not matter which thread calls first.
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
        // Parameters run from 1 to 10,000. The reply is parsed back into an object as part of the
        // measured work.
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

// Wall-clock time is needed because transactions may run on other threads, whose work the CPU time
// of the main thread would miss.
BENCHMARK(BM_MemcpyPieces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SendObject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjectInfosFromMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjectInfosFromWorkerThread)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Writes the file now, so that no benchmark's time includes it.
    Folder();
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the reference:\n");
    const double base = reporter.SecondsPerByte("BM_MemcpyPieces");
    const double own = reporter.SecondsPerByte("BM_SendObject");
    // Without a positive figure for both there is no ratio to print, and the test also rules out a
    // division by zero.
    if (base > 0 && own > 0)
        std::printf("  %-48s %.2f x memcpy in 4,096-byte pieces\n", "SendObject of 64 MiB",
                    own / base);
    reporter.PrintTimeRatios("MainThread", "WorkerThread");
    benchmark::Shutdown();
    return 0;
}
