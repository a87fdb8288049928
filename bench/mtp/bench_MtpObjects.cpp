// The MTP object layer over the in-memory responder, run on a worker thread (where
// transactions run inline): scanning a folder of 5,000 objects (5,001 transactions), and a
// sequential 64 MiB read through the cached file beside a memcpy of the same bytes from the
// responder's buffer; the cache hit rate of random reads is reported as a counter.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MTP/mtp_CachedReadFile.h"
#include "MTP/mtp_ObjectTree.h"
#include "MTP/tests/mtp_FakeUsbBus.h"
#include "TST/tst_Random.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using namespace mtp;
using namespace mtp::test;

constexpr std::uint32_t gcStorage = 0x10001;
constexpr int gcObjects = 5000;
constexpr std::size_t gcReadBytes = 64 * 1024 * 1024;
// Must divide the 64 MiB evenly (1,024 chunks), because the memcpy reference copies a full chunk
// at each step and would otherwise run past the end.
constexpr std::size_t gcChunk = 64 * 1024;
const std::wstring gcDrive = L"usb:1-1";

// A controller over one device with a storage; the device is reachable for adding objects.
struct Device_t
{
    Device_t()
    {
        auto owned = std::make_unique<FakeUsbBus_t>();
        // Taken before the bus is handed to the controller. Moving the unique_ptr does not move
        // the bus, so the pointer stays good for as long as the controller keeps it.
        responder = &owned->Add(gcDrive, 1).responder;
        responder->AddStorage(gcStorage, gcMtpStorageTypeRemovableRam, L"Card");
        controller = std::make_unique<Controller_t>(std::move(owned), [] { return 1; });
    }
    FakeMtpResponder_t* responder;
    std::unique_ptr<Controller_t> controller;
};

// Joining before the return lets the work capture the caller's locals by reference, and puts the
// start and end of the thread into the measured time.
template <class Work> void OnWorker(Work work)
{
    std::thread(work).join();
}

void BM_ScanFolderOf5000(benchmark::State& state)
{
    Device_t device;
    for (int i = 0; i < gcObjects; ++i)
        device.responder->Add(gcStorage, 0, L"poi" + std::to_wstring(i) + L".opf", false);
    Object_t storage;
    storage.keyText = HandleText(gcStorage);
    storage.name = L"Card";
    storage.parentPath = L"/mirror";
    storage.isStorage = true;
    for (auto _ : state)
    {
        OnWorker(
            [&]
            {
                FileSystem_t fileSystem;
                device.controller->ScanFileSystem(gcDrive, storage, fileSystem);
                // The scan must yield 5,001 entries, one more than the objects added; any other
                // size marks the run as failed.
                if (fileSystem.size() != gcObjects + 1)
                    state.SkipWithError("objects missing");
            });
    }
    // Rate and invert together turn the count into time per transaction: an iteration of 50.01 ms
    // over 5,001 transactions shows as 10 microseconds.
    state.counters["us_per_transaction"] = benchmark::Counter(
        double(gcObjects + 1) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

Bytes_t Content(std::size_t size)
{
    Bytes_t bytes(size);
    // The first term repeats every 256 bytes; the second shifts the pattern by one every 4,096, so
    // neighbouring 4,096-byte blocks differ. Byte 0 is 0 and byte 4096 is 1.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
    return bytes;
}

void BM_MemcpyFromResponder(benchmark::State& state)
{
    const Bytes_t content = Content(gcReadBytes);
    std::vector<std::uint8_t> buffer(gcChunk);
    for (auto _ : state)
    {
        for (std::size_t at = 0; at < content.size(); at += gcChunk)
        {
            std::memcpy(buffer.data(), content.data() + at, gcChunk);
            // Makes the compiler treat the copied bytes as read, so that no copy is left out.
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcReadBytes));
}

void BM_CachedSequentialRead(benchmark::State& state)
{
    Device_t device;
    // The object is filled and added before the loop, so making the 64 MiB is not timed.
    const ObjectId_t id{gcDrive, HandleText(device.responder->Add(gcStorage, 0, L"map.img", false,
                                                                  Content(gcReadBytes)))};
    std::vector<std::uint8_t> buffer(gcChunk);
    for (auto _ : state)
    {
        OnWorker(
            [&]
            {
                CachedReadFile_t file(*device.controller, id, L"/mirror/map.img");
                // Ends at the first read that returns less than a full chunk, normally the
                // 1,025th.
                while (file.Read(buffer.data(), gcChunk) == gcChunk)
                    benchmark::ClobberMemory();
            });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcReadBytes));
}

// 1,000 reads of 100 bytes at random offsets of a 1 MiB object through 12 pages.
void BM_CachedRandomReads(benchmark::State& state)
{
    Device_t device;
    constexpr int gcSize = 1 << 20;
    constexpr int gcReads = 1000;
    const ObjectId_t id{gcDrive, HandleText(device.responder->Add(gcStorage, 0, L"map.img", false,
                                                                  Content(gcSize)))};
    // Counted before the loop, so that only requests made by the reads enter the hit rate.
    const std::size_t before = device.responder->Count(gcMtpOpGetPartialObject);
    for (auto _ : state)
    {
        OnWorker(
            [&]
            {
                CachedReadFile_t file(*device.controller, id, L"/mirror/map.img");
                // The fixed seed gives every iteration the same offsets, and so the same pattern
                // of hits.
                tst::Random_t random(11);
                std::uint8_t buffer[100];
                // The largest offset, 1048476, still leaves 100 bytes before the end of the
                // object.
                for (int i = 0; i < gcReads; ++i)
                    file.ReadAt(static_cast<std::uint64_t>(random(0, gcSize - 100)), buffer, 100);
            });
    }
    // Fetches are counted over all iterations, so they are divided by all reads: 900 fetches for
    // 1,000 reads give a rate of 0.1.
    const double fetches = double(device.responder->Count(gcMtpOpGetPartialObject) - before);
    state.counters["hit_rate"] = 1.0 - fetches / (double(gcReads) * double(state.iterations()));
}
} // namespace

// Real time is needed here because the work happens on another thread, which the CPU time of the
// main thread does not include.
BENCHMARK(BM_ScanFolderOf5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyFromResponder)->Unit(benchmark::kMillisecond)->UseRealTime();
// The fixed count becomes part of the reported name, as iterations:3, and the lookup in the main
// function below spells it out; change them together.
BENCHMARK(BM_CachedSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CachedRandomReads)->Unit(benchmark::kMillisecond)->UseRealTime();

KELVANE_BENCH_MAIN(MtpObjects)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.SecondsPerByte("BM_MemcpyFromResponder/real_time");
    const double own = reporter.SecondsPerByte("BM_CachedSequentialRead/iterations:3/real_time");
    std::printf("\nTime over the reference:\n");
    // Both figures must be positive before one is divided by the other; otherwise the line is left
    // out.
    if (base > 0 && own > 0)
        std::printf("  %-48s %.2f x memcpy from the responder\n", "sequential 64 MiB cached read",
                    own / base);
    benchmark::Shutdown();
    return 0;
}
