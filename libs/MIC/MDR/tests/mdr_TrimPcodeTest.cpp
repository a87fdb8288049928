/*
 * Packs a block table and the finder table that points into it, and checks the result.
 * PcodeFixture_t::Pack writes both to a scratch file, wraps the bytes in a new index and reads the
 * finders back through the engine; the refusal cases call the packing steps themselves to see
 * which one throws. Blocks must be packed first, because the finders' block indexes are renumbered
 * by what that step kept. Map, spell and block fields shrink to the bits their new ranges need.
 */
#include "MIC/MDR/mdr_Trimmer.h"

#include "mdr_JapanSource.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
using mdbw::Bytes_t;
using mdrtest::JapanSource_t;

// Runs the two packing steps on their own and sets up the state they read: the map renumbering and
// the spell list.
class PcodeProbe_t : public mdr::Trimmer_t
{
public:
    using mdr::Trimmer_t::Trimmer_t;
    void Prepare(const std::vector<unsigned>& maps, int fd,
                 const std::vector<std::uint32_t>& spells)
    {
        InitHeaders();
        pack_map_id_tbl(maps, mdr::gcMdrHdrSize, true);
        mOutFd = fd;
        // An entry's place in this list, counted from 1, is the new spell reference: with 2, 5, 7
        // and 11 in the list, spell 7 becomes 3.
        for (const std::uint32_t s : spells)
            mV2ScSpellList.push_back({s});
    }
    void BlockRecBits(std::uint16_t bits) { mSrcWa.pcode_fndr_blk_tbl.rec_size = bits; }
};

// A finder as the engine reads it: map, value, spell reference, key byte, extra bit.
using PcodeRead_t = std::array<std::uint32_t, 5>;

struct PcodeFixture_t
{
    explicit PcodeFixture_t(const JapanSource_t& s)
        : opened({{"FAMILY.MDR", mdrtest::JapanSource(s)}})
    {
        EXPECT_EQ(opened.Open(), 0);
        fd = ::open(folder.Path("out.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    }
    ~PcodeFixture_t() { ::close(fd); }

    // Packs both tables at 0 and 2000 and reads the finders back through the engine from an
    // index holding the output (kept maps, spell list entries) as the version-2 packing would
    // describe it.
    std::vector<PcodeRead_t> Pack(const std::vector<unsigned>& maps,
                                  const std::vector<std::uint32_t>& spells)
    {
        PcodeProbe_t t(*opened.Wa());
        t.Prepare(maps, fd, spells);
        block_bits = t.pack_pcode_fndr_blk_tbl(0);
        finder_bits = t.pack_pcode_fndr_tbl(2000);
        const mdr::pckd_mdr_hdr_type& h = t.NewHeader();
        block_rec = h.U16(534);
        finder_rec = h.U16(520);
        finder_flags = h.U32(522);
        std::string out(3000, '\0');
        out.resize(static_cast<std::size_t>(::pread(fd, out.data(), out.size(), 0)));
        output.assign(out.begin(), out.end());
        // The file ends after the last finder, so zeros fill the rest and the slices taken below
        // stay in range.
        output.resize(3000);

        mdbw::MdrWriter_t w;
        std::vector<mdbw::MdrMapRnums_t> kept(maps.size());
        for (std::size_t m = 0; m < maps.size(); ++m)
            kept[m].id = maps[m];
        w.PutMapIds(kept, {});
        w.PutTable(398, Bytes_t(4 * spells.size(), 0), 4);
        // The packing step returns bits, so a partly used last byte counts as a whole one: 50 bits
        // take 7 bytes.
        w.PutBitTable(526, Bytes_t(output.begin(), output.begin() + (block_bits + 7) / 8),
                      block_bits, static_cast<std::uint16_t>(block_rec), h.U32(536));
        w.PutBitTable(512,
                      Bytes_t(output.begin() + 2000, output.begin() + 2000 + (finder_bits + 7) / 8),
                      finder_bits, static_cast<std::uint16_t>(finder_rec), finder_flags);
        mdbw::MdrOpened_t trimmed({{"FAMILY.MDR", w.Bytes()}});
        EXPECT_EQ(trimmed.Open(), 0);
        std::vector<PcodeRead_t> read;
        for (std::uint32_t n = 1; n <= trimmed.Wa()->pcode_fndr_tbl.count; ++n)
        {
            MDB_mdr_upcode_fndr_type f{};
            EXPECT_EQ(MDB_mdr_get_pcode_fndr(trimmed.Wa(), &f, n), 0) << n;
            read.push_back({f.map_rnum, f.fndr_ndx, f.region, f.key_byte, f.extra_bit});
        }
        return read;
    }

    mdbw::MdrOpened_t opened;
    tst::ScratchFolder_t folder;
    int fd = -1;
    std::uint32_t block_bits = 0, finder_bits = 0, block_rec = 0, finder_rec = 0, finder_flags = 0;
    Bytes_t output;
};

// 300 maps; blocks of maps 7, 150, 9, 299 and 150 (values 1-5, state spells 2, 5, 7, 11, 5);
// two finders per block.
JapanSource_t PcodeThreeHundredMaps()
{
    JapanSource_t s;
    s.maps = 300;
    s.state_spells = 12;
    s.blk_flags = 3;
    s.blk_rest = 5;
    s.fndr_flags = 2;
    s.blocks = {{7, 1, 2}, {150, 2, 5}, {9, 3, 7}, {299, 4, 11}, {150, 5, 5}};
    // Each finder holds its block's index counted from 0, a key byte, an extra bit and the map
    // whose list it is in.
    for (std::uint32_t b = 0; b < 5; ++b)
        for (std::uint32_t k = 0; k < 2; ++k)
            s.finders.push_back({b, 0x40 + 2 * b + k, k, s.blocks[b][0]});
    return s;
}

TEST(MdrTrimPcode, KeptBlocksAndFindersReadBackThroughTheEngine)
{
    PcodeFixture_t f(PcodeThreeHundredMaps());
    // Kept maps 7, 9, 150, 200, 299: new numbers 1, 2, 3, 4, 5 (3 bits instead of 9).
    const std::vector<PcodeRead_t> read = f.Pack({107, 109, 250, 300, 399}, {2, 5, 7, 11});
    // Map 3 bits, value 4, spell 3: four spells are kept of twelve, which took 4 bits. The 5
    // further bits of a source block are not written.
    EXPECT_EQ(f.block_rec, 3u + 4 + 3);
    EXPECT_EQ(f.block_bits, 5u * 10);
    // Five kept blocks need a 3-bit index; the key byte and the extra bit keep their widths.
    EXPECT_EQ(f.finder_rec, 3u + 8 + 1);
    EXPECT_EQ(f.finder_flags, 2u);
    // Map 200 has no block but still takes number 4, so map 299 becomes 5. Spell 5 is second in
    // the list and serves both blocks of map 150.
    EXPECT_EQ(read, (std::vector<PcodeRead_t>{{1, 1, 1, 0x40, 0},
                                              {1, 1, 1, 0x41, 1},
                                              {3, 2, 2, 0x42, 0},
                                              {3, 2, 2, 0x43, 1},
                                              {2, 3, 3, 0x44, 0},
                                              {2, 3, 3, 0x45, 1},
                                              {5, 4, 4, 0x46, 0},
                                              {5, 4, 4, 0x47, 1},
                                              {3, 5, 2, 0x48, 0},
                                              {3, 5, 2, 0x49, 1}}));
}

TEST(MdrTrimPcode, OneKeptBlockGivesAOneBitIndex)
{
    PcodeFixture_t f(PcodeThreeHundredMaps());
    const std::vector<PcodeRead_t> read = f.Pack({109}, {7});
    EXPECT_EQ(f.finder_rec, 1u + 8 + 1);
    // The fifth and sixth finders survive. Their block's value 3 is untouched, while map 9 and
    // spell 7 both become 1.
    EXPECT_EQ(read, (std::vector<PcodeRead_t>{{1, 3, 1, 0x44, 0}, {1, 3, 1, 0x45, 1}}));
}

TEST(MdrTrimPcode, ATableOf4200BitsIsWrittenIn512BytesAndTheRest)
{
    // 100 kept blocks of 2 + 32 + 8 = 42 bits; 100 dropped blocks between them.
    JapanSource_t s;
    s.maps = 3;
    s.state_spells = 200;
    // Goes with a 32-bit value field, as 3 goes with a 4-bit one in the source above.
    s.blk_flags = 31;
    std::vector<std::uint32_t> spells;
    for (std::uint32_t b = 0; b < 200; ++b)
    {
        // The unsigned product wraps modulo 2 to the power 32, so the values reach into the high
        // bits of the field.
        s.blocks.push_back({b % 2 == 0 ? 1u : 2u, 0x9E3779B9u * b, 1 + b});
        if (b % 2 == 0)
            spells.push_back(1 + b);
    }
    // More spellings than blocks: the spell field takes 8 bits.
    for (std::uint32_t extra = 201; extra <= 230; ++extra)
        spells.push_back(extra);
    // Block index 198 is the hundredth even one, so the finder must end up naming the hundredth
    // kept block, with spell place 100.
    s.finders.push_back({198, 7, 0, 1});
    PcodeFixture_t f(s);
    const std::vector<PcodeRead_t> read = f.Pack({101, 103}, spells);
    EXPECT_EQ(f.block_bits, 4200u);
    // The caller's next table starts 525 bytes on; nothing was written past them.
    EXPECT_EQ(Bytes_t(f.output.begin() + 525, f.output.begin() + 2000), Bytes_t(1475, 0));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], (PcodeRead_t{1, 0x9E3779B9u * 198, 100, 7, 0}));
    // Every block read back bit by bit.
    std::uint64_t at = 0;
    const auto take = [&](std::uint32_t n)
    {
        std::uint64_t v = 0;
        for (std::uint32_t i = 0; i < n; ++i, ++at)
            v |= std::uint64_t{(f.output[at / 8] >> (at % 8)) & 1u} << i;
        return v;
    };
    for (std::uint32_t k = 0; k < 100; ++k)
    {
        // Kept block k was source block 2k with spell 2k + 1, which is entry k + 1 of the list.
        EXPECT_EQ(take(2), 1u) << k;
        EXPECT_EQ(take(32), 0x9E3779B9u * (2 * k)) << k;
        EXPECT_EQ(take(8), k + 1) << k;
    }
}

TEST(MdrTrimPcode, UnrenumberedReferencesAndShortRecordsAreRefused)
{
    // A kept finder (map 9's list) pointing at a block of map 7, which is dropped.
    JapanSource_t stray = PcodeThreeHundredMaps();
    // Finder index 4 is the first of block 2, which is map 9's; block 0 is map 7's.
    stray.finders[4][0] = 0;
    {
        PcodeFixture_t f(stray);
        PcodeProbe_t t(*f.opened.Wa());
        t.Prepare({109}, f.fd, {7});
        // The block step succeeds, so the exception that follows comes from the finder step alone.
        EXPECT_GT(t.pack_pcode_fndr_blk_tbl(0), 0u);
        EXPECT_THROW(t.pack_pcode_fndr_tbl(100), mdr::Exception_t);
    }
    // A kept block whose spell reference the spell list lacks.
    {
        PcodeFixture_t f(PcodeThreeHundredMaps());
        PcodeProbe_t t(*f.opened.Wa());
        t.Prepare({109}, f.fd, {2, 5, 11});
        EXPECT_THROW(t.pack_pcode_fndr_blk_tbl(0), mdr::Exception_t);
    }
    // Block records shorter than their three fields (9 + 4 + 4 bits).
    {
        PcodeFixture_t f(PcodeThreeHundredMaps());
        PcodeProbe_t t(*f.opened.Wa());
        t.Prepare({109}, f.fd, {7});
        // One bit short of the 17 that the three fields need.
        t.BlockRecBits(16);
        EXPECT_THROW(t.pack_pcode_fndr_blk_tbl(0), mdr::Exception_t);
    }
    // No kept block: the finder table writes nothing.
    {
        PcodeFixture_t f(PcodeThreeHundredMaps());
        PcodeProbe_t t(*f.opened.Wa());
        // Map 2 is a valid map to keep, but the source has no block for it.
        t.Prepare({102}, f.fd, {7});
        EXPECT_EQ(t.pack_pcode_fndr_blk_tbl(0), 0u);
        EXPECT_EQ(t.pack_pcode_fndr_tbl(0), 0u);
        EXPECT_EQ(::lseek(f.fd, 0, SEEK_END), 0);
    }
}
} // namespace
