/*
 * Packs five linked tables of states, townships, ranges, sections and objects bit by bit, and
 * checks that the readers unpack the fields again. Records are numbered from 1 and are not aligned
 * to bytes, so the widths written here must agree with the record sizes and flags declared for
 * each table. A parent stores just the number of its first child; where its children end follows
 * from the next parent or, for the last one, from the size of the child table.
 */
#include "UNT/MDB/index/mdb_MdrPls.h"

#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Postcode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using mdbw::Bytes_t;

// The size is given in bits as well, because the last byte may be only partly filled: two states
// of 13 bits use 26 of 32 bits.
mdbw::MdrPlsTable_t PlsTestTable(const mdbw::MsbBits_t& bits, std::uint32_t count,
                                 std::uint16_t rec_bits, std::uint32_t flags = 0)
{
    return {bits.Bytes(), count * rec_bits, rec_bits, flags};
}

// One map; two states, three townships, two ranges, two sections and three objects; the
// container index is 3 bits wide (object flags 2). States carry labels with labelled.
std::unique_ptr<mdbw::MdrOpened_t> PlsTestIndex(bool labelled)
{
    mdbw::MsbBits_t states, townships, ranges, sections, objects;
    // A width of 0 leaves the label out altogether, so the same statements write both layouts, of
    // 13 and 37 bits.
    const unsigned label = labelled ? 24 : 0;
    states.Put(0x123456, label).Put(5, 7).Put(1, 1).Put(4, 3).Put(1, 2);
    states.Put(0x654321, label).Put(127, 7).Put(0, 1).Put(7, 3).Put(3, 2);
    // The last field of a township is its first range. The ranges and sections below likewise end
    // with the number of their first child.
    townships.Put(1, 1).Put(2, 2).Put(300, 9).Put(1, 2);
    townships.Put(0, 1).Put(0, 2).Put(1, 9).Put(1, 2);
    townships.Put(0, 1).Put(3, 2).Put(511, 9).Put(2, 2);
    ranges.Put(1, 1).Put(1, 2).Put(1, 1).Put(12, 9).Put(1, 2);
    ranges.Put(0, 1).Put(0, 2).Put(0, 1).Put(13, 9).Put(2, 2);
    sections.Put(36, 10).Put(1, 2);
    sections.Put(1023, 10).Put(2, 2);
    for (std::uint32_t o = 1; o <= 3; ++o)
        objects.Put(1, 1)
            .Put(0x10 * o, 24)
            .Put(0x20 * o, 24)
            .Put(0x30 * o, 24)
            .Put(0x40 * o, 24)
            .Put(o, 3);
    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Le32(0x1000), 4);
    // The tables go from parent to child. Each record size is the sum of the widths put above,
    // such as 1 + 2 + 9 + 2 = 14 for a township; a changed field width must be changed here too.
    w.PutPls(72, {PlsTestTable(states, 2, static_cast<std::uint16_t>(label + 13), labelled ? 1 : 0),
                  PlsTestTable(townships, 3, 14), PlsTestTable(ranges, 2, 15),
                  PlsTestTable(sections, 2, 12), PlsTestTable(objects, 3, 100, 2)});
    auto mdr = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
    EXPECT_EQ(mdr->Open(), 0);
    return mdr;
}

TEST(MdrPls, ReadsStatesWithAndWithoutLabels)
{
    for (bool labelled : {false, true})
    {
        auto mdr = PlsTestIndex(labelled);
        MDB_mdr_pls_ustate_type s;
        ASSERT_EQ(MDB_mdr_get_pls_state(mdr->Wa(), 1, &s), 0) << labelled;
        // All bits set means that the state has no label.
        EXPECT_EQ(s.label, labelled ? 0x123456u : 0xFFFFFFFFu);
        EXPECT_EQ(s.meridian, 5u);
        EXPECT_EQ(s.map, 1u); // one map: a 1-bit field
        EXPECT_EQ(s.container, 4u);
        EXPECT_EQ(s.first_township, 1u);
        // The second record starts inside a byte, at bit 13 or 37, which shows that the reader
        // steps by bits.
        ASSERT_EQ(MDB_mdr_get_pls_state(mdr->Wa(), 2, &s), 0);
        EXPECT_EQ(s.meridian, 127u);
        EXPECT_EQ(s.container, 7u);
    }
}

TEST(MdrPls, ReadsEveryLevelAndTheirChildren)
{
    auto mdr = PlsTestIndex(false);
    MDB_mdr_work_area_type* wa = mdr->Wa();
    MDB_mdr_pls_utownship_type t;
    ASSERT_EQ(MDB_mdr_get_pls_township(wa, 1, &t), 0);
    EXPECT_EQ(t.direction, 1);
    EXPECT_EQ(t.fraction, 2);
    EXPECT_EQ(t.number, 300);
    MDB_mdr_pls_urange_type r;
    ASSERT_EQ(MDB_mdr_get_pls_range(wa, 1, &r), 0);
    EXPECT_EQ(r.alternate, 1);
    EXPECT_EQ(r.number, 12u);
    MDB_mdr_pls_usection_type s;
    ASSERT_EQ(MDB_mdr_get_pls_section(wa, 2, &s), 0);
    EXPECT_EQ(s.number, 1023u);
    MDB_mdr_pls_uobj_type o;
    ASSERT_EQ(MDB_mdr_get_pls_obj(wa, 2, &o), 0);
    EXPECT_EQ(o.map, 1u);
    // The box comes back in another order than it is stored: record 2 holds 0x20, 0x40, 0x60,
    // 0x80, and the last pair is returned first. Each 24-bit value is moved up by 8 bits.
    EXPECT_EQ(o.box[0], 0x60u << 8);
    EXPECT_EQ(o.box[1], 0x80u << 8);
    EXPECT_EQ(o.box[2], 0x20u << 8);
    EXPECT_EQ(o.box[3], 0x40u << 8);
    EXPECT_EQ(o.container, 2u);

    const struct
    {
        int (*get)(MDB_mdr_work_area_type*, std::uint32_t, std::uint32_t*, std::uint32_t*);
        std::uint32_t n, first, last;
    } children[] = {
        {MDB_mdr_get_pls_state_range, 1, 1, 2},    {MDB_mdr_get_pls_state_range, 2, 3, 3},
        {MDB_mdr_get_pls_township_range, 2, 1, 1}, {MDB_mdr_get_pls_range_range, 2, 2, 2},
        {MDB_mdr_get_pls_section_range, 1, 1, 1},  {MDB_mdr_get_pls_section_range, 2, 2, 3},
    };
    // State 1 starts at township 1 and state 2 at 3, so state 1 ends at 2. Section 2 is the last,
    // so its objects run to the end of the table, 3.
    for (const auto& c : children)
    {
        std::uint32_t first = 0, last = 0;
        ASSERT_EQ(c.get(wa, c.n, &first, &last), 0) << c.n;
        EXPECT_EQ(first, c.first) << c.n;
        EXPECT_EQ(last, c.last) << c.n;
    }
}

TEST(MdrPls, RefusesRecordNumbersOutsideTheTable)
{
    auto mdr = PlsTestIndex(true);
    // Numbers start at 1 and there are two states, so 0 and 3 are the nearest values outside on
    // either side.
    for (std::uint32_t n : {0u, 3u})
    {
        // Filled with other values first, so the checks below prove that a refused read still
        // resets the record.
        MDB_mdr_pls_ustate_type s{1, 2, 3, 4, 5};
        EXPECT_EQ(MDB_mdr_get_pls_state(mdr->Wa(), n, &s), 1);
        EXPECT_EQ(s.label, 0xFFFFFFFFu);
        EXPECT_EQ(s.meridian, 0u);
    }
    MDB_mdr_pls_uobj_type o;
    EXPECT_EQ(MDB_mdr_get_pls_obj(mdr->Wa(), 4, &o), 1);
    std::uint32_t first = 0, last = 0;
    EXPECT_EQ(MDB_mdr_get_pls_section_range(mdr->Wa(), 3, &first, &last), 1);
}
} // namespace
