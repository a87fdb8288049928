/*
 * Trims small address indexes to chosen maps and checks the street, city, street-location,
 * postcode and street-index tables that come out. Most tests describe a source, let AddrFixture_t
 * open it through the engine and trim it, and read the result back with the engine's own getters,
 * so the layout flags in the new header are tested along with the records. Two tests use
 * AddrProbe_t instead to run single packing steps on a scratch file, with the kept streets or a
 * header word set by hand. Record numbers count from 1, and map n of a source has the id 100 + n.
 */
#include "MIC/MDR/mdr_Trimmer.h"

#include "mdr_AddrSource.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrLloc.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
using mdbw::Bytes_t;
using mdrtest::AddrCity_t;
using mdrtest::AddrSource_t;
using mdrtest::AddrStreet_t;

// Gives tests access to the trimmer's inner state, so that one packing step can run without a
// whole trim. Prepare comes first, then KeptStreets or PatchSource where a test needs them, then
// the pack call.
class AddrProbe_t : public mdr::Trimmer_t
{
public:
    using mdr::Trimmer_t::Trimmer_t;
    // Ready to pack: the headers read, the maps kept, output to fd.
    void Prepare(const std::vector<unsigned>& maps, int fd)
    {
        InitHeaders();
        pack_map_id_tbl(maps, gcMdrHdrSizeForProbe, true);
        // Set only after the map table is packed, so the scratch file holds just what the step
        // under test writes; the spacing test compares the whole file with nine bytes.
        mOutFd = fd;
    }
    void KeptStreets(std::uint32_t count)
    {
        // Makes kept street n the source street n, so a test can choose the count, and with it the
        // width of a street number, without any street records.
        mKeptStreetRnums.resize(count);
        for (std::uint32_t i = 0; i < count; ++i)
            mKeptStreetRnums[i] = i + 1;
    }
    std::vector<mdr::pckd_acc_tbl_t>& Accel() { return mAccelTbls; }
    const std::map<std::uint32_t, std::uint32_t>& CityRefs() const { return mKeptCityRefMap; }
    const std::vector<std::array<std::uint32_t, 3>>& StateGroups() const
    {
        return mStateCityGroups;
    }
    // A source header word changed after the engine opened the source.
    void PatchSource(std::uint32_t at, std::uint32_t value, bool word = true)
    {
        if (word)
            mSrcHdr.Set32(at, value);
        else
            mSrcHdr.Set16(at, value);
    }
    static constexpr std::uint32_t gcMdrHdrSizeForProbe = mdr::gcMdrHdrSize;
};

// The source opened through the engine (with the sort table), and a scratch folder.
struct AddrFixture_t
{
    explicit AddrFixture_t(const Bytes_t& source)
        : opened({{"FAMILY.MDR", source}, {"SORT.SRT", mdbw::SrtFile({mdrtest::AddrSortTable()})}})
    {
        // A constructor cannot use ASSERT_EQ, which returns from the function, so a failed open is
        // recorded and construction goes on.
        EXPECT_EQ(opened.Open("FAMILY", "SORT"), 0);
    }
    // Runs before the members are destroyed, so the descriptor is closed before the folder goes.
    // It is still -1 in tests that never call Scratch.
    ~AddrFixture_t()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int Scratch()
    {
        fd = ::open(folder.Path("out.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        return fd;
    }
    // Trims to the maps, keeps the trimmer's accelerators and reopens the result.
    void Trim(const std::vector<unsigned>& maps)
    {
        AddrProbe_t t(*opened.Wa());
        t.TrimMdr(folder.W("TRIM.MDR"), maps, nullptr, nullptr);
        // Copied because the probe ends with this function, while the tests look at these values
        // afterwards.
        accel = t.Accel();
        city_refs = t.CityRefs();
        state_groups = t.StateGroups();
        header = t.NewHeader();
        const std::string out = folder.Read("TRIM.MDR");
        trimmed = std::make_unique<mdbw::MdrOpened_t>(
            std::map<std::string, Bytes_t>{{"FAMILY.MDR", Bytes_t(out.begin(), out.end())}});
        ASSERT_EQ(trimmed->Open(), 0);
    }

    mdbw::MdrOpened_t opened;
    tst::ScratchFolder_t folder;
    int fd = -1;
    std::vector<mdr::pckd_acc_tbl_t> accel;
    std::map<std::uint32_t, std::uint32_t> city_refs;
    std::vector<std::array<std::uint32_t, 3>> state_groups;
    mdr::pckd_mdr_hdr_type header;
    std::unique_ptr<mdbw::MdrOpened_t> trimmed;
};

std::string AddrKey(const mdr::pckd_acc_type& e)
{
    return std::string(e.prefix.data());
}

TEST(MdrTrimAddr, StreetTableGroupsBodiesAndReadsBack)
{
    AddrSource_t s;
    s.street_flags = 0x21;
    // A name may carry a prefix ended by 0x1E and a suffix begun by 0x1C around its body. Street 4
    // is the only one on map 103, so nine of the ten are kept.
    s.streets = {
        {1, "N\x1EMain\x1CSt", 0, 11},
        {2, "S\x1EMain\x1CSt", 0, 12},
        {1, "W\x1EMain\x1CSt", 0, 13},
        {3, "N\x1EMain\x1CSt", 0, 14},
        {1, "Oak", 1, 15},
        {1, "Oak", 2, 16},
        {1, "Oak", 2, 17},
        {1, "Ren\xE9", 0, 18},
        {1, "Rene", 0, 19},
        {2, "Ren\xE9", 0, 20},
    };
    s.street_ndx = {{"Main", 1}, {"Oak", 5}, {"Rene", 8}};
    s.street_ndx_flags = 4 << 8;
    AddrFixture_t f(mdrtest::AddrSource(s));
    f.Trim({101, 102});
    MDB_mdr_work_area_type* wa = f.trimmed->Wa();

    // Three prefix variants and one suffix: P 2, S 2, n 4, B 1; the accelerator is table 1.
    const std::uint32_t flags = f.header.Flags(113);
    EXPECT_EQ((flags >> 6) & 7, 1u);
    EXPECT_EQ((flags >> 9) & 0x1F, 2u);
    EXPECT_EQ((flags >> 2) & 7, 1u);
    EXPECT_EQ(flags & 0x23, 0x22u);
    EXPECT_EQ(f.header.RecSize(113), 6u);
    ASSERT_EQ(wa->street_tbl.count, 9u);

    struct Want_t
    {
        // The getter returns these under other names: label is the low 22 bits of map_lbl and
        // new_street its bit 23, affix is name_start, first is group_flag and prefix is bit_set.
        std::uint32_t label, map, affix, first, prefix;
        bool new_street;
    };
    // Source streets 1-3, 5-7, then 9 before 8 and 10: the accent-free body ranks first and
    // the two accented records keep their order. 6 differs from 5 by its affix byte only.
    const Want_t want[] = {{11, 1, 0, 1, 0, true}, {12, 2, 0, 0, 1, true}, {13, 1, 0, 0, 2, true},
                           {15, 1, 1, 1, 0, true}, {16, 1, 2, 1, 0, true}, {17, 1, 2, 0, 0, false},
                           {19, 1, 0, 1, 0, true}, {18, 1, 0, 1, 0, true}, {20, 2, 0, 0, 0, true}};
    // Label 17 repeats the body, affix and map of 16 and so has neither mark. Label 20 repeats the
    // body of 18 on another map, which continues the group but begins a new street.
    for (std::uint32_t i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        MDB_mdr_ustreet_type st{};
        ASSERT_EQ(MDB_mdr_get_street(wa, &st, i + 1), 0);
        EXPECT_EQ(st.map_lbl & 0x3FFFFF, want[i].label);
        EXPECT_EQ((st.map_lbl >> 23) & 1, want[i].new_street ? 1u : 0u);
        EXPECT_EQ(st.map_rnum, want[i].map);
        EXPECT_EQ(st.name_start, want[i].affix);
        EXPECT_EQ(st.group_flag, want[i].first);
        EXPECT_EQ(st.bit_set, want[i].prefix);
        EXPECT_EQ(st.extra_value, 0u);
    }
    ASSERT_EQ(f.accel.size(), 1u);
    // Each index is a record number in the trimmed table: 1 begins the Main group, 4 and 5 the two
    // Oak groups, and 7 is the record that came from Rene.
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (const mdr::pckd_acc_type& e : f.accel[0].elements)
        entries.emplace_back(AddrKey(e), e.index);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::uint32_t>>{
                           {"Main", 1}, {"ak", 4}, {"k", 5}, {"Ren\xE9", 7}}));

    // A trimmer used again numbers its accelerators afresh.
    AddrProbe_t again(*f.opened.Wa());
    // Had the first run left its accelerator behind, the second would end with two and the street
    // table would name number 2.
    for (int run = 0; run < 2; ++run)
        again.TrimMdr(f.folder.W("AGAIN.MDR"), {101, 102}, nullptr, nullptr);
    EXPECT_EQ(again.Accel().size(), 1u);
    EXPECT_EQ((again.NewHeader().Flags(113) >> 2) & 7, 1u);

    // The index points at the first kept street at or after each source entry.
    ASSERT_EQ(wa->lloc_ndx_tbl.count, 3u);
    // Four prefix bytes, from the flags 4 << 8, and one byte for the street number, which is
    // enough for nine streets.
    EXPECT_EQ(wa->lloc_ndx_tbl.rec_size, 5u);
    // Oak moves from 5 to 4 because street 4 is gone. Source street 8 was sorted behind 9, so the
    // entry for Rene meets 9 first, at place 7.
    const std::pair<std::string, std::uint32_t> ndx[] = {{"Main", 1}, {"Oak", 4}, {"Rene", 7}};
    for (std::uint32_t e = 0; e < 3; ++e)
    {
        char key[16] = {};
        std::uint32_t first = 0, end = 0;
        ASSERT_EQ(mdb_mdr_get_lloc_ndx_key(wa, e + 1, key, sizeof key), 0);
        ASSERT_EQ(mdb_mdr_get_lloc_ndx_lloc_ids(wa, e + 1, &first, &end), 0);
        EXPECT_EQ(key, ndx[e].first);
        EXPECT_EQ(first, ndx[e].second);
    }
}

TEST(MdrTrimAddr, PriorBodyFlagsAreKeptInSourceOrder)
{
    AddrSource_t s;
    // One body-flags byte with one prefix bit: the source's own variants.
    s.street_flags = 0x1 | 1 << 6 | 1 << 9;
    s.streets = {{1, "Elm", 0, 1}, {1, "Elm", 0, 2}, {3, "Elm", 0, 3}, {2, "Oak", 0, 4}};
    // Read from the low end: one bit for the group start, one for the prefix, the rest for the
    // suffix. 0x6 is 110 in binary, so no start, prefix 1, suffix 1; 0x9 is 1001, so a start,
    // prefix 0, suffix 2.
    s.street_body_flags = {0x1, 0x6, 0x3, 0x9};
    AddrFixture_t f(mdrtest::AddrSource(s));
    f.Trim({101, 102});
    EXPECT_EQ(f.header.Flags(113) & 0x3FDE, 0x2u | 1u << 6 | 1u << 9 | 1u << 2);
    MDB_mdr_work_area_type* wa = f.trimmed->Wa();
    // Street 3 is on map 103 and drops out, so its flags byte 0x3 must go with it and 0x9 must
    // stay with Oak.
    ASSERT_EQ(wa->street_tbl.count, 3u);
    // label, group start and new street, prefix, suffix
    const std::uint32_t want[3][4] = {{1, 1, 0, 0}, {2, 0, 1, 1}, {4, 1, 0, 2}};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        MDB_mdr_ustreet_type st{};
        ASSERT_EQ(MDB_mdr_get_street(wa, &st, i + 1), 0);
        EXPECT_EQ(st.map_lbl & 0x3FFFFF, want[i][0]);
        EXPECT_EQ(st.map_lbl >> 23, want[i][1]);
        EXPECT_EQ(st.group_flag, want[i][1]);
        EXPECT_EQ(st.bit_set, want[i][2]);
        EXPECT_EQ(st.extra_value, want[i][3]);
    }
}

TEST(MdrTrimAddr, StreetLocationsThatReferToStreetsBecomeThoseStreets)
{
    AddrSource_t s;
    s.street_flags = 0x1 | 1 << 6 | 1 << 9;
    s.streets = {{1, "Elm", 0, 7}, {2, "Oak", 0, 8}};
    s.street_body_flags = {0x3, 0x9};
    s.cities = {{1, "Paris", 1, 1}, {2, "Rome", 1, 2}, {1, "Toul", 2, 3}};
    // Each location names a street record instead of carrying its own label. The first and third
    // both name street 1, so label 7 and its variants come out twice, once for each city.
    s.city_lloc_refs = {{1, 1}, {2, 2}, {1, 1}};
    AddrFixture_t f(mdrtest::AddrSource(s));
    f.Trim({101, 102});
    // A full record layout: new-street marks, B 1 and P 1 of the street table.
    EXPECT_EQ(f.header.Flags(286), 0x2u | 1u << 3 | 1u << 6);
    MDB_mdr_work_area_type* wa = f.trimmed->Wa();
    ASSERT_EQ(wa->city_lloc_tbl.count, 3u);
    // label, map, prefix, suffix; each record starts a city
    const std::uint32_t want[3][4] = {{7, 1, 1, 0}, {8, 2, 0, 2}, {7, 1, 1, 0}};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        MDB_mdr_ustreet_type l{};
        ASSERT_EQ(MDB_mdr_get_city_lloc(wa, &l, i + 1), 0);
        EXPECT_EQ(l.map_lbl, want[i][0] | 0x800000u);
        EXPECT_EQ(l.map_rnum, want[i][1]);
        EXPECT_EQ(l.group_flag, 1u);
        EXPECT_EQ(l.bit_set, want[i][2]);
        EXPECT_EQ(l.extra_value, want[i][3]);
    }
}

TEST(MdrTrimAddr, CityTableGroupsAndFirstStreetLocations)
{
    AddrSource_t s;
    s.maps = 4;
    s.cities = {{1, "Paris", 1, 1},   {2, "Paris", 1, 1}, {3, "Paris", 1, 1}, {1, "Rennes", 2, 3},
                {2, "R\xE9no", 2, 4}, {1, "Toul", 3, 6},  {2, "Vic", 3, 6}};
    // Street location 4 (the only one of the fifth city) belongs to the dropped map.
    s.city_llocs = {{1, "Elm", 0, 1}, {2, "Elm", 0, 2},  {1, "Elm", 0, 3},
                    {4, "Oak", 0, 4}, {1, "Pine", 0, 5}, {1, "Pine", 0, 6}};
    AddrFixture_t f(mdrtest::AddrSource(s));
    f.Trim({101, 102, 103});
    MDB_mdr_work_area_type* wa = f.trimmed->Wa();
    ASSERT_EQ(wa->city_tbl.count, 7u);
    EXPECT_EQ(f.header.Flags(85) & 0x1FC, 0x110u | 1u << 5);

    // One group for the city of three maps; the fifth city, whose streets are gone, points at
    // the next kept location; the sixth shares its first location with the seventh, which
    // takes it over.
    const std::uint32_t first[] = {1, 1, 1, 3, 4, 0, 5};
    const std::uint32_t starts[] = {1, 0, 0, 1, 1, 1, 1};
    const std::uint32_t maps[] = {1, 2, 3, 1, 2, 1, 2};
    // With location 4 gone, 5 becomes 4 and 6 becomes 5. The fifth city named 4 and gets the old
    // 5; the sixth and seventh both named 6, so the sixth reads 0 and the seventh 5.
    for (std::uint32_t i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        MDB_mdr_ucity_type c{};
        ASSERT_EQ(MDB_mdr_get_city(wa, &c, i + 1), 0);
        EXPECT_EQ(c.map_rnum, maps[i]);
        EXPECT_EQ(c.map_lbl & 0x3FFFFF, i + 1);
        EXPECT_EQ(c.map_lbl >> 23, starts[i]);
        EXPECT_EQ(c.lloc_rnum, first[i]);
        EXPECT_EQ(c.city_ndx, s.cities[i].index);
    }
    // The feature tables' references (indexes within maps) and the groups of the state tables
    // (country, state, first city; none of these cities has either).
    EXPECT_EQ(f.city_refs, (std::map<std::uint32_t, std::uint32_t>{
                               {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}}));
    EXPECT_EQ(f.state_groups, (std::vector<std::array<std::uint32_t, 3>>{
                                  {0, 0, 1}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}, {0, 0, 7}}));
    // "Re" and "R\xE9" are one key at the first level.
    ASSERT_EQ(f.accel.size(), 1u);
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (const mdr::pckd_acc_type& e : f.accel[0].elements)
        entries.emplace_back(AddrKey(e), e.index);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::uint32_t>>{
                           {"Pa", 1}, {"Re", 4}, {"To", 6}, {"Vi", 7}}));

    // The city street locations: the third and the last start a city, so they start a street
    // although their names continue the one before.
    ASSERT_EQ(wa->city_lloc_tbl.count, 5u);
    const std::uint32_t new_street[] = {1, 0, 1, 1, 1};
    const std::uint32_t labels[] = {1, 2, 3, 5, 6};
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        MDB_mdr_ustreet_type l{};
        ASSERT_EQ(MDB_mdr_get_city_lloc(wa, &l, i + 1), 0);
        EXPECT_EQ(l.map_lbl & 0x3FFFFF, labels[i]);
        EXPECT_EQ(l.map_lbl >> 23, new_street[i]);
        EXPECT_EQ(l.group_flag, new_street[i]);
    }
}

TEST(MdrTrimAddr, CityGroupWithDifferentFirstLocationsIsRefused)
{
    AddrSource_t s;
    // Both records are city 1 of their maps and so form one group, but they name locations 1 and
    // 2. A group has to share one first location, as the three Paris records of the previous test
    // do, so the trim stops.
    s.cities = {{1, "Paris", 1, 1}, {2, "Paris", 1, 2}};
    s.city_llocs = {{1, "Elm"}, {2, "Elm"}};
    AddrFixture_t f(mdrtest::AddrSource(s));
    mdr::Trimmer_t t(*f.opened.Wa());
    EXPECT_THROW(t.TrimMdr(f.folder.W("TRIM.MDR"), {101, 102}, nullptr, nullptr), mdr::Assert_t);
}

TEST(MdrTrimAddr, PostcodesAndCopiedTables)
{
    for (const bool with_copies : {false, true})
    {
        SCOPED_TRACE(with_copies);
        AddrSource_t s;
        s.pcodes = {{1, 300}, {2, 7}, {3, 0x1234}};
        s.pcode_flags = 1;
        if (with_copies)
        {
            s.delimiters = ", -";
            s.addr_formats = {1, 2, 3, 4, 5, 6, 7, 8};
            s.prefix_tokens = {0x41, 0x42, 0x43, 0x44};
            s.prefix_text = {'D', 'E', 0};
            s.japan_to_poi = {9, 8, 7};
        }
        AddrFixture_t f(mdrtest::AddrSource(s));
        // Dropping the first map renumbers the others, so source map 3 is read back as 2.
        f.Trim({102, 103});
        MDB_mdr_work_area_type* wa = f.trimmed->Wa();
        // Map number width + (flags & 3) + 1.
        EXPECT_EQ(wa->pcode_tbl.rec_size, 3u);
        ASSERT_EQ(wa->pcode_tbl.count, 2u);
        MDB_mdr_upcode_type p{};
        ASSERT_EQ(MDB_mdr_get_pcode(wa, &p, 2), 0);
        EXPECT_EQ(p.map_rnum, 2u);
        EXPECT_EQ(p.pcode_ndx, 0x1234u);

        const std::string out = f.folder.Read("TRIM.MDR");
        const auto bytes = [&](std::uint32_t at, std::uint32_t n)
        { return Bytes_t(out.begin() + at, out.begin() + at + n); };
        if (!with_copies)
        {
            // A table that the source lacks leaves its header word at zero.
            EXPECT_EQ(f.header.U32(620), 0u);
            EXPECT_EQ(f.header.U32(628), 0u);
            continue;
        }
        char delims[16] = {};
        ASSERT_EQ(MDB_mdr_get_delims(wa, delims, sizeof delims), 0);
        EXPECT_STREQ(delims, ", -");
        EXPECT_EQ(f.header.U32(628), 8u);
        EXPECT_EQ(f.header.U32(632), 4u);
        EXPECT_EQ(f.header.U32(636), 0x55u);
        EXPECT_EQ(bytes(f.header.U32(624), 8), s.addr_formats);
        EXPECT_EQ(f.header.Size(426), 4u);
        EXPECT_EQ(f.header.RecSize(426), 2u);
        EXPECT_EQ(bytes(f.header.Offset(426), 4), s.prefix_tokens);
        EXPECT_EQ(f.header.U32(440), f.header.Offset(426) + 4);
        EXPECT_EQ(bytes(f.header.U32(440), 3), s.prefix_text);
        EXPECT_EQ(f.header.U32(768), 3u);
        EXPECT_EQ(bytes(f.header.U32(764), 3), s.japan_to_poi);
    }
}

TEST(MdrTrimAddr, StreetIndexWidthsAndSpacing)
{
    struct Case_t
    {
        std::uint32_t kept, width;
    };
    AddrSource_t s;
    s.street_ndx = {{"A", 1}, {"B", 2}};
    s.street_ndx_flags = 1 << 8;
    AddrFixture_t f(mdrtest::AddrSource(s));
    for (const Case_t c : {Case_t{255, 1}, Case_t{256, 2}, Case_t{65535, 2}, Case_t{65536, 3}})
    {
        SCOPED_TRACE(c.kept);
        AddrProbe_t t(*f.opened.Wa());
        t.Prepare({101}, f.Scratch());
        t.KeptStreets(c.kept);
        // Two entries, each one prefix byte plus the street number. The number widens just where
        // the count outgrows its bytes: 255 fits one, 256 needs two, 65536 needs three.
        EXPECT_EQ(t.pack_addr_lloc_ndx(0), 2 * (1 + c.width));
        EXPECT_EQ(t.NewHeader().RecSize(127), 1 + c.width);
    }

    // Flags low byte 10: an entry once more than 9,216 kept streets have passed.
    s.street_ndx = {{"A", 1}, {"B", 9217}, {"C", 9218}, {"D", 9219}, {"E", 20000}};
    s.street_ndx_flags = 1 << 8 | 10;
    AddrFixture_t g(mdrtest::AddrSource(s));
    AddrProbe_t t(*g.opened.Wa());
    t.Prepare({101}, g.Scratch());
    t.KeptStreets(20000);
    ASSERT_EQ(t.pack_addr_lloc_ndx(0), 9u);
    // Numbers are stored low byte first: 9218 is 0x2402 and 20000 is 0x4E20. The literal is split
    // because C and E would be read as hex digits of the escape before them, and the length is
    // given because the text holds a zero byte.
    EXPECT_EQ(g.folder.Read("out.bin"), std::string("A\x01\x00"
                                                    "C\x02\x24"
                                                    "E\x20\x4E",
                                                    9));
}

TEST(MdrTrimAddr, BadSourcesAreRefused)
{
    AddrSource_t s;
    s.delimiters = ",";
    s.addr_formats = {1, 2, 3, 4};
    s.street_ndx = {{"AB", 1}, {"CD", 2}};
    // The prefix takes two bytes, so the record size of 2 that the last case patches in leaves
    // nothing for a street number.
    s.street_ndx_flags = 2 << 8;
    s.streets = {{1, "Elm"}};
    AddrFixture_t f(mdrtest::AddrSource(s));
    const std::uint32_t size = f.opened.Wa()->file_size;
    struct Case_t
    {
        const char* what;
        std::uint32_t at, value;
        bool word;
    };
    for (const Case_t c : {Case_t{"format table past the file", 628, 100000, true},
                           Case_t{"delimiter without its zero", 620, size - 2, true},
                           Case_t{"delimiter past the file", 620, size, true},
                           Case_t{"index prefix fills its record", 135, 2, false}})
    {
        SCOPED_TRACE(c.what);
        AddrProbe_t t(*f.opened.Wa());
        // Each case has a new probe, patched only after Prepare has read the headers, so that
        // reading succeeds and the step under test is the one to meet the changed word.
        t.Prepare({101}, f.Scratch());
        t.KeptStreets(2);
        t.PatchSource(c.at, c.value, c.word);
        EXPECT_THROW(
            {
                if (c.at == 628)
                    t.pack_addr_frmt_tbl(0);
                else if (c.at == 620)
                    t.pack_word_delim_str(0);
                else
                    t.pack_addr_lloc_ndx(0);
            },
            mdr::Exception_t);
    }
    // A street accelerator numbered 8 does not fit its three bits; kind 3 is no street table.
    AddrProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.Scratch());
    // Seven tables are in place already, so the call would add the eighth, and 8 needs a fourth
    // bit. This raises Assert_t, while the bad source values above raise Exception_t.
    t.Accel().resize(7);
    EXPECT_THROW(t.pack_addr_lloc_tbl(0, 2), mdr::Assert_t);
    EXPECT_THROW(t.pack_addr_lloc_tbl(0, 3), mdr::Assert_t);
}
} // namespace
