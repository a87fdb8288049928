#pragma once
// A work area of the tests over a writer-made tile served from memory: created in raw
// storage, opened on request, closed and destroyed at the end.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <memory>
#include <new>
#include <string>

namespace mdbt
{
class OpenedTile_t
{
public:
    // omp: the tile as one OMP container, else as separate files named base + extension.
    OpenedTile_t(const mdbw::Tile_t& tile, bool omp, const std::string& base = "12345678",
                 std::uint32_t page_size = 4096)
        : mHost(omp ? tile.OmpFile(base) : tile.SeparateFiles(base), omp, page_size), mBase(base),
          mStorage(
              static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mStorage);
    }
    ~OpenedTile_t()
    {
        if (mStorage->tre.tre_file)
            MDB_close(mStorage);
        MDB_destroy_work_area(mStorage);
        ::operator delete(mStorage);
    }
    OpenedTile_t(const OpenedTile_t&) = delete;
    OpenedTile_t& operator=(const OpenedTile_t&) = delete;

    [[nodiscard]] int Open(const char* srt_name = nullptr)
    {
        return MDB_open(mStorage, mBase.c_str(), srt_name, mHost.Handle());
    }
    MDB_work_area_tag_type* Wa() { return mStorage; }
    mdbw::TileHost_t& Host() { return mHost; }

private:
    mdbw::TileHost_t mHost;
    std::string mBase;
    MDB_work_area_tag_type* mStorage;
};
} // namespace mdbt
