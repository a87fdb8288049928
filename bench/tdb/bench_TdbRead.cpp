// A product file of n map tiles (names and file sizes kept) under one group and n / 20
// copyright lines, read by the product reader, beside a reference that walks the same record
// framing once and inserts the same records, decoded beforehand, into ordered containers (the
// least a reader building the directory must do). n = 10,000 and 100,000.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "TDB/tdb_Product.h"
#include "TDB/tests/tdb_TdbBuilder.h"

#include "BIN/bin_stringstream.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Compares the product reader with a bare walk over the record framing of the same bytes.
// MakeTdbFile produces the encoded file and its decoded records side by side, and TdbFile keeps
// one such set per size for both benchmarks. The reader starts each round with a new product and
// stream, while the reference uses only the type and length of a record and copies the matching
// decoded data into its containers. This works only while the decoded tiles stay in the order of
// the L records.
struct DecodedTile_t
{
    std::uint32_t id;
    std::uint32_t parent;
    std::int32_t box[4];
    std::wstring name;
    std::vector<std::pair<std::uint32_t, std::wstring>> files;
};

struct TdbBenchFile_t
{
    std::vector<unsigned char> bytes;
    std::vector<DecodedTile_t> tiles;
    std::vector<std::wstring> copyrights;
};

TdbBenchFile_t MakeTdbFile(int tiles)
{
    TdbBenchFile_t file;
    tdb::test::TdbBuilder builder;
    builder.Record('P', tdb::test::FullHeaderBody(0x00010001, "Bench"));
    builder.Record('B', tdb::test::RegionBody(1, 0, 0x1000000, 0x1000000, 0, 0, "Group"));
    for (int i = 0; i < tiles; ++i)
    {
        // Id 1 belongs to the group record above, which the tiles name as their parent, so tiles
        // start at 2.
        const auto id = static_cast<std::uint32_t>(i + 2);
        const std::string name = "Tile " + std::to_string(id);
        const std::string rgn = std::to_string(id) + ".RGN";
        const std::string nod = std::to_string(id) + ".NOD";
        tst::LeBytes_t body = tdb::test::RegionBody(id, 1, i + 10, i + 10, i, i, name);
        // The two sizes stand in the same order as the two names that follow. Tile 2 has 1002 for
        // 2.RGN and 502 for 2.NOD, and the decoded copy below pairs them the same way.
        body.U16(1).U16(2).U32(1000 + id).U32(500 + id).U8(0).U8(1).U8(2).U32(id);
        body.CText(rgn).CText(nod).U16(0);
        builder.Record('L', body);
        file.tiles.push_back(DecodedTile_t{id,
                                           1,
                                           {i + 10, i + 10, i, i},
                                           std::wstring(name.begin(), name.end()),
                                           {{1000 + id, std::wstring(rgn.begin(), rgn.end())},
                                            {500 + id, std::wstring(nod.begin(), nod.end())}}});
    }
    tst::LeBytes_t copyrights;
    // All lines go into a single C record, whose length field has 16 bits. At 100,000 tiles there
    // are 5,000 lines of 9 characters, 45,000 plus terminators, which fits below 65,536; 200,000
    // tiles would not fit.
    for (int i = 0; i < tiles / 20; ++i)
    {
        const std::string text = "(c)" + std::to_string(100000 + i);
        copyrights.CText(text);
        file.copyrights.emplace_back(text.begin(), text.end());
    }
    builder.Record('C', copyrights);
    file.bytes = builder.Bytes();
    return file;
}

// References handed out earlier stay valid when another size is added, because std::map does not
// move its elements.
const TdbBenchFile_t& TdbFile(int tiles)
{
    static std::map<int, TdbBenchFile_t> files;
    // Searched first because the argument of emplace would be built even when the size is already
    // there.
    auto found = files.find(tiles);
    if (found == files.end())
        found = files.emplace(tiles, MakeTdbFile(tiles)).first;
    return found->second;
}

void BM_TdbRead_Ours(benchmark::State& state)
{
    const TdbBenchFile_t& file = TdbFile(static_cast<int>(state.range(0)));
    tdb::AllowMapInstallation(true);
    for (auto _ : state)
    {
        // A new product per round, so that each read fills an empty one rather than adding to the
        // last result.
        tdb::Product_t product(L"Bench", L"/p/", L"/b/", L"", {}, {}, {}, false, 0, tdb::eBundle,
                               {}, false);
        bin::stringstream in(file.bytes);
        product.Read(in);
        benchmark::DoNotOptimize(product.mRegionDir->LeafRegionCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes.size()));
}

void BM_TdbRead_Reference(benchmark::State& state)
{
    const TdbBenchFile_t& file = TdbFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        std::map<std::uint32_t, DecodedTile_t> tiles;
        std::set<std::wstring> copyrights;
        std::size_t tile = 0;
        const std::vector<unsigned char>& bytes = file.bytes;
        // A record starts with one type byte and two length bytes, so the walk ends when fewer
        // than three bytes are left.
        for (std::size_t at = 0; at + 3 <= bytes.size();)
        {
            const unsigned char type = bytes[at];
            // Low byte first: 0x2C followed by 0x01 gives 0x2C | 0x100 = 300.
            const std::size_t length = bytes[at + 1] | bytes[at + 2] << 8;
            if (type == 'L')
            {
                // The n-th L record is matched with the n-th decoded tile; the index stays in
                // range because MakeTdbFile adds one of each per step.
                const DecodedTile_t& decoded = file.tiles[tile++];
                tiles.emplace(decoded.id, decoded);
            }
            else if (type == 'C')
                copyrights.insert(file.copyrights.begin(), file.copyrights.end());
            // The length leaves out the three framing bytes, so a length of 300 moves on by 303.
            // Records of other types are passed over here as well.
            at += 3 + length;
        }
        benchmark::DoNotOptimize(tiles.size() + copyrights.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes.size()));
}

BENCHMARK(BM_TdbRead_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TdbRead_Reference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(TdbRead)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nProduct file read / framing pass with pre-decoded inserts (tiles):\n");
    reporter.PrintTimeRatios("Ours", "Reference");
    benchmark::Shutdown();
    return 0;
}
