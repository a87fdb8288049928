// Sort-table collation beside ICU in one program. Street and place names are compared pairwise
// at the tertiary level by mdb_chr_strncmp_lvls, in a 1252 table and in a UTF-8 table, read
// through the host's page cache or from an attached image of the sort file, beside ICU's
// root collator at tertiary strength (ucol_strcoll on UTF-16, ucol_strcollUTF8 on UTF-8), over
// n and 10n pairs. mdb_chr_strstr finds a name piece at the primary level beside ICU's usearch
// at primary strength on the same pairs.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_Srt.h"

#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>
#include <unicode/ucol.h>
#include <unicode/usearch.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Times two collation engines on one deterministic list of names. BenchCollNames makes the 1252
// text, and BenchCollUtf8 and BenchCollUtf16 recode it, so both engines see the same characters.
// BenchCollTable supplies the weights that BenchCollFixture_t writes to a sort file in memory and
// opens; BenchCollIcu supplies ICU's collator. Pair i is always names i and i + 1. Lists, fixtures
// and collators are made before the timed loops, and main prints the ratios once the runs are
// over.
constexpr std::uint32_t gcBenchPairs = 10000;

// The Unicode value of a 1252 byte (the few names' letters from 0x80 to 0x9F, else Latin-1).
std::uint32_t BenchCollUnicode(std::uint8_t byte)
{
    switch (byte)
    {
    case 0x8A:
        return 0x160;
    case 0x9A:
        return 0x161;
    case 0x8E:
        return 0x17D;
    case 0x9E:
        return 0x17E;
    default:
        return byte;
    }
}

std::string BenchCollUtf8(const std::string& text)
{
    std::string out;
    for (const unsigned char c : text)
    {
        const std::uint32_t u = BenchCollUnicode(c);
        // Two bytes reach up to 0x7FF, and the largest value here is 0x17E. The byte 0xDF gives
        // 0xC3 0x9F, and 0x8A, as 0x160, gives 0xC5 0xA0.
        if (u < 0x80)
            out += static_cast<char>(u);
        else
        {
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// One UTF-16 unit per byte is enough, since no value from BenchCollUnicode goes above 0x17E and so
// none needs a surrogate pair.
std::u16string BenchCollUtf16(const std::string& text)
{
    std::u16string out;
    for (const unsigned char c : text)
        out += static_cast<char16_t>(BenchCollUnicode(c));
    return out;
}

// Weights of a 1252 table (mode 0) or a UTF-8 table (mode 3): letters by primary, accents at
// level 1, case at level 2; "ß" and "æ" expand, space sorts first, "-" and "'" are ignorable
// at the first two levels.
mdbw::SrtTable_t BenchCollTable(bool utf8)
{
    mdbw::SrtTable_t t;
    t.code_page = utf8 ? 65001 : 1252;
    // The mode sits from bit 10 up: the 1252 table has flags 2, the UTF-8 table 0xC02.
    t.flags = 2 | (utf8 ? 3u << 10 : 0);
    // Primaries run from 20 for "a" to 70 for "z" in steps of 2, above the space (2) and the
    // digits (5 to 14).
    auto letter = [](char c) { return static_cast<std::uint16_t>(20 + 2 * (c - 'a')); };
    t.chars[' '] = {{{2, 1, 1, 0, 0}}};
    // Each of the marks has its own weight at level 2, so two names that differ only in such a
    // mark still differ at the tertiary level.
    t.chars['-'] = {{{0, 0, 3, 0, 0}}};
    t.chars['\''] = {{{0, 0, 4, 0, 0}}};
    t.chars['.'] = {{{0, 0, 5, 0, 0}}};
    for (char d = '0'; d <= '9'; ++d)
        t.chars[static_cast<std::uint8_t>(d)] = {
            {{static_cast<std::uint16_t>(5 + d - '0'), 1, 1, 0, 0}}};
    for (char c = 'a'; c <= 'z'; ++c)
    {
        t.chars[static_cast<std::uint8_t>(c)] = {{{letter(c), 1, 1, 0, 0}}};
        // The capital shares the small letter's first two weights and differs only at level 2,
        // where 1 sorts before 2.
        t.chars[static_cast<std::uint8_t>(c - 32)] = {{{letter(c), 1, 2, 0, 0}}};
    }
    // Latin-1 letters from 0xC0: base letter and accent (0 for none of these).
    const char* base = "aaaaaaxceeeeiiiidnooooo.ouuuuyts";
    // One weight for each character of base, by the same index, so the two must change together.
    // Plain letters have 1 at this level, so accented ones start at 2: 0xE9 is index 9, base "e",
    // and gets 28, 2, 1.
    const std::uint16_t accent[32] = {2, 3, 4, 5, 6, 7, 0, 8, 3, 2, 4, 6, 3, 2, 4,  6,
                                      9, 5, 3, 2, 4, 5, 6, 0, 9, 3, 2, 4, 6, 2, 10, 0};
    for (unsigned i = 0; i < 32; ++i)
    {
        // These places hold no single base letter. 0xC6, 0xE6 and 0xDF get their two-letter
        // entries after the loop.
        if (base[i] == '.' || base[i] == 'x' || base[i] == 's')
            continue;
        const std::uint16_t p = letter(base[i]);
        if (i != 0x1F) // 0xDF is ß only in lower case
            t.chars[static_cast<std::uint8_t>(0xC0 + i)] = {{{p, accent[i], 2, 0, 0}}};
        t.chars[static_cast<std::uint8_t>(0xE0 + i)] = {{{p, accent[i], 1, 0, 0}}};
    }
    t.chars[0xC6] = {{{letter('a'), 1, 2, 0, 0}, {letter('e'), 1, 2, 0, 0}}};
    t.chars[0xE6] = {{{letter('a'), 1, 1, 0, 0}, {letter('e'), 1, 1, 0, 0}}};
    // The weights are those of "ss" at all three levels, so "ß" and "ss" do not differ by weight.
    t.chars[0xDF] = {{{letter('s'), 1, 1, 0, 0}, {letter('s'), 1, 1, 0, 0}}};
    const std::pair<std::uint32_t, char> caron[] = {
        {0x160, 'S'}, {0x161, 's'}, {0x17D, 'Z'}, {0x17E, 'z'}};
    for (const auto& [u, c] : caron)
    {
        // Setting bit 0x20 turns "S" into "s" for the primary, while the case weight still comes
        // from c itself. Accent 11 is above all those of the Latin-1 letters: 0x160 gets 56, 11,
        // 2.
        const mdbw::SrtEntry_t e = {{{letter(static_cast<char>(c | 0x20)), 11,
                                      static_cast<std::uint16_t>(c < 'a' ? 2 : 1), 0, 0}}};
        if (utf8)
            t.ext[u] = e;
        else
            t.chars[static_cast<std::uint8_t>(u == 0x160   ? 0x8A
                                              : u == 0x161 ? 0x9A
                                              : u == 0x17D ? 0x8E
                                                           : 0x9E)] = e;
    }
    return t;
}

// Street and place names in 1252, neighbours often sharing their first words.
std::vector<std::string> BenchCollNames(std::uint32_t n)
{
    // The octal escape ends after three digits. Written as \xDF, it would take the "e" that
    // follows as one more hex digit.
    const char* kinds[] = {"Rue ", "Avenue ", "Chemin de ", "", "", "Via ", "Calle ", "Stra\337e "};
    const char* words[] = {"\xC9mile Zola",    "Hauptstra\337e",   "M\xFChlenweg",
                           "Saint-\xC9tienne", "l'\xC9glise",      "Gro\337er Markt",
                           "\x8Akoda",         "\236elezni\xE8ka", "Jos\xE9 Mart\xED",
                           "Ch\xE2teau",       "Fran\xE7ois",      "K\xF6nigsallee",
                           "\xC6gir",          "Bahnhofstra\337e", "Place Vend\xF4me",
                           "Da Vinci",         "Ny\xE9rgesujfalu", "Gare",
                           "Lindenweg",        "\xC5lesund"};
    // A fixed seed and plain remainders, not a library distribution, give the same names in every
    // run and for every benchmark.
    std::mt19937 random(11);
    std::vector<std::string> names;
    // One name more than n, because the last pair reads names[n].
    for (std::uint32_t i = 0; i < n + 1; ++i)
    {
        // The remainders 8 and 20 are the lengths of kinds and words and must follow any change to
        // those arrays.
        std::string name = kinds[random() % 8];
        name += words[random() % 20];
        if (random() % 2)
            name += std::string(" ") + words[random() % 20];
        if (random() % 3 == 0)
            name += " " + std::to_string(random() % 200);
        names.push_back(name);
    }
    return names;
}

// Owns both the bytes of the sort file and the work area opened on them. With an image, srt points
// into file, so file must not be resized or replaced while srt is in use.
struct BenchCollFixture_t
{
    BenchCollFixture_t(bool utf8, bool image) : file(mdbw::SrtFile({BenchCollTable(utf8)})), srt{}
    {
        srt.srt_file =
            mdbw::OpenMemoryFile(file.data(), static_cast<std::uint32_t>(file.size()), 4096);
        if (MDB_open_srt_work_area(&srt, 1, 0) != 0)
            throw std::runtime_error("sort table");
        // Attached only after the open, so both variants open the work area through the file
        // handle and differ only in how the comparisons read.
        if (image)
        {
            srt.image = file.data();
            srt.image_size = static_cast<std::uint32_t>(file.size());
        }
    }
    // Members are destroyed after this body, so the bytes still exist while the handle is closed.
    ~BenchCollFixture_t() { mdb_fclose(&srt.srt_file); }
    mdbw::Bytes_t file;
    MDB_srt_wa_tag_type srt;
};

void BenchCollOurs(benchmark::State& state, bool utf8, bool image)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    std::vector<std::string> names = BenchCollNames(n);
    if (utf8)
        for (std::string& name : names)
            name = BenchCollUtf8(name);
    BenchCollFixture_t fixture(utf8, image);
    for (auto _ : state)
    {
        // The sum uses every result and goes to DoNotOptimize, so the compiler cannot drop the
        // comparisons. One iteration is a pass over all n pairs.
        int sum = 0;
        for (std::uint32_t i = 0; i < n; ++i)
            sum += mdb_chr_strncmp_lvls(&fixture.srt, names[i].c_str(), names[i + 1].c_str(),
                                        0xFFFFFFFF, 2);
        benchmark::DoNotOptimize(sum);
    }
}

std::unique_ptr<UCollator, void (*)(UCollator*)> BenchCollIcu(UColAttributeValue strength)
{
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UCollator, void (*)(UCollator*)> collator(ucol_open("", &error), ucol_close);
    // U_FAILURE is true only for errors, so an ICU warning, such as one about a fallback locale,
    // does not stop the run.
    if (U_FAILURE(error))
        throw std::runtime_error("ICU collator");
    ucol_setStrength(collator.get(), strength);
    return collator;
}

void BenchCollIcuCompare(benchmark::State& state, bool utf8)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const std::vector<std::string> names = BenchCollNames(n);
    std::vector<std::u16string> wide;
    std::vector<std::string> narrow;
    for (const std::string& name : names)
    {
        wide.push_back(BenchCollUtf16(name));
        narrow.push_back(BenchCollUtf8(name));
    }
    const auto collator = BenchCollIcu(UCOL_TERTIARY);
    for (auto _ : state)
    {
        int sum = 0;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            if (utf8)
            {
                // ICU functions return at once when handed a failed code, so each call starts with
                // a fresh one.
                UErrorCode error = U_ZERO_ERROR;
                sum += ucol_strcollUTF8(collator.get(), narrow[i].c_str(), -1,
                                        narrow[i + 1].c_str(), -1, &error);
            }
            else
                sum += ucol_strcoll(collator.get(), wide[i].data(), -1, wide[i + 1].data(), -1);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// A piece of a neighbouring name: three letters from its middle, in lower case.
std::string BenchCollPiece(const std::string& name)
{
    // Half the size is always inside a name that is not empty, so substr neither throws nor
    // returns nothing. "Rue Gare" gives "gar", but "Gare" only "re", as the name ends there.
    std::string piece = name.substr(name.size() / 2, 3);
    // Only ASCII capitals are folded; bytes from 0x80 up fall outside the range whether char is
    // signed or not.
    for (char& c : piece)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return piece;
}

void BM_Strstr_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const std::vector<std::string> names = BenchCollNames(n);
    BenchCollFixture_t fixture(false, true);
    for (auto _ : state)
    {
        std::uint32_t found = 0;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            std::uint32_t position = 0, length = 0;
            // The temporary piece lives until the end of this statement, so its c_str() stays
            // valid during the call.
            found +=
                mdb_chr_strstr(&fixture.srt, names[i].c_str(), BenchCollPiece(names[i + 1]).c_str(),
                               &position, &length) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
}

void BM_Strstr_Icu(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const std::vector<std::string> names = BenchCollNames(n);
    std::vector<std::u16string> texts, pieces;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        texts.push_back(BenchCollUtf16(names[i]));
        pieces.push_back(BenchCollUtf16(BenchCollPiece(names[i + 1])));
    }
    const auto collator = BenchCollIcu(UCOL_PRIMARY);
    UErrorCode error = U_ZERO_ERROR;
    // A stand-by text and pattern, because usearch does not open on empty ones; the loop replaces
    // both before the first search.
    const char16_t start[] = u"x";
    UStringSearch* search =
        usearch_openFromCollator(start, 1, start, 1, collator.get(), nullptr, &error);
    for (auto _ : state)
    {
        std::uint32_t found = 0;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            error = U_ZERO_ERROR;
            // The search keeps pointers to the text and pattern and does not copy them, so texts
            // and pieces must stay unchanged during the loop.
            usearch_setText(search, texts[i].data(), -1, &error);
            usearch_setPattern(search, pieces[i].data(), -1, &error);
            // USEARCH_DONE is -1, so a match at position 0 counts as found.
            found += usearch_first(search, &error) != USEARCH_DONE;
        }
        benchmark::DoNotOptimize(found);
    }
    // The search borrows the collator, so it is closed here, before the unique_ptr releases the
    // collator at the end of the function.
    usearch_close(search);
}

// The endings Cache, Image, Ours and Icu in these names are what main passes to PrintTimeRatios,
// so rename them in both places.
void BM_Compare1252_Cache(benchmark::State& state)
{
    BenchCollOurs(state, false, false);
}
void BM_Compare1252_Image(benchmark::State& state)
{
    BenchCollOurs(state, false, true);
}
void BM_Compare1252_Icu(benchmark::State& state)
{
    BenchCollIcuCompare(state, false);
}
void BM_CompareUtf8_Cache(benchmark::State& state)
{
    BenchCollOurs(state, true, false);
}
void BM_CompareUtf8_Image(benchmark::State& state)
{
    BenchCollOurs(state, true, true);
}
void BM_CompareUtf8_Icu(benchmark::State& state)
{
    BenchCollIcuCompare(state, true);
}
} // namespace

BENCHMARK(BM_Compare1252_Cache)->Arg(gcBenchPairs)->Arg(10 * gcBenchPairs);
BENCHMARK(BM_Compare1252_Image)->Arg(gcBenchPairs)->Arg(10 * gcBenchPairs);
BENCHMARK(BM_Compare1252_Icu)->Arg(gcBenchPairs)->Arg(10 * gcBenchPairs);
BENCHMARK(BM_CompareUtf8_Cache)->Arg(gcBenchPairs)->Arg(10 * gcBenchPairs);
BENCHMARK(BM_CompareUtf8_Image)->Arg(gcBenchPairs)->Arg(10 * gcBenchPairs);
BENCHMARK(BM_CompareUtf8_Icu)->Arg(gcBenchPairs)->Arg(10 * gcBenchPairs);
// The searches run over a tenth of the comparisons' pairs: 1,000 and 10,000.
BENCHMARK(BM_Strstr_Ours)->Arg(gcBenchPairs / 10)->Arg(gcBenchPairs);
BENCHMARK(BM_Strstr_Icu)->Arg(gcBenchPairs / 10)->Arg(gcBenchPairs);

KELVANE_BENCH_MAIN(MdbCollation)
{
    // Initialize must come before the runs, since it takes benchmark's own flags, such as a
    // filter, out of argv.
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over ICU:\n");
    reporter.PrintTimeRatios("Cache", "Icu");
    reporter.PrintTimeRatios("Image", "Icu");
    reporter.PrintTimeRatios("Ours", "Icu");
    return 0;
}
