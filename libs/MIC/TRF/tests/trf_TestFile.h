#pragma once
// Opening TRF bytes through the map engine in tests: the engine's file hook serves the
// bytes from memory in small pages, so that reads cross page boundaries.

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include "mapwriter/mdbw_TileHost.h"
#include "trfwriter/trfw_Encoder.h"
#include "trfwriter/trfw_Rewrite.h"

#include "BIN/bin_stringstream.h"

#include <gtest/gtest.h>

namespace trf_test
{
inline trfw::Bytes_t& OpenBytes()
{
    static trfw::Bytes_t bytes;
    return bytes;
}

inline int OpenTestTrf(MDB_user_hndl_type_struct*, MDB_file_hndl_type* file, const char*)
{
    if (!file || *file)
        return 1;
    *file = mdbw::OpenMemoryFile(OpenBytes().data(), static_cast<std::uint32_t>(OpenBytes().size()),
                                 16);
    return 0;
}

class TrfFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = MDB_get_host_hooks();
        MDB_host_hooks_type hooks = mSaved;
        hooks.standard_fopen = OpenTestTrf;
        MDB_set_host_hooks(&hooks);
        TRF_init_work_area(&mWa);
    }
    void TearDown() override
    {
        if (mWa.trf_file)
            TRF_close(&mWa);
        MDB_set_host_hooks(&mSaved);
    }

    // Opens the bytes with the engine; the test fails when the engine refuses them.
    TRF_wa_type& Open(const trfw::Bytes_t& bytes)
    {
        if (mWa.trf_file)
            TRF_close(&mWa);
        OpenBytes() = bytes;
        EXPECT_EQ(TRF_open(&mWa, "T.TRF", nullptr), 0);
        return mWa;
    }

    // Reads every record of the bytes and writes them all again.
    trfw::Bytes_t Rewrite(const trfw::Bytes_t& bytes)
    {
        TRF_wa_type& wa = Open(bytes);
        trfw::ReadFile_t file;
        trfw::ReadAll(wa, file);
        bin::stringstream out;
        trf::TRF_Writer_t writer(out);
        trfw::WriteAll(wa, file, writer);
        return out.Buffer();
    }

    TRF_wa_type mWa;
    // The engine's hook table before the fixture's own slots.
    MDB_host_hooks_type mSaved{};
};

// Two countries: points in three of four maps (one point with explicit map indices, one without
// map info reached only as a negative location; map 250 has no point and an empty range), roads
// with a parent and a main label in two parts, areas with a parent, label lists with languages and
// one label shared by two lists.
inline trfw::File_t TwoCountries()
{
    trfw::File_t f;
    f.wx = 2;
    f.linkIdBits = 12;
    f.carried14[0] = 0xA5;
    f.carried39 = 0x1234;
    f.labels = {"Alpha", "Bravo", "Main St", "",       "Ring", "North",
                "Lake",  "Park",  "Zone A",  "Zone B", "Sud"};
    f.mapIds = {100, 200, 250, 300};

    trfw::Country_t c0;
    c0.code = 3;
    c0.table = 1;
    c0.coordBits = 20;
    c0.bounds[0] = 0x12345678;
    c0.bounds[1] = -0x12345678;
    c0.bounds[2] = 0x7FFFFFFF;
    c0.bounds[3] = -0x7FFFFFFF;
    c0.carriedSizeBits = 2;
    trfw::Point_t p;
    p.id = 10;
    p.position1 = 0xABCDE;
    p.position2 = 0x12345;
    p.area = 0;
    p.road = 0;
    p.negLoc = 2;
    p.labels = trfw::Labels_t{1, {{1, 0}, {2, 1}}};
    p.maps = {{0, 1, 0xABC, 3, 5, {1, 2, 3, 4}}};
    p.asegBits = 4;
    p.boundsBits = 6;
    c0.points.push_back(p);
    p = {};
    p.id = 11;
    p.posLoc = 0;
    p.explicitIndex = true;
    p.maps = {{0, 0, 1, 0, 1, {}}, {1, 1, 2, 1, 0, {}}, {3, 0, 3, 1, 1, {1, 1, 1, 1}}};
    p.carriedFlags = 0x80;
    c0.points.push_back(p);
    p = {};
    p.id = 12;
    p.position1 = 7;
    c0.points.push_back(p);
    p = {};
    p.id = 20;
    p.group = 1;
    p.labels = trfw::Labels_t{0, {{0, 6}}};
    p.maps = {{1, 0, 0xFFF, 1, 1, {0, 1, 0, 1}}};
    c0.points.push_back(p);
    trfw::Road_t r;
    r.id = 5;
    r.main = trfw::Labels_t{0, {{0, 2}}};
    r.posRoad = 1;
    r.location = 0;
    r.extension = true;
    r.parent = 1;
    r.listA = trfw::Labels_t{2, {{9, 7}}};
    r.ex2 = 2;
    c0.roads.push_back(r);
    r = {};
    r.id = 6;
    r.main = trfw::Labels_t{0, {{0, 4}}};
    r.negRoad = 0;
    r.extension = true;
    r.ex2 = 3;
    c0.roads.push_back(r);
    trfw::Area_t a;
    a.id = 1;
    a.corners[0] = 0xFFFFF;
    a.corners[3] = 0x1;
    a.labels = trfw::Labels_t{0, {{0, 8}}};
    c0.areas.push_back(a);
    a = {};
    a.id = 2;
    a.parent = 0;
    a.labels = trfw::Labels_t{0, {{0, 9}}};
    c0.areas.push_back(a);
    f.countries.push_back(c0);

    trfw::Country_t c1;
    c1.code = 5;
    c1.coordBits = 32;
    p = {};
    p.id = 1;
    p.group = 3;
    p.position1 = 0xFFFFFFFF;
    p.area = 0;
    p.labels = trfw::Labels_t{1, {{1, 0}, {3, 10}}};
    p.maps = {{3, 1, 0x800, 1, 0, {1, 0, 1, 1}}};
    c1.points.push_back(p);
    a = {};
    a.id = 7;
    a.corners[1] = 0xDEADBEEF;
    c1.areas.push_back(a);
    f.countries.push_back(c1);
    return f;
}
} // namespace trf_test
