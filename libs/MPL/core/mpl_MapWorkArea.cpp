/*
 * Builds a map engine work area in raw storage, and closes and destroys it before that storage is
 * released.
 */
#include "MPL/core/mpl_MapWorkArea.h"

#include <new>

namespace mpl
{
MapWorkArea_t::MapWorkArea_t()
    : mWorkArea(
          static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
{
    MDB_create_work_area(mWorkArea);
    MDB_init_work_area(mWorkArea);
}

MapWorkArea_t::~MapWorkArea_t()
{
    if (IsOpen())
        MDB_close(mWorkArea);
    MDB_init_work_area(mWorkArea);
    MDB_destroy_work_area(mWorkArea);
    ::operator delete(mWorkArea);
}

bool MapWorkArea_t::IsOpen() const
{
    // The map id is tested first, so the file check runs only for a nonzero id.
    return mWorkArea->id.map_id != 0 && MDB_fopen_chk(mWorkArea->tre.tre_file);
}
} // namespace mpl
