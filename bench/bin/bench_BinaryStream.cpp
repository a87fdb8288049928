// Typed values and framed records through the memory and file streams, each beside a reference
// doing the same job: hand-written loops appending the same values little-endian to a
// std::vector<std::uint8_t> and reading them back from a span, and the memory stream with one
// fwrite or fread of the whole buffer for the file streams. After the runs each stream
// benchmark is printed as a multiple of its reference.
//
// Profile (perf record, before the change): writing spent its time in a virtual BinOutput per
// value that appended with vector::insert (an out-of-line range insert and a memmove call for
// 1 to 8 bytes); reading paid a virtual BinInput per value with its state, end and size tests
// and a memcpy call; the file streams did one fread or fwrite (with the stdio lock) per value
// and read texts one byte per fread. Now the typed operators copy straight from or into a
// buffer that the stream shows them (the buffer of the memory stream, the 64 KiB block of
// the file streams) after one bounds and state test, and call the stream only at the end of
// that buffer. The vector append of the reference (resize and memcpy) was the fastest of
// insert, push_back per byte and resize with memcpy. On this machine's VM a page fault costs
// tens of microseconds, so main() keeps freed memory in the process (mallopt): otherwise every
// run measures the kernel zeroing the pages of the growing buffers.
//
// After the change, on a loaded 8-core VM: writing 1.0-1.8 x the hand-written loop, reading
// 1.7-4.6 x the span loop, the file streams 0.7-1.1 x (writing) and 0.9-1.8 x (reading) the
// memory stream with one fwrite or fread. The rest of the reading gap: the span loop keeps its
// cursor in a register, while the stream, reached through its abstract base, loads its view,
// position and state word and stores the position back for every value, because the byte
// copies may alias them.
//
// The field reader (bin_FieldReader.h) closes that gap: a local object with the pointer and
// the end of the bytes shown, which the compiler keeps in registers; only a field at the last
// byte or past it goes to the stream. The loops now keep every value they read (each ends
// with all of them to DoNotOptimize): the span loop kept only one, so the compiler dropped
// the loads of the five others. On the same VM, medians of 3-7 runs: the stream's own
// operators 2.1-2.5 x the span loop, the field reader 1.1-1.4 x (with the old span loop,
// which loaded one value of six: 2.4-3.1 x and 1.1-1.8 x).
// Records (a record read, then its five fields through a field reader) are 4-6 x a span loop
// that reads the frames and fields in place: the frame, not the fields, costs there (the
// record object and its body copy). Copying the body straight from the stream's bytes took
// record reads from 10.2 to 8.7 ms; the field reader reading a body's last byte itself
// (instead of through the record) took 10-15 % off the records read by fields.
#include "BIN/bin_FieldReader.h"
#include "BIN/bin_ifstream.h"
#include "BIN/bin_ofstream.h"
#include "BIN/bin_record.h"
#include "WIN/win_FsPath.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace
{
constexpr int gcValues = 2'000'000;
constexpr int gcRecords = 250'000;

// One group of mixed values: 1 + 2 + 4 + 8 + 8 + 1 = 24 bytes, a short text every 16th.
void WriteValues(bin::ostream& out)
{
    const std::string text = "waypoint";
    for (int i = 0; i < gcValues / 6; ++i)
    {
        out << static_cast<std::uint8_t>(i) << static_cast<std::int16_t>(i)
            << static_cast<std::uint32_t>(i) << static_cast<std::int64_t>(i) << i * 0.5
            << (i % 2 == 0);
        if (i % 16 == 0)
            out << text;
    }
}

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

void Finish(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_WriteValues(benchmark::State& state)
{
    for (auto _ : state)
    {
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
    if (s.fail())
        state.SkipWithError("read failed");
    benchmark::DoNotOptimize(u8);
    benchmark::DoNotOptimize(i16);
    benchmark::DoNotOptimize(u32);
    benchmark::DoNotOptimize(i64);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(b);
}

// ReadValues through a field reader.
void ReadValuesByFields(benchmark::State& state, bin::istream& s)
{
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    double d = 0;
    bool b = false;
    std::string text;
    {
        bin::FieldReader_t fields(s);
        for (int i = 0; i < gcValues / 6; ++i)
        {
            fields >> u8 >> i16 >> u32 >> i64 >> d >> b;
            if (i % 16 == 0)
                fields >> text;
        }
    }
    if (s.fail())
        state.SkipWithError("read failed");
    benchmark::DoNotOptimize(u8);
    benchmark::DoNotOptimize(i16);
    benchmark::DoNotOptimize(u32);
    benchmark::DoNotOptimize(i64);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(b);
}

std::wstring FilePath()
{
    return win::WidePath(std::filesystem::temp_directory_path() / "kelvane-bench-binarystream.bin");
}

void BM_WriteValuesToFile(benchmark::State& state)
{
    for (auto _ : state)
    {
        bin::ofstream file(FilePath(), fil::FileIntf_t::eShareNone);
        WriteValues(file);
        file.close();
        if (file.fail())
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(win::FsPath(FilePath()));
    Finish(state, Bytes(WriteValues).size());
}

void BM_ReadValuesFromFile(benchmark::State& state)
{
    {
        bin::ofstream file(FilePath(), fil::FileIntf_t::eShareNone);
        WriteValues(file);
    }
    for (auto _ : state)
    {
        bin::ifstream file(FilePath(), fil::FileIntf_t::eShareNone);
        ReadValues(state, file);
    }
    std::filesystem::remove(win::FsPath(FilePath()));
    Finish(state, Bytes(WriteValues).size());
}

void BM_ReadValues(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteValues);
    // Reading is measured, not copying the bytes into the stream.
    bin::stringstream s(bytes);
    for (auto _ : state)
    {
        s.clear();
        s.seekg(0);
        ReadValues(state, s);
    }
    Finish(state, bytes.size());
}

void BM_ReadValuesByFields(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteValues);
    bin::stringstream s(bytes);
    for (auto _ : state)
    {
        s.clear();
        s.seekg(0);
        ReadValuesByFields(state, s);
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

// The fields of each record through a field reader over its body.
void BM_ReadRecordsByFields(benchmark::State& state)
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
            bin::FieldReader_t(record) >> number >> x >> y >> name >> flag;
        }
        if (s.fail())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(number);
    }
    Finish(state, bytes.size());
}

template <typename T> void Append(std::vector<std::uint8_t>& out, T value)
{
    const std::size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

// The values of WriteValues, appended by hand.
void BM_HandWrittenWrite(benchmark::State& state)
{
    const std::string text = "waypoint";
    for (auto _ : state)
    {
        std::vector<std::uint8_t> out;
        for (int i = 0; i < gcValues / 6; ++i)
        {
            Append(out, static_cast<std::uint8_t>(i));
            Append(out, static_cast<std::int16_t>(i));
            Append(out, static_cast<std::uint32_t>(i));
            Append(out, static_cast<std::int32_t>(i));
            Append(out, i * 0.5);
            Append(out, static_cast<std::uint8_t>(i % 2 == 0));
            if (i % 16 == 0)
            {
                const std::size_t at = out.size();
                out.resize(at + text.size() + 1);
                std::memcpy(out.data() + at, text.c_str(), text.size() + 1);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, Bytes(WriteValues).size());
}

template <typename T> bool Take(std::span<const std::uint8_t>& in, T& value)
{
    if (in.size() < sizeof value)
        return false;
    std::memcpy(&value, in.data(), sizeof value);
    in = in.subspan(sizeof value);
    return true;
}

// The values of ReadValues, taken by hand from a span with a bounds test each.
void BM_HandWrittenRead(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteValues);
    for (auto _ : state)
    {
        std::span<const std::uint8_t> in(bytes);
        std::uint8_t u8 = 0;
        std::int16_t i16 = 0;
        std::uint32_t u32 = 0;
        std::int32_t i32 = 0;
        double d = 0;
        std::uint8_t b = 0;
        std::string text;
        bool ok = true;
        for (int i = 0; i < gcValues / 6; ++i)
        {
            ok = ok && Take(in, u8) && Take(in, i16) && Take(in, u32) && Take(in, i32) &&
                 Take(in, d) && Take(in, b);
            if (i % 16 == 0 && ok)
            {
                const auto* nul =
                    static_cast<const std::uint8_t*>(std::memchr(in.data(), 0, in.size()));
                ok = nul != nullptr;
                if (ok)
                {
                    text.assign(reinterpret_cast<const char*>(in.data()), nul - in.data());
                    in = in.subspan(nul - in.data() + 1);
                }
            }
        }
        if (!ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(u8);
        benchmark::DoNotOptimize(i16);
        benchmark::DoNotOptimize(u32);
        benchmark::DoNotOptimize(i32);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(b);
    }
    Finish(state, bytes.size());
}

// The records of WriteRecords taken by hand from a span: length and type, then the fields of
// the body where it lies, each with a bounds test.
void BM_HandWrittenRecordRead(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteRecords);
    for (auto _ : state)
    {
        std::span<const std::uint8_t> in(bytes);
        std::uint32_t number = 0;
        double x = 0;
        double y = 0;
        std::string name;
        std::uint8_t flag = 0;
        bool ok = true;
        for (int i = 0; i < gcRecords && ok; ++i)
        {
            std::uint32_t length = 0;
            std::uint8_t type = 0;
            ok = Take(in, length) && Take(in, type) && in.size() >= length;
            if (!ok)
                break;
            std::span<const std::uint8_t> body = in.first(length);
            in = in.subspan(length);
            ok = Take(body, number) && Take(body, x) && Take(body, y);
            const auto* nul =
                ok ? static_cast<const std::uint8_t*>(std::memchr(body.data(), 0, body.size()))
                   : nullptr;
            ok = nul != nullptr;
            if (ok)
            {
                name.assign(reinterpret_cast<const char*>(body.data()), nul - body.data());
                body = body.subspan(nul - body.data() + 1);
                ok = Take(body, flag);
            }
        }
        if (!ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(number);
    }
    Finish(state, bytes.size());
}

// The memory stream, then the whole buffer in one fwrite.
void BM_WriteValuesThenFwrite(benchmark::State& state)
{
    const std::string path = win::FsPath(FilePath()).string();
    for (auto _ : state)
    {
        bin::stringstream s;
        WriteValues(s);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = file != nullptr && std::fwrite(s.Buffer().data(), 1, s.Buffer().size(),
                                                            file) == s.Buffer().size();
        if (file == nullptr || std::fclose(file) != 0 || !written)
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
    Finish(state, Bytes(WriteValues).size());
}

// The whole file in one fread, then the memory stream.
void BM_FreadThenReadValues(benchmark::State& state)
{
    const std::string path = win::FsPath(FilePath()).string();
    const auto& bytes = Bytes(WriteValues);
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    for (auto _ : state)
    {
        std::vector<unsigned char> read(bytes.size());
        std::FILE* file = std::fopen(path.c_str(), "rb");
        const bool ok =
            file != nullptr && std::fread(read.data(), 1, read.size(), file) == read.size();
        if (file != nullptr)
            std::fclose(file);
        if (!ok)
            state.SkipWithError("read failed");
        bin::stringstream s(read);
        ReadValues(state, s);
    }
    std::filesystem::remove(path);
    Finish(state, bytes.size());
}

void BM_Memcpy(benchmark::State& state)
{
    const auto& bytes = Bytes(WriteValues);
    std::vector<unsigned char> target(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    Finish(state, bytes.size());
}

BENCHMARK(BM_WriteValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadValuesByFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteValuesToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadValuesFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordsByFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenRecordRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteValuesThenFwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadThenReadValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

} // namespace

KELVANE_BENCH_MAIN(BinaryStream)
{
    // Freed blocks stay in the process, so that no run pays for fresh pages.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_WriteValues", "BM_HandWrittenWrite"},
        {"BM_ReadValues", "BM_HandWrittenRead"},
        {"BM_ReadValuesByFields", "BM_HandWrittenRead"},
        {"BM_WriteValuesToFile", "BM_WriteValuesThenFwrite"},
        {"BM_ReadValuesFromFile", "BM_FreadThenReadValues"},
        {"BM_WriteRecords", "BM_Memcpy"},
        {"BM_ReadRecords", "BM_Memcpy"},
        {"BM_ReadRecords", "BM_HandWrittenRecordRead"},
        {"BM_ReadRecordsByFields", "BM_HandWrittenRecordRead"}};
    for (const auto& [ours, reference] : pairs)
    {
        const double ourTime = reporter.SecondsPerByte(ours);
        const double referenceTime = reporter.SecondsPerByte(reference);
        if (ourTime > 0 && referenceTime > 0)
            std::printf("%-22s %7.2f x %s\n", ours, ourTime / referenceTime, reference);
    }
    benchmark::Shutdown();
    return 0;
}
