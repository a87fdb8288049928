/*
 * Checks the MD2 builder by writing small search indexes in memory, building FAMILY.MD2 from them
 * and comparing the result with fixed values. A test fills a Spec_t, md2test::IndexFile turns it
 * into index bytes, Md2Run_t opens those and runs the builder, and Md2File_t takes the output
 * apart. Numbers such as 39, 75 or 188 passed to Md2File_t are byte places of table descriptors in
 * the MD2 header, not table numbers. Runs share no output, since each Md2Run_t has its own scratch
 * folder. The last tests cover cancelled and failed builds, and what they leave on disk.
 */
#include "MIC/MDR/md2_Builder.h"

#include "md2_TestIndex.h"

#include "TST/tst_ScratchFolder.h"
#include "mapwriter/mdbw_Srt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using md2test::Lloc_t;
using md2test::Spec_t;
using mdbw::Bytes_t;
using Md2Entries_t = std::vector<std::pair<std::string, std::uint32_t>>;
using Md2Words_t = std::vector<std::uint32_t>;
// Stands for "no index" in the u32 tables. Zero cannot do that there, because indexes are 0-based
// and 0 names the first record or entry.
constexpr std::uint32_t kMd2No = md2::gcMd2None;

// A fixed time, so that the date bytes can be compared and two builds match. std::tm counts years
// from 1900 and months from 0, so tm_mon 11 is expected as 12 in the file.
bool Md2TestClock(std::tm* now)
{
    *now = {};
    now->tm_year = 2026 - 1900;
    now->tm_mon = 11;
    now->tm_mday = 18;
    now->tm_hour = 13;
    now->tm_min = 4;
    now->tm_sec = 5;
    return true;
}

// Reports that no local time is to be had; the builder must then fail rather than write a file
// with a made-up date.
bool Md2NoClock(std::tm*)
{
    return false;
}

// Writes value as width little-endian bytes at a place of an index file (to damage it).
void Md2Patch(Bytes_t& file, std::size_t at, std::uint32_t value, unsigned width)
{
    // Lowest byte first: 0xFFFFF0 with width 3 writes F0 FF FF. The bounds-checked at() makes a
    // wrong place throw instead of writing past the buffer.
    for (unsigned i = 0; i < width; ++i)
        file.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// The offset of the table whose descriptor lies at `at` of the index header.
std::uint32_t Md2TableAt(const Bytes_t& file, std::size_t at)
{
    // The first three bytes can be shifted as int, but the fourth is widened to unsigned first: a
    // byte of 0x80 or more shifted by 24 would not fit a 32-bit int.
    return file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 |
           std::uint32_t{file.at(at + 3)} << 24;
}

// One builder run with its own output folder. Set progress, context and clock before calling
// Build, which reads them when it hands them to the builder.
struct Md2Run_t
{
    tst::ScratchFolder_t folder;
    md2::Progress_t progress = nullptr;
    void* context = nullptr;
    md2::LocalTime_t clock = Md2TestClock;

    // Builds FAMILY.MD2 from the index file (and its sort file) and reads it back.
    md2test::Md2File_t Build(const Bytes_t& index, const Bytes_t& srt = {})
    {
        // The sort file is added, and named to Open, only when bytes were given. Without it street
        // names are compared byte by byte, so "Main" and "MAIN" are different bodies.
        std::map<std::string, Bytes_t> files{{"FAMILY.MDR", index}};
        if (!srt.empty())
            files["SORT.SRT"] = srt;
        mdbw::MdrOpened_t mdr(files);
        // A plain runtime_error is not caught by the tests' handlers for mdr::Exception_t, so an
        // index that does not even open fails the test instead of passing for a builder error.
        if (mdr.Open("FAMILY", srt.empty() ? nullptr : "SORT") != 0)
            throw std::runtime_error("the index does not open");
        md2::builder_t builder(*mdr.Wa());
        builder.set_clock(clock);
        // A failed build throws here, so the file is read back only after build has returned.
        builder.build(folder.W("FAMILY.MD2"), progress, context);
        const std::string bytes = folder.Read("FAMILY.MD2");
        return {Bytes_t(bytes.begin(), bytes.end())};
    }
    md2test::Md2File_t Build(const Spec_t& spec) { return Build(md2test::IndexFile(spec)); }
};

// Gives records whose marker has its default, set. Tests that need a clear marker list their
// records themselves.
std::vector<Lloc_t> Md2Names(const std::vector<std::string>& names)
{
    std::vector<Lloc_t> llocs;
    for (const std::string& name : names)
        llocs.push_back({name});
    return llocs;
}
} // namespace

TEST(Md2Builder, WritesTheHeaderAndTheMapIds)
{
    Spec_t spec;
    spec.map_ids = {0x01020304, 0xA0B0C0D0};
    spec.cities = {{"Alpha"}};
    Md2Run_t run;
    const md2test::Md2File_t md2 = run.Build(spec);
    // The header length, which is also where the first table starts: the map id descriptor below
    // has offset 236.
    EXPECT_EQ(md2.U16(0), 236u);
    EXPECT_EQ(md2.U16(2), 0u);
    EXPECT_EQ(md2.U16(4), 2026u);
    // Month, day, hour, minute and second, one byte each, from Md2TestClock; the month is 1-based
    // here.
    EXPECT_EQ(Bytes_t(md2.bytes.begin() + 6, md2.bytes.begin() + 11), (Bytes_t{12, 18, 13, 4, 5}));
    EXPECT_EQ(md2.Descriptor(11), (Md2Words_t{236, 8, 4, 0}));
    EXPECT_EQ(md2.Words(11), (Md2Words_t{0x01020304, 0xA0B0C0D0}));
    EXPECT_EQ(Bytes_t(md2.bytes.begin() + 27, md2.bytes.begin() + 39), Bytes_t(12, 0));
    // The length 13 is given because the field includes the closing zero byte, which a string made
    // from the bare literal would drop.
    EXPECT_EQ(std::string(md2.bytes.begin() + 91, md2.bytes.begin() + 104),
              std::string("000-00000-00\0", 13));
    EXPECT_EQ(md2.U16(104), 2u);
    // Tables back to back: map ids, empty bit tables, the city table, the city name
    // accelerator, empty feature names.
    EXPECT_EQ(md2.Descriptor(39, true), (Md2Words_t{244, 0, 0}));
    // One city takes 8 bytes, two u32 words: its first street record and its first entry in the
    // street accelerator at 108. The table ends at 244 + 8 = 252, where the 7-byte name
    // accelerator starts, and that ends at 259, the file size.
    EXPECT_EQ(md2.Descriptor(75), (Md2Words_t{244, 8, 8, 3}));
    EXPECT_EQ(md2.Words(75), (Md2Words_t{kMd2No, kMd2No}));
    EXPECT_EQ(md2.Descriptor(188), (Md2Words_t{252, 7, 7, 3}));
    EXPECT_EQ(md2.Accel(188), (Md2Entries_t{{"Alp", 0}}));
    EXPECT_EQ(md2.Descriptor(204), (Md2Words_t{259, 0, 0, 0}));
    EXPECT_EQ(md2.Descriptor(220), (Md2Words_t{0, 0, 0, 0}));
    EXPECT_EQ(md2.bytes.size(), 259u);
    // The injected clock makes builds identical.
    Md2Run_t again;
    EXPECT_EQ(again.Build(spec).bytes, md2.bytes);
}

TEST(Md2Builder, WithoutALabelSectionWritesTheFirstSixTablesOnly)
{
    Spec_t spec;
    spec.label_section = false;
    Md2Run_t run;
    const md2test::Md2File_t md2 = run.Build(spec);
    EXPECT_EQ(md2.Descriptor(11), (Md2Words_t{236, 4, 4, 1}));
    // Byte 23 is the low byte of the flags at 11 + 12, the same 1 that Descriptor(11) shows.
    EXPECT_EQ(md2.bytes.at(23), 1u);
    // No cities: the city table is still described.
    EXPECT_EQ(md2.Descriptor(75), (Md2Words_t{240, 0, 8, 3}));
    for (const std::size_t at : {39u, 51u, 63u})
        EXPECT_EQ(md2.Descriptor(at, true), (Md2Words_t{240, 0, 0})) << at;
    // From 124 to the end of the header nothing is filled in, so the descriptors at 124, 140, 156,
    // 172, 188, 204 and 220 are all zero.
    EXPECT_EQ(Bytes_t(md2.bytes.begin() + 124, md2.bytes.begin() + 236), Bytes_t(112, 0));
    EXPECT_EQ(md2.bytes.size(), 240u);
}

TEST(Md2Builder, WalksTheCitiesOfThePlainForm)
{
    Spec_t spec;
    // B and C share records 1-3, E, F and H records 4-6; D and G have none, and H follows G.
    spec.cities = {{"A", 0}, {"B", 1}, {"C", 1}, {"D", 0}, {"E", 4}, {"F", 4}, {"G", 0}, {"H", 4}};
    spec.city_markers = true;
    // A clear marker continues the body whatever the name; a city's first record is not
    // forced to begin one.
    spec.city_llocs = {{"MAIN"}, {"MAIN"}, {"OAK", false}, {"MAIN"}, {"ELM"}, {"ELM"}};
    Md2Run_t run;
    const md2test::Md2File_t md2 = run.Build(spec);
    // Six records padded to one byte. Record 4, MAIN, stays 0 although OAK stands before it: OAK's
    // clear marker left it in the MAIN body. Record 5, ELM, begins the second body.
    EXPECT_EQ(md2.Bits(39), "10001000");
    // B and C stand side by side with the same first record, so both get 0-based index 0, and E
    // and F both get 3. H names record 4 too but gets no index, as G lies between.
    EXPECT_EQ(md2.Words(75), (Md2Words_t{kMd2No, kMd2No, 0, kMd2No, 0, kMd2No, kMd2No, kMd2No, 3,
                                         kMd2No, 3, kMd2No, kMd2No, kMd2No, kMd2No, kMd2No}));
    EXPECT_EQ(md2.Descriptor(108), (Md2Words_t{0, 0, 0, 0})); // no big city
    EXPECT_EQ(md2.Accel(188), (Md2Entries_t{{std::string("A\0\0", 3), 0},
                                            {std::string("B\0\0", 3), 1},
                                            {std::string("C\0\0", 3), 2},
                                            {std::string("D\0\0", 3), 3},
                                            {std::string("E\0\0", 3), 4},
                                            {std::string("F\0\0", 3), 5},
                                            {std::string("G\0\0", 3), 6},
                                            {std::string("H\0\0", 3), 7}}));
}

TEST(Md2Builder, GivesBigCitiesAStreetAccelerator)
{
    Spec_t spec;
    // 2500 records, then 2499, then 2500 shared by two cities.
    spec.cities = {{"ONE", 1}, {"TWO", 2501}, {"THREE", 5000}, {"THREE", 5000}};
    // 2500 + 2499 + 2500 records, so the cities fall just on and just below the size that earns an
    // accelerator. TWO, with 2499, must add no "Z" entry.
    std::vector<std::string> names(7499, "Z");
    std::fill(names.begin(), names.begin() + 1000, "A");
    names[1000] = "ABCD";
    std::fill(names.begin() + 1001, names.begin() + 1002, "ABCE");
    // The point and the space are left out of the prefix, so "B. St" gives "BSt".
    std::fill(names.begin() + 1002, names.begin() + 2500, "B. St");
    std::fill(names.begin() + 4999, names.end(), "Q1");
    spec.city_llocs = Md2Names(names);
    Md2Run_t run;
    const md2test::Md2File_t md2 = run.Build(spec);
    // A one-letter prefix is padded; a new body with an unchanged prefix makes no entry;
    // indexes are 0-based records of the table.
    EXPECT_EQ(md2.Accel(108), (Md2Entries_t{{std::string("A\0\0", 3), 0},
                                            {"ABC", 1000},
                                            {"BSt", 1002},
                                            {std::string("Q1\0", 3), 4999}}));
    EXPECT_EQ(md2.Descriptor(108)[2], 7u);
    // The second word counts accelerator entries, not records: "Q1" is entry 3 though it points at
    // record 4999. Both cities named THREE share it.
    EXPECT_EQ(md2.Words(75), (Md2Words_t{0, 0, 2500, kMd2No, 4999, 3, 4999, 3}));
    const std::string bits = md2.Bits(39);
    // 7499 bits round up to 938 bytes, or 7504 bits; the last five are padding and must be 0.
    ASSERT_EQ(bits.size(), 7504u);
    EXPECT_EQ(bits.substr(0, 4), "1000");
    EXPECT_EQ(bits.substr(999, 5), "01110");
    EXPECT_EQ(bits.substr(2499, 3), "010");
    EXPECT_EQ(bits.substr(4998, 3), "010");
    EXPECT_EQ(bits.substr(7499), "00000");
}

TEST(Md2Builder, WalksStatesAndCountries)
{
    Spec_t spec;
    spec.cities = {{"X"}};
    // Spell records 2, 3 and 5 have records; 6 and 7 at the end have none. Records 4 and 6
    // begin a state: bit 1 even where the name goes on.
    spec.state_llocs =
        Md2Names({"MAIN", "MAIN", "OAK", "OAK", "PINE", "PINE", "PINE", "ELM", "ELM"});
    spec.state_starts = {0, 1, 4, 0, 6, 0, 0};
    spec.cntry_llocs = Md2Names({"ROMA", "ROMA", "PARIS", "PARIS"});
    spec.cntry_starts = {1, 2, 4};
    Md2Run_t run;
    const md2test::Md2File_t md2 = run.Build(spec);
    EXPECT_EQ(md2.Bits(51), "1011110100000000"); // 9 records: 2 bytes
    // These are indexes into the accelerator at 156, not record numbers. Spell record 3 starts at
    // street record 4, whose "OAK" entry is number 2, so its word is 2 and not 3; spell record 5
    // likewise gets entry 4.
    EXPECT_EQ(md2.Words(124), (Md2Words_t{kMd2No, 0, 2, kMd2No, 4, kMd2No, kMd2No}));
    EXPECT_EQ(md2.Descriptor(124)[3], 2u);
    EXPECT_EQ(
        md2.Accel(156),
        (Md2Entries_t{{"MAI", 0}, {"OAK", 2}, {"OAK", 3}, {"PIN", 4}, {"PIN", 5}, {"ELM", 7}}));
    EXPECT_EQ(md2.Bits(63), "11110000");
    EXPECT_EQ(md2.Words(140), (Md2Words_t{0, 1, 3}));
    EXPECT_EQ(md2.Accel(172), (Md2Entries_t{{"ROM", 0}, {"ROM", 1}, {"PAR", 2}, {"PAR", 3}}));

    // With new-body markers a clear marker continues the body, except at a state's start,
    // whose name still gives the state its entry.
    Spec_t marked;
    marked.cities = {{"X"}};
    marked.state_markers = true;
    marked.state_llocs = {{"MAIN"}, {"OAK", false}, {"PINE", false}, {"ELM"}};
    marked.state_starts = {1, 3};
    Md2Run_t again;
    const md2test::Md2File_t md2b = again.Build(marked);
    // PINE has a clear marker but begins the second state, so its bit is 1. OAK, also clear, lies
    // inside the first state and stays 0.
    EXPECT_EQ(md2b.Bits(51), "10110000");
    EXPECT_EQ(md2b.Accel(156), (Md2Entries_t{{"MAI", 0}, {"PIN", 2}, {"ELM", 3}}));
    EXPECT_EQ(md2b.Words(124), (Md2Words_t{0, 1}));
}

TEST(Md2Builder, ComparesStreetNamesByPrimaryWeights)
{
    // Letters weigh alike in both cases at the primary level; an accented E weighs as e.
    mdbw::SrtTable_t table;
    for (char c = 'a'; c <= 'z'; ++c)
    {
        const auto primary = static_cast<std::uint16_t>(10 + 2 * (c - 'a'));
        table.chars[static_cast<std::uint8_t>(c)] = {{{primary, 1, 1, 0, 0}}};
        table.chars[static_cast<std::uint8_t>(c - 32)] = {{{primary, 1, 2, 0, 0}}};
    }
    // 18 is the primary weight the loop gives to e, 10 + 2 * 4. Only the second weight differs
    // from that of E, so "\xC9lm" and "Elm" are one body.
    table.chars[0xC9] = {{{18, 2, 2, 0, 0}}};
    Spec_t spec;
    spec.state_llocs = Md2Names({"Main", "MAIN", "\xC9lm", "Elm"});
    spec.state_starts = {1};
    Md2Run_t run;
    const md2test::Md2File_t md2 = run.Build(md2test::IndexFile(spec), mdbw::SrtFile({table}));
    EXPECT_EQ(md2.Bits(51), "10100000");
    // Prefixes are taken from base characters.
    EXPECT_EQ(md2.Accel(156), (Md2Entries_t{{"MAI", 0}, {"ELM", 2}}));
    // Without a sort table the bytes differ.
    Md2Run_t bytes;
    EXPECT_EQ(bytes.Build(spec).Bits(51), "11110000");
}

TEST(Md2Builder, WalksTheBlocksOfTheBlockForm)
{
    Spec_t spec;
    spec.block_form = true;
    spec.state_llocs = Md2Names({"ASH", "ASH", "BAY", "CAT", "CAT", "DOG"});
    spec.state_starts = {1};
    // Y lies inside X's block; Z starts an empty block.
    spec.cities = {{"X", 0, true, {0, 2, 3}, 1},
                   {"Y", 0, false, {}, 1},
                   {"Z", 0, true, {}, 1},
                   {"W", 0, true, {3, 5}, 1}};
    Md2Run_t run;
    const md2test::Md2File_t md2 = run.Build(spec);
    // The bits follow the block entries, not the state records. X's entries 0, 2 and 3 are ASH,
    // BAY and CAT, three new bodies; W's 3 and 5 are CAT, which goes on from X's last, and DOG.
    EXPECT_EQ(md2.Bits(39), "11101000");
    // W starts at 3 because X's block has three entries before it. Y, inside X's block, takes X's
    // start, and Z's empty block has none.
    EXPECT_EQ(md2.Words(75), (Md2Words_t{0, kMd2No, 0, kMd2No, kMd2No, kMd2No, 3, kMd2No}));
    // Inside a block, a city makes no name entry.
    EXPECT_EQ(md2.Accel(188), (Md2Entries_t{{std::string("X\0\0", 3), 0},
                                            {std::string("Z\0\0", 3), 2},
                                            {std::string("W\0\0", 3), 3}}));
    EXPECT_EQ(md2.Bits(51), "10110100");
}

TEST(Md2Builder, IndexesFeatureNamesOncePerLabelRun)
{
    Spec_t spec;
    spec.feature_labels = {"Joe's Diner", " - ", "Pizza (Main)"};
    spec.features = {0, 0, 1, 2, 2, 0};
    Md2Run_t run;
    const md2test::Md2File_t md2 = run.Build(spec);
    const Bytes_t names = md2.Table(204);
    // Only letters are left of these names, set end to end with no separator. " - " has nothing
    // left and so makes no entry.
    EXPECT_EQ(std::string(names.begin(), names.end()), "JoesDinerPizzaMainJoesDiner");
    EXPECT_EQ(md2.Descriptor(204)[2], 0u);
    EXPECT_EQ(md2.Descriptor(220)[2], 8u);
    // Pairs of name offset and 1-based feature number. Features 4 and 5 share a label, so only 4
    // is listed; feature 6 returns to the first label and gets its own copy of the name at 18.
    EXPECT_EQ(md2.Words(220), (Md2Words_t{0, 1, 9, 4, 18, 6}));
    EXPECT_EQ(md2.Descriptor(220)[0] + 24, md2.bytes.size());
}

TEST(Md2Builder, ReportsWholePercentagesAndStopsWhenAsked)
{
    Spec_t spec;
    spec.cities = {{"C", 1}};
    spec.city_llocs = Md2Names(std::vector<std::string>(700, "MAIN"));
    spec.state_llocs = Md2Names(std::vector<std::string>(300, "OAK"));
    spec.state_starts = {1};
    // The callback captures nothing and reaches this through the context pointer. The default
    // stop_at lies above 100, so the first run is not stopped.
    struct Seen_t
    {
        std::vector<unsigned> percents;
        unsigned stop_at = 1000;
    } seen;
    Md2Run_t run;
    run.progress = [](std::uint8_t percent, void* context)
    {
        auto* s = static_cast<Seen_t*>(context);
        s->percents.push_back(percent);
        return percent < s->stop_at;
    };
    run.context = &seen;
    run.Build(spec);
    // 700 city and 300 state records make ten records to a percent, so every value from 0 to 100
    // is due exactly once. The assertion also keeps the loop below inside the vector.
    ASSERT_EQ(seen.percents.size(), 101u);
    for (unsigned i = 0; i <= 100; ++i)
        EXPECT_EQ(seen.percents[i], i);

    // Clears the percentages of the first run as well as setting the limit, so that back() below
    // speaks of the second run. The callback answers false at 50, and nothing may be reported
    // after that.
    seen = {{}, 50};
    Md2Run_t stopped;
    stopped.progress = run.progress;
    stopped.context = &seen;
    try
    {
        stopped.Build(spec);
        FAIL();
    }
    catch (const mdr::Exception_t& e)
    {
        EXPECT_STREQ(e.what(), "User Cancellation");
    }
    EXPECT_EQ(seen.percents.back(), 50u);
    EXPECT_FALSE(std::filesystem::exists(stopped.folder.Path("FAMILY.MD2")));
}

TEST(Md2Builder, FailsOnADamagedIndexAndLeavesNoFile)
{
    Spec_t spec;
    spec.cities = {{"A", 0}, {"B", 1}, {"C", 2}};
    spec.city_llocs = Md2Names({"MAIN", "OAK"});
    spec.state_llocs = Md2Names({"ELM", "ELM", "FIR"});
    spec.state_starts = {1, 3};
    spec.feature_labels = {"Inn"};
    spec.features = {0, 0};
    struct Case_t
    {
        const char* what;
        std::function<void(Bytes_t&)> damage;
    };
    // The patches rely on the record layouts IndexFile writes. A city record is 9 bytes here with
    // its name offset at 5, a street location 7 bytes with its name offset at 4, a feature has its
    // name offset at 7. 0xFFFFF0 points far past the string table. The map case changes the record
    // size, 8 bytes into the descriptor, from 4 to 2.
    const Bytes_t good = md2test::IndexFile(spec);
    // Table places in the index header: maps 29, cities 85, features 167, city and state
    // street locations 286 and 300, state spell records 398.
    for (const Case_t& c :
         std::vector<Case_t>{
             {"Error reading map record", [](Bytes_t& f) { Md2Patch(f, 29 + 8, 2, 2); }},
             {"Error fetching first city record",
              [](Bytes_t& f) { Md2Patch(f, Md2TableAt(f, 85) + 5, 0xFFFFF0, 3); }},
             {"Error indexing city lloc table",
              [](Bytes_t& f) { Md2Patch(f, Md2TableAt(f, 85) + 2 * 9 + 5, 0xFFFFF0, 3); }},
             {"Error indexing city lloc table",
              [](Bytes_t& f) { Md2Patch(f, Md2TableAt(f, 286) + 7 + 4, 0xFFFFF0, 3); }},
             {"Error indexing state lloc table",
              [](Bytes_t& f) { Md2Patch(f, Md2TableAt(f, 300) + 4, 0xFFFFF0, 3); }},
             // The second state cannot start before the first.
             {"Error indexing state lloc table",
              [](Bytes_t& f) { Md2Patch(f, Md2TableAt(f, 398) + 2 + 1, 1, 1); }},
             {"Error reading feature name",
              [](Bytes_t& f) { Md2Patch(f, Md2TableAt(f, 167) + 7, 0xFFFFF0, 3); }}})
    {
        // A fresh copy for each case, so that one patch at a time is in effect and the message can
        // be tied to it.
        Bytes_t damaged = good;
        c.damage(damaged);
        Md2Run_t run;
        try
        {
            run.Build(damaged);
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.what;
        }
        catch (const mdr::Exception_t& e)
        {
            EXPECT_STREQ(e.what(), c.what);
        }
        EXPECT_FALSE(std::filesystem::exists(run.folder.Path("FAMILY.MD2"))) << c.what;
    }
    Md2Run_t run;
    // The same index without a patch must build, which shows that the errors above come from the
    // damage.
    EXPECT_NO_THROW(run.Build(good));
}

TEST(Md2Builder, KeepsAnOldFileWhenItCannotFinish)
{
    Spec_t spec;
    spec.cities = {{"A", 1}};
    spec.city_llocs = Md2Names({"MAIN"});
    // A false answer at 0 writes nothing.
    Md2Run_t cancelled;
    // The old content must survive, so the builder has to ask at 0 percent before it touches the
    // target file.
    cancelled.folder.Write("FAMILY.MD2", "old");
    cancelled.progress = [](std::uint8_t, void*) { return false; };
    EXPECT_THROW(cancelled.Build(spec), mdr::Exception_t);
    EXPECT_EQ(cancelled.folder.Read("FAMILY.MD2"), "old");
    // No local time, no folder to write in.
    Md2Run_t timeless;
    timeless.clock = Md2NoClock;
    EXPECT_THROW(timeless.Build(spec), mdr::Assert_t);
    EXPECT_FALSE(std::filesystem::exists(timeless.folder.Path("FAMILY.MD2")));
    mdbw::MdrOpened_t mdr(std::map<std::string, Bytes_t>{{"FAMILY.MDR", md2test::IndexFile(spec)}});
    ASSERT_EQ(mdr.Open(), 0);
    md2::builder_t builder(*mdr.Wa());
    // One street record makes one step of progress; the city itself adds none.
    EXPECT_EQ(builder.progress_total(), 1u);
    // The folder "missing" is not created beforehand, so the output cannot be opened and the build
    // must throw.
    EXPECT_THROW(builder.build(timeless.folder.W("missing/FAMILY.MD2"), nullptr, nullptr),
                 mdr::Assert_t);
}
