// The map engine's readers beside references in one program. Huffman strings of n and 10n
// symbols decoded by mdb_unpack_huffman (a table without lookup, so every code is searched,
// and one whose lookup resolves every code) beside zlib's inflate of a Z_HUFFMAN_ONLY stream
// of the same symbols; and MDB_open + MDB_close of an OMP tile through the plain-file host
// beside open + pread of the same header bytes from the same file, 1 and 10 tiles in a row.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "TST/tst_ScratchFolder.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace
{
// The symbol generator draws from this many ranks. A rank is not itself a symbol: two draws are
// combined into one letter, so the alphabet can reach 52 byte values.
constexpr std::uint32_t gcSymbolKinds = 40;
constexpr std::uint32_t gcSymbols = 64 * 1024;

// Text-like symbols: a skewed (Zipf) distribution over 40 byte values.
std::vector<std::uint32_t> BenchSymbols(std::uint32_t n)
{
    // Rank i gets weight 1 / (i + 1), so rank 0 is drawn 40 times as often as rank 39. The
    // distribution scales the weights itself, so they need not add up to 1.
    std::vector<double> weights;
    for (std::uint32_t i = 0; i < gcSymbolKinds; ++i)
        weights.push_back(1.0 / (i + 1));
    // The seed is fixed, so each call with the same n gives the same symbols and runs can be
    // compared.
    std::mt19937 random(7);
    std::discrete_distribution<std::uint32_t> pick(weights.begin(), weights.end());
    std::vector<std::uint32_t> symbols(n);
    for (std::uint32_t& s : symbols)
        s = 'a' + pick(random) % 26 + (pick(random) >= 26 ? 'A' - 'a' : 0);
    return symbols;
}

// Huffman code lengths of the symbols' frequencies.
std::vector<std::pair<std::uint32_t, std::uint8_t>>
BenchLengths(const std::vector<std::uint32_t>& symbols)
{
    // Symbols index this table directly, so each must be below 256.
    std::vector<std::uint64_t> count(256, 0);
    for (const std::uint32_t s : symbols)
        ++count[s];
    struct Node_t
    {
        std::uint64_t weight;
        // A node carries the symbols of all leaves below it instead of child links, so a merge can
        // lengthen their codes at once and no tree has to be walked afterwards.
        std::vector<std::uint32_t> members;
    };
    // priority_queue keeps the largest element on top; the reversed comparison puts the lightest
    // node there.
    auto heavier = [](const Node_t& a, const Node_t& b) { return a.weight > b.weight; };
    std::priority_queue<Node_t, std::vector<Node_t>, decltype(heavier)> queue(heavier);
    std::vector<std::uint8_t> length(256, 0);
    for (std::uint32_t s = 0; s < 256; ++s)
        if (count[s] > 0)
            queue.push({count[s], {s}});
    // The two lightest nodes are joined until one is left, and each join puts their symbols one
    // bit deeper. Counts 5, 2 and 1 join 1 with 2 first, then that 3 with 5, which gives lengths
    // 1, 2 and 2. A lone symbol is never joined and keeps length 0.
    while (queue.size() > 1)
    {
        // The node is copied because pop destroys the element that top refers to.
        Node_t a = queue.top();
        queue.pop();
        Node_t b = queue.top();
        queue.pop();
        for (const std::uint32_t s : a.members)
            ++length[s];
        for (const std::uint32_t s : b.members)
            ++length[s];
        a.members.insert(a.members.end(), b.members.begin(), b.members.end());
        queue.push({a.weight + b.weight, a.members});
    }
    std::vector<std::pair<std::uint32_t, std::uint8_t>> codes;
    for (std::uint32_t s = 0; s < 256; ++s)
        if (count[s] > 0)
            codes.push_back({s, length[s]});
    return codes;
}

// Holds one symbol set in every form the runs need: plain bytes to check against, one encoded
// string with two table records for it, and the zlib stream. All of it is built up front, outside
// the timed loops.
struct BenchHuffman_t
{
    std::vector<std::uint32_t> symbols;
    std::string bytes;
    mdbw::Bytes_t encoded;
    mdbw::Bytes_t record_k0;
    mdbw::Bytes_t record_full;
    std::string deflated;

    explicit BenchHuffman_t(std::uint32_t n) : symbols(BenchSymbols(n))
    {
        bytes.assign(symbols.begin(), symbols.end());
        const auto codes = BenchLengths(symbols);
        const mdbw::HuffmanCode_t k0({codes, 0, 8});
        encoded = k0.Encode(symbols);
        record_k0 = k0.Record();
        // The second value is the lookup width: 0 above, the longest code length here. Both
        // records come from the same codes, so the string encoded once with k0 is decoded with
        // either.
        record_full = mdbw::HuffmanCode_t({codes, k0.MaxLength(), 8}).Record();

        z_stream z{};
        // Z_HUFFMAN_ONLY turns off string matching, so the stream holds coded literals only.
        // Window bits of 15 give the zlib wrapper that inflateInit expects.
        deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_HUFFMAN_ONLY);
        // deflateBound needs the initialised stream. Its worst-case size lets the single Z_FINISH
        // call below complete; the string is then cut to total_out.
        deflated.resize(deflateBound(&z, bytes.size()));
        z.next_in = reinterpret_cast<Bytef*>(bytes.data());
        z.avail_in = static_cast<uInt>(bytes.size());
        z.next_out = reinterpret_cast<Bytef*>(deflated.data());
        z.avail_out = static_cast<uInt>(deflated.size());
        deflate(&z, Z_FINISH);
        deflated.resize(z.total_out);
        deflateEnd(&z);
    }
};

const BenchHuffman_t& BenchHuffmanData(std::uint32_t n)
{
    // The first call builds both sets, whichever size was asked for. Any n other than gcSymbols
    // gets the large one, so a new benchmark size needs its own set here.
    static const BenchHuffman_t small(gcSymbols);
    static const BenchHuffman_t large(10 * gcSymbols);
    return n == gcSymbols ? small : large;
}

void BenchUnpack(benchmark::State& state, bool full)
{
    const BenchHuffman_t& data = BenchHuffmanData(static_cast<std::uint32_t>(state.range(0)));
    // The table is loaded from a local copy, which leaves the shared record untouched and stays
    // alive until the loop is done with the table.
    mdbw::Bytes_t record = full ? data.record_full : data.record_k0;
    MDB_huffman_tbl_type table{};
    if (mdb_huffman_tbl_from_buffer(record.data(), static_cast<std::uint32_t>(record.size()),
                                    &table) != 0)
        state.SkipWithError("table refused");
    std::string out(data.bytes.size(), '\0');
    for (auto _ : state)
    {
        const std::int32_t n = mdb_unpack_huffman(
            reinterpret_cast<std::uint8_t*>(out.data()), static_cast<std::int32_t>(out.size()),
            &table, data.encoded.data(), static_cast<std::uint32_t>(data.encoded.size()), nullptr,
            nullptr, nullptr);
        benchmark::DoNotOptimize(n);
    }
    // Each iteration overwrites the same buffer, so this one comparison after timing covers the
    // last decode.
    if (out != data.bytes)
        state.SkipWithError("decoded wrong");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

void BM_Huffman_Ours_k0(benchmark::State& state)
{
    BenchUnpack(state, false);
}

void BM_Huffman_Ours_full(benchmark::State& state)
{
    BenchUnpack(state, true);
}

void BM_Huffman_Zlib(benchmark::State& state)
{
    const BenchHuffman_t& data = BenchHuffmanData(static_cast<std::uint32_t>(state.range(0)));
    std::string out(data.bytes.size(), '\0');
    for (auto _ : state)
    {
        // A zlib stream serves one decode, so its setup and teardown are part of the measured
        // time.
        z_stream z{};
        inflateInit(&z);
        // The cast only satisfies next_in's type; inflate does not write to its input.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.deflated.data()));
        z.avail_in = static_cast<uInt>(data.deflated.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
    }
    if (out != data.bytes)
        state.SkipWithError("inflated wrong");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

struct BenchTile_t
{
    tst::ScratchFolder_t folder;
    std::string omp_path;
    // (offset, size) of every header the engine reads.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> headers;

    BenchTile_t()
    {
        mdbw::TileValues_t v;
        v.net = true;
        v.nod = true;
        v.nod_extension = mdbw::Bytes_t(34, 0);
        const mdbw::Tile_t tile = mdbw::MakeTile(v);
        const mdbw::Bytes_t omp = tile.Omp();
        folder.Write("12345678.OMP", std::string(omp.begin(), omp.end()));
        omp_path = folder.Path("12345678.OMP").string();
        headers.push_back({0, 53});
        // The five slots 25, 29, 33, 37 and 41 each start a three-byte little-endian offset. Bytes
        // 35 02 00 (hex) give 0x235. The last slot ends at byte 43, within the 53 bytes listed
        // above.
        for (std::uint32_t slot = 25; slot <= 41; slot += 4)
        {
            const std::uint32_t start = omp[slot] | omp[slot + 1] << 8 | omp[slot + 2] << 16;
            // A header's size is taken from its own first two bytes, low byte first.
            headers.push_back(
                {start, static_cast<std::uint32_t>(omp[start] | omp[start + 1] << 8)});
        }
    }
};

const BenchTile_t& BenchTileData()
{
    static const BenchTile_t tile;
    return tile;
}

void BM_Open_Ours(benchmark::State& state)
{
    const BenchTile_t& data = BenchTileData();
    mdbw::TileHost_t host(data.folder.W(), true);
    // The work area is built in raw memory, so teardown takes two steps in this order:
    // MDB_destroy_work_area, then the release of the memory. Both ends lie outside the timed loop.
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    for (auto _ : state)
        for (std::int64_t i = 0; i < state.range(0); ++i)
        {
            if (MDB_open(wa, "12345678", nullptr, host.Handle()) != 0)
                state.SkipWithError("open failed");
            MDB_close(wa);
        }
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    // The host belongs to this run alone, so its totals divide by iterations times opens per
    // iteration: 1000 iterations of 10 tiles are 10000 opens.
    state.counters["host_reads_per_open"] =
        static_cast<double>(host.Reads()) /
        static_cast<double>(state.iterations() * state.range(0));
    state.counters["host_bytes_per_open"] =
        static_cast<double>(host.BytesRead()) /
        static_cast<double>(state.iterations() * state.range(0));
}

void BM_Open_Pread(benchmark::State& state)
{
    const BenchTile_t& data = BenchTileData();
    // Every size in the header list has to fit in this buffer, since pread gets it unchanged.
    std::vector<char> buffer(4096);
    for (auto _ : state)
        for (std::int64_t i = 0; i < state.range(0); ++i)
        {
            const int fd = ::open(data.omp_path.c_str(), O_RDONLY);
            for (const auto& [offset, size] : data.headers)
                benchmark::DoNotOptimize(::pread(fd, buffer.data(), size, offset));
            ::close(fd);
        }
}
} // namespace

BENCHMARK(BM_Huffman_Ours_k0)->Arg(gcSymbols)->Arg(10 * gcSymbols);
BENCHMARK(BM_Huffman_Ours_full)->Arg(gcSymbols)->Arg(10 * gcSymbols);
BENCHMARK(BM_Huffman_Zlib)->Arg(gcSymbols)->Arg(10 * gcSymbols);
BENCHMARK(BM_Open_Ours)->Arg(1)->Arg(10);
BENCHMARK(BM_Open_Pread)->Arg(1)->Arg(10);

KELVANE_BENCH_MAIN(MdbReaders)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    // The reporter needs the finished runs, so the ratios can be printed only after this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over zlib's inflate (Z_HUFFMAN_ONLY):\n");
    reporter.PrintTimeRatios("Ours_k0", "Zlib");
    reporter.PrintTimeRatios("Ours_full", "Zlib");
    std::printf("\nTime over open + pread of the header bytes:\n");
    reporter.PrintTimeRatios("Ours", "Pread");
    benchmark::Shutdown();
    return 0;
}
