#include "UNT/MDB/index/mdb_MdrPls.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrRead.h"

namespace
{
using mdb_mdr_detail::Bits_t;
using mdb_mdr_detail::BitsFor;

int PlsRecord(MDB_mdr_work_area_type* wa, std::uint8_t kind, std::uint32_t n, Bits_t* bits)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    const MDB_mdr_tbl_type& t = wa->pls[kind];
    if (n == 0 || n > t.count)
        return MDB_STATUS_FAILURE;
    return mdb_mdr_detail::ReadBits(wa, t.offset, std::uint64_t{n - 1} * t.rec_size, t.rec_size,
                                    bits);
}

std::uint32_t PlsCount(const MDB_mdr_work_area_type* wa, std::uint8_t kind)
{
    return wa->pls[kind].count;
}

// Width of the container index: the object table's flags' low four bits + 1.
std::uint32_t PlsContainerBits(const MDB_mdr_work_area_type* wa)
{
    return (wa->pls[MDB_MDR_PLS_OBJECTS].flags & 0xF) + 1;
}

int PlsDone(int status, const Bits_t& bits)
{
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return bits.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// The first child of record n of a table: the field a getter reads.
int PlsFirstChild(MDB_mdr_work_area_type* wa, std::uint8_t kind, std::uint32_t n,
                  std::uint32_t* first)
{
    int status = MDB_STATUS_FAILURE;
    switch (kind)
    {
    case MDB_MDR_PLS_STATES:
    {
        MDB_mdr_pls_ustate_type r;
        status = MDB_mdr_get_pls_state(wa, n, &r);
        *first = r.first_township;
        break;
    }
    case MDB_MDR_PLS_TOWNSHIPS:
    {
        MDB_mdr_pls_utownship_type r;
        status = MDB_mdr_get_pls_township(wa, n, &r);
        *first = r.first_range;
        break;
    }
    case MDB_MDR_PLS_RANGES:
    {
        MDB_mdr_pls_urange_type r;
        status = MDB_mdr_get_pls_range(wa, n, &r);
        *first = r.first_section;
        break;
    }
    default:
    {
        MDB_mdr_pls_usection_type r;
        status = MDB_mdr_get_pls_section(wa, n, &r);
        *first = r.first_object;
        break;
    }
    }
    return status;
}

int PlsChildren(MDB_mdr_work_area_type* wa, std::uint8_t kind, std::uint32_t n,
                std::uint32_t* first, std::uint32_t* last)
{
    if (!wa || !first || !last)
        return MDB_STATUS_FAILURE;
    *first = *last = 0;
    int status = PlsFirstChild(wa, kind, n, first);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (n == PlsCount(wa, kind))
    {
        *last = PlsCount(wa, static_cast<std::uint8_t>(kind + 1));
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t next = 0;
    status = PlsFirstChild(wa, kind, n + 1, &next);
    *last = next - 1;
    return status;
}
} // namespace

int MDB_mdr_get_pls_state(MDB_mdr_work_area_type* wa, std::uint32_t n,
                          MDB_mdr_pls_ustate_type* state)
{
    if (!state)
        return MDB_STATUS_FAILURE;
    *state = {};
    state->label = 0xFFFFFFFFu;
    Bits_t b;
    const int status = PlsRecord(wa, MDB_MDR_PLS_STATES, n, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (wa->pls[MDB_MDR_PLS_STATES].flags & 1)
        state->label = b.Msb(8u * wa->str_offset_size);
    state->meridian = b.Msb(7);
    state->map = b.Msb(BitsFor(wa->map_tbl.count));
    state->container = b.Msb(PlsContainerBits(wa));
    state->first_township = b.Msb(BitsFor(PlsCount(wa, MDB_MDR_PLS_TOWNSHIPS)));
    return PlsDone(status, b);
}

int MDB_mdr_get_pls_township(MDB_mdr_work_area_type* wa, std::uint32_t n,
                             MDB_mdr_pls_utownship_type* township)
{
    if (!township)
        return MDB_STATUS_FAILURE;
    *township = {};
    Bits_t b;
    const int status = PlsRecord(wa, MDB_MDR_PLS_TOWNSHIPS, n, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    township->direction = static_cast<std::uint8_t>(b.Msb(1));
    township->fraction = static_cast<std::uint8_t>(b.Msb(2));
    township->number = static_cast<std::uint16_t>(b.Msb(9));
    township->first_range = b.Msb(BitsFor(PlsCount(wa, MDB_MDR_PLS_RANGES)));
    return PlsDone(status, b);
}

int MDB_mdr_get_pls_range(MDB_mdr_work_area_type* wa, std::uint32_t n,
                          MDB_mdr_pls_urange_type* range)
{
    if (!range)
        return MDB_STATUS_FAILURE;
    *range = {};
    Bits_t b;
    const int status = PlsRecord(wa, MDB_MDR_PLS_RANGES, n, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    range->direction = static_cast<std::uint8_t>(b.Msb(1));
    range->fraction = static_cast<std::uint8_t>(b.Msb(2));
    range->alternate = static_cast<std::uint8_t>(b.Msb(1));
    range->number = b.Msb(9);
    range->first_section = b.Msb(BitsFor(PlsCount(wa, MDB_MDR_PLS_SECTIONS)));
    return PlsDone(status, b);
}

int MDB_mdr_get_pls_section(MDB_mdr_work_area_type* wa, std::uint32_t n,
                            MDB_mdr_pls_usection_type* section)
{
    if (!section)
        return MDB_STATUS_FAILURE;
    *section = {};
    Bits_t b;
    const int status = PlsRecord(wa, MDB_MDR_PLS_SECTIONS, n, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    section->number = b.Msb(10);
    section->first_object = b.Msb(BitsFor(PlsCount(wa, MDB_MDR_PLS_OBJECTS)));
    return PlsDone(status, b);
}

int MDB_mdr_get_pls_obj(MDB_mdr_work_area_type* wa, std::uint32_t n, MDB_mdr_pls_uobj_type* object)
{
    if (!object)
        return MDB_STATUS_FAILURE;
    *object = {};
    Bits_t b;
    const int status = PlsRecord(wa, MDB_MDR_PLS_OBJECTS, n, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    object->map = b.Msb(BitsFor(wa->map_tbl.count));
    std::uint32_t stored[4];
    for (std::uint32_t& v : stored)
        v = b.Msb(24) << 8;
    // The file's third and fourth values come first in the box.
    object->box[0] = stored[2];
    object->box[1] = stored[3];
    object->box[2] = stored[0];
    object->box[3] = stored[1];
    object->container = b.Msb(PlsContainerBits(wa));
    return PlsDone(status, b);
}

int MDB_mdr_get_pls_state_range(MDB_mdr_work_area_type* wa, std::uint32_t state,
                                std::uint32_t* first, std::uint32_t* last)
{
    return PlsChildren(wa, MDB_MDR_PLS_STATES, state, first, last);
}

int MDB_mdr_get_pls_township_range(MDB_mdr_work_area_type* wa, std::uint32_t township,
                                   std::uint32_t* first, std::uint32_t* last)
{
    return PlsChildren(wa, MDB_MDR_PLS_TOWNSHIPS, township, first, last);
}

int MDB_mdr_get_pls_range_range(MDB_mdr_work_area_type* wa, std::uint32_t range,
                                std::uint32_t* first, std::uint32_t* last)
{
    return PlsChildren(wa, MDB_MDR_PLS_RANGES, range, first, last);
}

int MDB_mdr_get_pls_section_range(MDB_mdr_work_area_type* wa, std::uint32_t section,
                                  std::uint32_t* first, std::uint32_t* last)
{
    return PlsChildren(wa, MDB_MDR_PLS_SECTIONS, section, first, last);
}
