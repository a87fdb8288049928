// Typed values and framed records through the memory and file streams, beside a plain memcpy and
// fwrite of the same bytes. After the runs the time per byte of each stream benchmark is
// printed as a multiple of the memcpy and fwrite baselines.
#include "BIN/bin_ifstream.h"
#include "BIN/bin_ofstream.h"
#include "BIN/bin_record.h"

#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
// Counts single values, not groups: the loops divide by 6, so 2,000,000 gives 333,333 groups, or
// 1,999,998 values with the texts left out.
constexpr int gcValues = 2'000'000;
constexpr int gcRecords = 250'000;

// One group of mixed values: 1 + 2 + 4 + 8 + 8 + 1 = 24 bytes, a short text every 16th.
void WriteValues(bin::ostream& out)
{
    const std::string text = "waypoint";
    for (int i = 0; i < gcValues / 6; ++i)
    {
        // The casts fix the width of each field and let the narrow ones wrap: i = 300 is written
        // as 44 in the 8-bit field, while the 32-bit field holds every i exactly.
        out << static_cast<std::uint8_t>(i) << static_cast<std::int16_t>(i)
            << static_cast<std::uint32_t>(i) << static_cast<std::int64_t>(i) << i * 0.5
            << (i % 2 == 0);
        // ReadValues repeats this test, since nothing in the data marks where a text follows. It
        // holds for i = 0 too, so a pass writes 20,834 texts.
        if (i % 16 == 0)
            out << text;
    }
}

// The field order and types here must match the extractions in BM_ReadRecords.
void WriteRecords(bin::ostream& out)
{
    for (int i = 0; i < gcRecords; ++i)
    {
        bin::record_t record('W');
        record << static_cast<std::uint32_t>(i) << i * 0.25 << -i * 0.25 << std::string("name")
               << true;
        out << record;
    }
}

// Runs each writer once and keeps its output, keyed by the function pointer. An empty vector means
// not yet made. References into a std::map survive later insertions, so a caller may keep the
// result while another writer's bytes are added.
const std::vector<unsigned char>& Bytes(void (*writer)(bin::ostream&))
{
    static std::map<void (*)(bin::ostream&), std::vector<unsigned char>> cache;
    auto& bytes = cache[writer];
    if (bytes.empty())
    {
        bin::stringstream s;
        writer(s);
        bytes = s.Buffer();
    }
    return bytes;
}

// The library expects the total for the run, so the size of one pass is multiplied by the
// iterations: 10 passes of 8,000,000 bytes report 80,000,000. Call it after the timing loop, when
// the count is final.
void Finish(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_WriteValues(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new stream for each pass puts the growth of its buffer from empty into the measured
        // time.
        bin::stringstream s;
        WriteValues(s);
        benchmark::DoNotOptimize(s.Buffer().data());
    }
    Finish(state, Bytes(WriteValues).size());
}

void ReadValues(benchmark::State& state, bin::istream& s)
{
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    double d = 0;
    bool b = false;
    std::string text;
    for (int i = 0; i < gcValues / 6; ++i)
    {
        s >> u8 >> i16 >> u32 >> i64 >> d >> b;
        if (i % 16 == 0)
            s >> text;
    }
    // Asked once per pass, which keeps a check per value out of the timed loop and relies on a
    // failure staying set until here.
    if (s.fail())
        state.SkipWithError("read failed");
    benchmark::DoNotOptimize(i64);
}

std::wstring FilePath()
{
    return (std::filesystem::temp_directory_path() / "kelvane-bench-binarystream.bin").wstring();
}

void BM_WriteValuesToFile(benchmark::State& state)
{
    for (auto _ : state)
    {
        bin::ofstream file(FilePath(), fil::FileIntf_t::eShareNone);
        WriteValues(file);
        // Closing before fail() is asked keeps the close inside the timing and ahead of the check.
        file.close();
        if (file.fail())
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(FilePath());
    Finish(state, Bytes(WriteValues).size());
}

void BM_ReadValuesFromFile(benchmark::State& state)
{
    {
        // The inner scope destroys the writer before the first reader opens the same path, as both
        // ask for eShareNone.
        bin::ofstream file(FilePath(), fil::FileIntf_t::eShareNone);
        WriteValues(file);
    }
    for (auto _ : state)
    {
        bin::ifstream file(FilePath(), fil::FileIntf_t::eShareNone);
        ReadValues(state, file);
    }
    std::filesystem::remove(FilePath());
    Finish(state, Bytes(WriteValues).size());
}

void BM_ReadValues(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteValues);
    for (auto _ : state)
    {
        // Reading uses up the stream, so every pass builds its own from the cached bytes, and that
        // construction is timed.
        bin::stringstream s(bytes);
        ReadValues(state, s);
    }
    Finish(state, bytes.size());
}

void BM_WriteRecords(benchmark::State& state)
{
    for (auto _ : state)
    {
        bin::stringstream s;
        WriteRecords(s);
        benchmark::DoNotOptimize(s.Buffer().data());
    }
    Finish(state, Bytes(WriteRecords).size());
}

void BM_ReadRecords(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteRecords);
    for (auto _ : state)
    {
        bin::stringstream s(bytes);
        std::uint32_t number = 0;
        double x = 0;
        double y = 0;
        std::string name;
        bool flag = false;
        for (int i = 0; i < gcRecords; ++i)
        {
            bin::record_t record(0);
            s >> record;
            record >> number >> x >> y >> name >> flag;
        }
        if (s.fail())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(number);
    }
    Finish(state, bytes.size());
}

void BM_Memcpy(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteValues);
    // Allocated once outside the loop, so the baseline measures the copy alone.
    std::vector<unsigned char> target(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    Finish(state, bytes.size());
}

void BM_Fwrite(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteValues);
    std::FILE* file = std::tmpfile();
    for (auto _ : state)
    {
        // Each pass overwrites the same range, so the file stays at the size of one pass instead
        // of growing with the iterations.
        std::rewind(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Hands what stdio still buffers to the system within the timed pass; it does not force
        // the data onto the disk.
        std::fflush(file);
    }
    std::fclose(file);
    Finish(state, bytes.size());
}

BENCHMARK(BM_WriteValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteValuesToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadValuesFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fwrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The lookup needs the plain function names, which hold as long as the registrations add no
    // arguments or fixed iteration count, since those append a suffix. Both baselines handle the
    // bytes of WriteValues; times per byte let the record runs, with another size, be compared
    // too.
    const double memcpy = reporter.SecondsPerByte("BM_Memcpy");
    const double fwrite = reporter.SecondsPerByte("BM_Fwrite");
    for (const auto& [name, seconds] : reporter.Runs())
    {
        // Without a positive time for both baselines no line is printed, which also rules out a
        // division by zero. A run at 2 ns per byte against 0.5 ns for memcpy shows 4.0 x.
        if (name != "BM_Memcpy" && name != "BM_Fwrite" && memcpy > 0 && fwrite > 0)
            std::printf("%-18s %7.1f x memcpy  %6.2f x fwrite\n", name.c_str(), seconds / memcpy,
                        seconds / fwrite);
    }
    benchmark::Shutdown();
    return 0;
}
