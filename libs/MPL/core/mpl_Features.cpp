/*
 * Gives the engine's line and area records C++ value semantics. Constructors set up an empty
 * record, assignment copies the shape through the engine, and destructors free it. Both classes
 * rely on FeaturesCopyRecord, which turns a failed copy into std::bad_alloc.
 */
#include "MPL/core/mpl_Features.h"

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_PntInPolygon.h"

#include <new>

namespace mpl
{
namespace
{
// The record with a shape of its own: a copy of the source's positions.
void FeaturesCopyRecord(mdb_ual_type_tag& target, const mdb_ual_type_tag& source)
{
    if (MDB_ual_copy(&target, &source) != MDB_STATUS_SUCCESS)
        throw std::bad_alloc();
}
} // namespace

Line_t::Line_t()
{
    MDB_init_line(&main, 0);
    aux.cls = 255;
}

// Delegating first gives the assignment an initialised record to copy into, and lets the
// destructor run if that copy throws.
Line_t::Line_t(const Line_t& other) : Line_t()
{
    *this = other;
}

Line_t& Line_t::operator=(const Line_t& other)
{
    if (this == &other)
        return *this;
    Main(other.main);
    aux = other.aux;
    return *this;
}

Line_t& Line_t::Main(const MDB_uline_type& record)
{
    if (&record == &main)
        return *this;
    mdb_ual_type_tag ual = main.ual;
    FeaturesCopyRecord(ual, record.ual);
    // This plain assignment also copies the source's shape pointers, so the line's own shape is
    // put back right after it. Otherwise two records would free the same positions.
    main = record;
    main.ual = ual;
    return *this;
}

Line_t::~Line_t()
{
    mdb_free_ual(&main.ual);
}

Area_t::Area_t()
{
    MDB_init_area(&main, 0);
    aux.cls = 255;
}

Area_t::Area_t(const Area_t& other) : Area_t()
{
    *this = other;
}

Area_t& Area_t::operator=(const Area_t& other)
{
    if (this != &other)
    {
        // An area's record is itself the shape, so this one call copies all of it.
        FeaturesCopyRecord(main, other.main);
        aux = other.aux;
    }
    return *this;
}

Area_t::~Area_t()
{
    mdb_free_ual(&main);
}

Area_t& Area_t::Main(const mdb_ual_type_tag& record)
{
    FeaturesCopyRecord(main, record);
    return *this;
}

Area_t& Area_t::Aux(const MDB_aux_info_tag_type& info)
{
    aux = info;
    return *this;
}

bool Area_t::Contains(const geo::Position_t& position) const
{
    scposn_type at{};
    at.cvt(position);
    // Only a result of 1 counts as inside.
    return MDB_pnt_in_polygon(&main.points, main.box, &at) == 1;
}
} // namespace mpl
