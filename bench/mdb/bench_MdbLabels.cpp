// Labels per second over n and 10n labels of a writer-made tile served from memory.
// 8-bit labels converted to system text (MDB_get_lbl_id_ex: decode, options, conversion)
// beside glibc's iconv alone converting the same bytes from code page 1252 to wchar_t.
// Huffman labels with a token table (mdb_get_lbl_offset in the map's code page) beside zlib's
// inflate of a Z_HUFFMAN_ONLY stream of the same texts.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Times label decoding from a tile held in memory against a library doing comparable work on the
// same texts. Repeatable street names are generated, converted to code page 1252, encoded as
// eight-bit or Huffman labels and opened through a work area, and one cached tile per encoding and
// size then serves both benchmarks of a pair. Where a result is checked, that happens after the
// timed loop, and a mismatch marks the run as an error. The tile also keeps the plain data its
// reference needs, so both sides start from the same names.
constexpr std::uint32_t gcBenchLabels = 50000;
// Token bytes: 0x80 "STREET", 0x81 "ROAD", 0x82 "AVENUE" (with spacing).
const char* const gcBenchLabelWords[] = {"STREET", "ROAD", "AVENUE"};

// Street names: one or two words and a road word, some with a number; a few accented.
std::vector<std::string> BenchLabelTexts(std::uint32_t n, bool tokens)
{
    static const char* const parts[] = {"MAIN",  "OAK",     "MILL", "CHURCH", "HIGH",
                                        "PARK",  "STATION", "ELM",  "MÜHLEN", "CÔTE",
                                        "NORTH", "LAKE",    "HILL", "RIVER",  "SCHLOSS"};
    // The fixed seed, and the same number of draws whichever way tokens is set, make label i the
    // same street in both forms, such as "OAK STREET 12" and "OAK", byte 0x80, " 12". The Huffman
    // check relies on this when it compares decoded sizes with the plain texts; a draw made in
    // only one branch would shift all later names.
    std::mt19937 random(7);
    std::vector<std::string> texts;
    texts.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        std::string text = parts[random() % 15];
        if (random() % 2)
            text += std::string(" ") + parts[random() % 15];
        const std::uint32_t word = random() % 3;
        if (tokens)
            text += static_cast<char>(0x80 + word);
        else
            text += std::string(" ") + gcBenchLabelWords[word];
        if (random() % 4 == 0)
            text += " " + std::to_string(random() % 900 + 1);
        texts.push_back(text);
    }
    return texts;
}

// The names' accented letters in code page 1252.
std::string BenchLabel1252(const std::string& utf8)
{
    // UTF-8 writes the accented letters used here as 0xC3 and a second byte, and adding 0x40 to
    // that byte gives the code page 1252 value: Ü is C3 9C and becomes DC. Token bytes 0x80 to
    // 0x82 pass through unchanged, since the names end in plain letters and so a token never
    // follows 0xC3.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xC3 && i + 1 < utf8.size())
            out += static_cast<char>(0x40 + static_cast<unsigned char>(utf8[++i]));
        else
            out += static_cast<char>(c);
    }
    return out;
}

// A work area over a tile of n labels in one encoding.
struct BenchLabelTile_t
{
    std::vector<std::string> texts;
    std::vector<std::uint32_t> ids;
    std::unique_ptr<mdbw::TileHost_t> host;
    MDB_work_area_tag_type* wa = nullptr;
    // The expanded texts (huffman tile) and their Z_HUFFMAN_ONLY stream.
    std::string expanded;
    std::string deflated;

    BenchLabelTile_t(std::uint32_t n, bool huffman)
    {
        std::vector<std::string> plain = BenchLabelTexts(n, false);
        texts = huffman ? BenchLabelTexts(n, true) : plain;
        for (std::string& text : texts)
            text = BenchLabel1252(text);
        mdbw::LabelArea_t area;
        mdbw::TileValues_t values;
        std::vector<std::uint32_t> word_ids;
        if (huffman)
        {
            // The token words are encoded with the same code as the names, so they must take part
            // in building it: the D of "ROAD" occurs in no name.
            std::vector<std::string> all = texts;
            all.insert(all.end(), std::begin(gcBenchLabelWords), std::end(gcBenchLabelWords));
            mdbw::HuffmanSpec_t spec = mdbw::LabelHuffmanSpec(all);
            // A first code is built only to learn its longest code length, so that the lookup
            // width is at most 8 bits and no wider than that length. The code used for the labels
            // is then built from the finished spec.
            spec.lookup_bits = std::min<std::uint8_t>(8, mdbw::HuffmanCode_t(spec).MaxLength());
            const mdbw::HuffmanCode_t code(spec);
            values.huffman_records = code.Record();
            // The words are stored as labels of their own, and their ids are kept apart from ids,
            // so the benchmarks read only the street names.
            for (const char* word : gcBenchLabelWords)
                word_ids.push_back(area.Add(mdbw::HuffmanLabel(code, word)));
            for (const std::string& text : texts)
                ids.push_back(area.Add(mdbw::HuffmanLabel(code, text)));
            // Each plain text keeps its terminating zero, so the total size equals the sum of
            // strlen + 1 over the decoded labels. This must be filled before BenchLabelDeflate
            // reads it.
            for (const std::string& text : plain)
                expanded += BenchLabel1252(text) + '\0';
            BenchLabelDeflate();
        }
        else
            for (const std::string& text : texts)
                ids.push_back(area.Add(mdbw::EightBitLabel(text)));
        mdbw::Tile_t tile = mdbw::MakeTile(values);
        if (huffman)
        {
            std::vector<std::uint32_t> tokens(256, 0);
            // Token byte 0x80 + w leads to the label of word w. The value 0x800000 set in each
            // entry is also the one BM_HuffmanTokens_Ours passes when it reads labels.
            for (unsigned w = 0; w < 3; ++w)
                tokens[0x80 + w] = word_ids[w] | 0x800000;
            mdbw::PutTokenTable(tile.Get("LBL"), tokens, 3);
        }
        mdbw::PutLabelArea(tile.Get("LBL"), area, huffman ? 11 : 9);
        host = std::make_unique<mdbw::TileHost_t>(tile.SeparateFiles("B"), false, 4096);
        // The work area is raw storage set up by MDB_create_work_area, which is why the destructor
        // pairs MDB_destroy_work_area with a plain operator delete.
        wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
        MDB_create_work_area(wa);
        if (MDB_open(wa, "B", nullptr, host->Handle()) != 0)
            throw std::runtime_error("tile refused");
    }
    ~BenchLabelTile_t()
    {
        // The host is a member and is destroyed only after this body, so it still exists while the
        // work area is closed.
        MDB_close(wa);
        MDB_destroy_work_area(wa);
        ::operator delete(wa);
    }
    // The work area is owned through a raw pointer; a copy would close and free it a second time.
    BenchLabelTile_t(const BenchLabelTile_t&) = delete;
    BenchLabelTile_t& operator=(const BenchLabelTile_t&) = delete;

    void BenchLabelDeflate()
    {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_HUFFMAN_ONLY);
        // deflateBound gives enough room for one deflate call with Z_FINISH to write the whole
        // stream; the string is cut to total_out afterwards. Window bits of 15 select the zlib
        // wrapper that inflateInit expects.
        deflated.resize(deflateBound(&z, expanded.size()));
        z.next_in = reinterpret_cast<Bytef*>(expanded.data());
        z.avail_in = static_cast<uInt>(expanded.size());
        z.next_out = reinterpret_cast<Bytef*>(deflated.data());
        z.avail_out = static_cast<uInt>(deflated.size());
        deflate(&z, Z_FINISH);
        deflated.resize(z.total_out);
        deflateEnd(&z);
    }
};

const BenchLabelTile_t& BenchLabelData(std::uint32_t n, bool huffman)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so tiles are kept between calls. Every size other than gcBenchLabels shares the
    // second slot: a third size would be handed whichever tile was built there first.
    static std::unique_ptr<BenchLabelTile_t> tiles[2][2];
    auto& tile = tiles[huffman][n == gcBenchLabels ? 0 : 1];
    if (!tile)
        tile = std::make_unique<BenchLabelTile_t>(n, huffman);
    return *tile;
}

void BM_EightBit_Ours(benchmark::State& state)
{
    const BenchLabelTile_t& data =
        BenchLabelData(static_cast<std::uint32_t>(state.range(0)), false);
    // 152 bytes hold 38 wide characters of 4 bytes, as in the iconv benchmark. The longest name,
    // two 7-letter parts with "STREET" and a 3-digit number, takes 26 characters and a terminator.
    char text[152];
    bool right = true;
    for (auto _ : state)
        for (std::uint32_t id : data.ids)
        {
            if (MDB_get_lbl_id_ex(data.wa, &id, MDB_LBL_KIND_LABEL, text, sizeof text, 0,
                                  nullptr) != 0)
                right = false;
            benchmark::DoNotOptimize(text);
        }
    // The last label as system text.
    const std::string& last = data.texts.back();
    // The buffer still holds the last label converted. Its first wide character can be compared
    // with the code page byte because all names begin with an ASCII letter, which has the same
    // value in both.
    wchar_t first = 0;
    std::memcpy(&first, text, sizeof first);
    if (!right || first != static_cast<unsigned char>(last[0]))
        state.SkipWithError("decoded wrong");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.ids.size()));
}

void BM_EightBit_Iconv(benchmark::State& state)
{
    const BenchLabelTile_t& data =
        BenchLabelData(static_cast<std::uint32_t>(state.range(0)), false);
    iconv_t converter = iconv_open("WCHAR_T", "CP1252");
    wchar_t text[38];
    for (auto _ : state)
        for (const std::string& label : data.texts)
        {
            char* in = const_cast<char*>(label.data());
            std::size_t in_left = label.size();
            char* out = reinterpret_cast<char*>(text);
            // Room for one wide character is held back, and iconv moves out past what it wrote, so
            // the terminator goes exactly there.
            std::size_t out_left = sizeof text - sizeof(wchar_t);
            iconv(converter, &in, &in_left, &out, &out_left);
            *reinterpret_cast<wchar_t*>(out) = 0;
            benchmark::DoNotOptimize(text);
        }
    iconv_close(converter);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.ids.size()));
}

void BM_HuffmanTokens_Ours(benchmark::State& state)
{
    const BenchLabelTile_t& data = BenchLabelData(static_cast<std::uint32_t>(state.range(0)), true);
    char text[152];
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        // Restarted on every pass, so the check below sees the last pass alone. "OAK" with token
        // 0x80 must come back as "OAK STREET" and add 11 bytes; a label that fails adds nothing
        // and leaves the total short.
        bytes = 0;
        for (std::uint32_t id : data.ids)
        {
            if (mdb_get_lbl_offset(data.wa, id, text, sizeof text, 0x800000, nullptr, nullptr) == 0)
                bytes += std::strlen(text) + 1;
            benchmark::DoNotOptimize(text);
        }
    }
    if (bytes != data.expanded.size())
        state.SkipWithError("decoded wrong");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.ids.size()));
}

void BM_HuffmanTokens_Zlib(benchmark::State& state)
{
    const BenchLabelTile_t& data = BenchLabelData(static_cast<std::uint32_t>(state.range(0)), true);
    // Sized to the full expanded text, so one inflate call with Z_FINISH can deliver everything. A
    // pass is a single call over the joined texts, yet is counted as one item per label to match
    // the other side.
    std::string out(data.expanded.size(), '\0');
    for (auto _ : state)
    {
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.deflated.data()));
        z.avail_in = static_cast<uInt>(data.deflated.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
        benchmark::DoNotOptimize(out);
    }
    if (out != data.expanded)
        state.SkipWithError("inflated wrong");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.ids.size()));
}
} // namespace

BENCHMARK(BM_EightBit_Ours)
    ->Arg(gcBenchLabels)
    ->Arg(10 * gcBenchLabels)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightBit_Iconv)
    ->Arg(gcBenchLabels)
    ->Arg(10 * gcBenchLabels)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuffmanTokens_Ours)
    ->Arg(gcBenchLabels)
    ->Arg(10 * gcBenchLabels)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuffmanTokens_Zlib)
    ->Arg(gcBenchLabels)
    ->Arg(10 * gcBenchLabels)
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MdbLabels)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    // The ratios are printed from the times the reporter gathers, so the benchmarks must run
    // first. The names given are those of the functions without "BM_".
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over glibc's iconv alone (8-bit labels to system text):\n");
    reporter.PrintTimeRatios("EightBit_Ours", "EightBit_Iconv");
    std::printf("\nTime over zlib's inflate (Z_HUFFMAN_ONLY) of the same texts:\n");
    reporter.PrintTimeRatios("HuffmanTokens_Ours", "HuffmanTokens_Zlib");
    benchmark::Shutdown();
    return 0;
}
