// A writer-made map tile opened in a work area for the duration of a benchmark run, its files
// read through the program's own host.
#pragma once

#include "bench_ProgramHost.h"

#include "UNT/MDB/core/mdb_WorkArea.h"

#include "mapwriter/mdbw_Tile.h"

#include <new>

namespace bench
{
class MdbTileOpen_t
{
public:
    static constexpr const char* gcName = "12345678";

    explicit MdbTileOpen_t(const mdbw::Tile_t& tile) : MdbTileOpen_t(tile.SeparateFiles(gcName)) {}
    // The tile's files by name, its side files among them, each named after gcName.
    explicit MdbTileOpen_t(const ProgramHost_t::Files_t& files)
        : mHost(files), mWa(MDB_create_work_area(static_cast<MDB_work_area_tag_type*>(
                            ::operator new(sizeof(MDB_work_area_tag_type)))))
    {
        mOpen = MDB_open(mWa, gcName, nullptr, mHost.Handle()) == 0;
    }
    ~MdbTileOpen_t()
    {
        if (mOpen)
            MDB_close(mWa);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    MdbTileOpen_t(const MdbTileOpen_t&) = delete;
    MdbTileOpen_t& operator=(const MdbTileOpen_t&) = delete;
    bool Open() const { return mOpen; }
    MDB_work_area_tag_type* Wa() { return mWa; }
    ProgramHost_t& Host() { return mHost; }

private:
    ProgramHost_t mHost;
    MDB_work_area_tag_type* mWa;
    bool mOpen = false;
};
} // namespace bench
