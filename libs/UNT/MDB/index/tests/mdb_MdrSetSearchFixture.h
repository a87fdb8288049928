#pragma once
// A search index over seven writer-made member maps (lent by the test host, which counts its
// loads and releases) for the address and crossing searches over a map set, with the one-map
// searches replaced by fakes that record each call and answer with the results set for the
// street label they are asked for.
//
// Cities (records 1-4 one city: map 2 index 5, map 4 indexes 6, 7 and 8; record 5 a marked
// city of map 3, index 9). Postcodes in text order: 1 "AB1" in map 7 (index 3); 2 and 3 "ZZ9"
// in maps 2 and 5 (indexes 1 and 2), on strings of their own. Country 1 has alpha records in
// maps 1, 2, 3, 5 (twice: indexes 1 and 2) and 6, country 2 only in map 4.

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/index/mdb_MdrAdrSearch.h"
#include "UNT/MDB/search/mdb_Intrsctn.h"

#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mdbt
{
struct MdrSetCall_t
{
    std::uint32_t street1, street2;
    std::vector<MDB_csc_type> entries;
    std::uint32_t postcode;
    std::uint8_t full_label, exact;
};

class MdrSetFixture_t
{
public:
    MdrSetFixture_t()
    {
        using mdbw::Concat;
        using mdbw::MdrLe;
        mdbw::MdrWriter_t w;
        w.PutTable(29, mdbw::Bytes_t(28, 0), 4);
        const auto city = [](std::uint32_t map, std::uint32_t ndx, bool mark, bool first)
        {
            return Concat({MdrLe(map, 1), MdrLe(ndx | (mark ? 0x80u : 0u), 1),
                           MdrLe(first ? 0x800000u : 0u, 3)});
        };
        w.PutTable(
            85,
            Concat({city(2, 5, false, true), city(4, 6, false, false), city(4, 7, false, false),
                    city(4, 8, false, false), city(3, 9, true, true)}),
            5, 0x10 | 0x200);
        mdbw::MdrStrings_t strings;
        const std::uint32_t ab1 = strings.Add("AB1");
        const std::uint32_t zz9a = strings.Add("ZZ9");
        const std::uint32_t zz9b = strings.Add("ZZ9");
        const auto pcode = [](std::uint32_t map, std::uint32_t ndx, std::uint32_t text) {
            return Concat({MdrLe(map, 1), MdrLe(ndx, 1), MdrLe(text, 3)});
        };
        w.PutTable(99, Concat({pcode(7, 3, ab1), pcode(2, 1, zz9a), pcode(5, 2, zz9b)}), 5, 0x4);
        w.PutStrings(strings.Bytes());
        const auto alpha = [](std::uint32_t map, std::uint32_t ndx) {
            return Concat({MdrLe(map, 1), MdrLe(ndx, 2), MdrLe(0, 3)});
        };
        w.PutTable(342,
                   Concat({alpha(1, 1), alpha(2, 1), alpha(3, 1), alpha(5, 1), alpha(5, 2),
                           alpha(6, 1), alpha(4, 1)}),
                   6);
        w.PutTable(412, Concat({MdrLe(1, 1), MdrLe(7, 1)}), 1);
        mMdr = std::make_unique<mdbw::MdrOpened_t>(
            std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
        EXPECT_EQ(mMdr->Open(), 0);
        std::map<std::uint32_t, mdbw::Tile_t> tiles;
        for (std::uint32_t m = 1; m <= 7; ++m)
            tiles.emplace(m, mdbw::MakeTile({}));
        mMembers = std::make_unique<mdbw::MdrMembers_t>(std::move(tiles));
        mSaved = mdb_seams();
        sFixture = this;
        mdb_seams().adr_srch = FakeAdrSrch;
        mdb_seams().intrsctn_srch = FakeIntrsctnSrch;
    }
    ~MdrSetFixture_t()
    {
        mdb_seams() = mSaved;
        sFixture = nullptr;
        // Every map borrowed was given back.
        EXPECT_EQ(mMembers->Loads(), mMembers->Releases());
    }
    MdrSetFixture_t(const MdrSetFixture_t&) = delete;
    MdrSetFixture_t& operator=(const MdrSetFixture_t&) = delete;

    MDB_mdr_work_area_type* Wa() { return mMdr->Wa(); }
    int Loads() const { return mMembers->Loads(); }

    // What the one-map searches answer for a street label (or a crossing of two labels), and
    // the status they return.
    std::map<std::uint32_t, std::vector<MDB_ainfo_type>> addresses;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<MDB_iinfo_type>> crossings;
    // Crossings answered only for a filter entry of this city index (all ones: any).
    std::uint32_t crossing_city = 0xFFFFFFFFu;
    int status = 0;
    std::vector<MdrSetCall_t> calls;

private:
    static int FakeAdrSrch(MDB_work_area_tag_type* work_area, const MDB_dsrd_adr_type* desired,
                           MDB_uline_type*, std::uint16_t, MDB_ainfo_type* out, std::uint32_t n,
                           std::uint8_t full_label, std::uint32_t*, std::uint32_t)
    {
        MdrSetFixture_t* f = sFixture;
        EXPECT_NE(work_area, nullptr);
        f->calls.push_back(
            {static_cast<std::uint32_t>(desired->street_label), 0,
             std::vector<MDB_csc_type>(desired->cities, desired->cities + desired->city_count),
             static_cast<std::uint32_t>(desired->postcode), full_label, desired->exact_name});
        for (std::uint32_t k = 0; k < n; ++k)
            mdb_clear_ainfo_slot(&out[k]);
        const auto& given = f->addresses[static_cast<std::uint32_t>(desired->street_label)];
        for (std::uint32_t k = 0; k < n && k < given.size(); ++k)
            out[k] = given[k];
        return f->status;
    }
    static int FakeIntrsctnSrch(MDB_work_area_tag_type* work_area, const MDB_dsrd_int_type* desired,
                                MDB_uline_type*, MDB_uline_type*, std::uint16_t,
                                MDB_iinfo_type* iinfo, std::uint32_t length, std::uint8_t*,
                                std::uint32_t)
    {
        MdrSetFixture_t* f = sFixture;
        EXPECT_NE(work_area, nullptr);
        f->calls.push_back(
            {desired->street1_label, desired->street2_label,
             std::vector<MDB_csc_type>(desired->entries, desired->entries + desired->entry_count),
             desired->postcode, 0, desired->flags});
        for (std::uint32_t k = 0; k < length; ++k)
            std::memset(&iinfo[k], 0xFF, sizeof iinfo[k]);
        const bool city_ok =
            f->crossing_city == 0xFFFFFFFFu ||
            (desired->entry_count == 1 && desired->entries[0].id == f->crossing_city);
        if (city_ok)
        {
            const auto& given = f->crossings[{desired->street1_label, desired->street2_label}];
            for (std::uint32_t k = 0; k < length && k < given.size(); ++k)
                iinfo[k] = given[k];
        }
        return f->status;
    }

    static inline MdrSetFixture_t* sFixture = nullptr;
    std::unique_ptr<mdbw::MdrOpened_t> mMdr;
    std::unique_ptr<mdbw::MdrMembers_t> mMembers;
    MDB_seams_type mSaved;
};

// A per-map address result with its key.
inline MDB_ainfo_type MdrSetAddress(std::int32_t number, std::uint32_t key)
{
    MDB_ainfo_type a;
    mdb_clear_ainfo_slot(&a);
    a.number = number;
    a.key = key;
    return a;
}

// A crossing of two labels at a position with its rank key.
inline MDB_iinfo_type MdrSetCrossing(std::uint32_t label1, std::uint32_t label2, std::int32_t lat,
                                     std::uint8_t key)
{
    MDB_iinfo_type c;
    std::memset(&c, 0, sizeof c);
    c.street1.label = label1;
    c.street2.label = label2;
    c.posn = {lat, 100};
    c.key = key;
    return c;
}
} // namespace mdbt
