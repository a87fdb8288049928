#pragma once
// A map's features as the map library hands them out: the engine's unpacked record followed
// by the feature's auxiliary info, exactly as the engine fills them. Copies are deep: a line
// or area owns its shape (the engine's position list) and copies it.

#include "GEO/geo_Position.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "UNT/MDB/tile/mdb_ClassFields.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_Points.h"

namespace mpl
{
struct Point_t
{
    MDB_upnt_type main{};
    MDB_aux_info_tag_type aux{};
};

class Line_t
{
public:
    // An empty record (no shape).
    Line_t();
    Line_t(const Line_t& other);
    Line_t& operator=(const Line_t& other);
    ~Line_t();

    // Replaces the record with a copy of the given one, shape included.
    Line_t& Main(const MDB_uline_type& record);

    MDB_uline_type main{};
    MDB_aux_info_tag_type aux{};
};

class Area_t
{
public:
    // An empty record (no polygon).
    Area_t();
    Area_t(const Area_t& other);
    Area_t& operator=(const Area_t& other);
    ~Area_t();

    // Replaces the record with a copy of the given one, polygon included.
    Area_t& Main(const mdb_ual_type_tag& record);
    // Replaces the auxiliary info.
    Area_t& Aux(const MDB_aux_info_tag_type& aux);
    // Whether the position lies inside the polygon (the engine's point-in-polygon test).
    bool Contains(const geo::Position_t& position) const;

    mdb_ual_type_tag main{};
    MDB_aux_info_tag_type aux{};
};
} // namespace mpl
