/*
 * Ties each grid identifier to a datum and a flag. A constant table of plain numbers becomes a map
 * on the first call of GridDatumMap, and GetAssociatedDatumInfo looks its rows up there. Both
 * return references into that one map, so nothing is copied and the references hold as long as the
 * map lives.
 */
#include "GEO/geo_GridDatum.h"

#include "GLO/glo_Assert.h"

#include <array>
#include <cstdint>

namespace geo
{
namespace
{
struct GridDatumRow_t
{
    std::int32_t grid;
    std::int32_t datum;
    bool flag;
};

// Rows are found by their first number, not by their place, so {20, 40, false} gives grid 20 the
// datum 40 wherever it stands. A second row for the same grid would be dropped silently, since
// emplace keeps the first.
constexpr std::array<GridDatumRow_t, 42> scGridDatumRows = {{
    {0, 95, false},   {1, 99, false},   {2, 124, true},   {3, 124, true},  {4, 124, true},
    {5, 124, true},   {6, 124, true},   {7, 124, true},   {8, 124, true},  {9, 124, true},
    {10, 124, true},  {11, 124, true},  {12, 124, true},  {13, 124, true}, {14, 52, false},
    {15, 124, true},  {16, 124, true},  {17, 124, true},  {18, 124, true}, {19, 124, true},
    {20, 40, false},  {21, 107, false}, {22, 25, false},  {23, 124, true}, {24, 124, true},
    {25, 124, true},  {26, 124, true},  {27, 124, true},  {28, 32, false}, {29, 36, false},
    {30, 103, false}, {31, 124, true},  {32, 124, true},  {33, 124, true}, {34, 124, false},
    {35, 124, true},  {36, 124, true},  {37, 129, false}, {38, 124, true}, {39, 130, false},
    {40, 131, false}, {41, 124, true},
}};
} // namespace

const std::map<Grids_t, DatumInfo_t>& GridDatumMap()
{
    static const std::map<Grids_t, DatumInfo_t> map = []
    {
        std::map<Grids_t, DatumInfo_t> rows;
        for (const auto& row : scGridDatumRows)
            rows.emplace(static_cast<Grids_t>(row.grid),
                         DatumInfo_t{static_cast<Datums_t>(row.datum), row.flag});
        return rows;
    }();
    return map;
}

const DatumInfo_t& GetAssociatedDatumInfo(const Grids_t& grid)
{
    const auto& map = GridDatumMap();
    const auto row = map.find(grid);
    if (row == map.end())
        glo::Assert_t(__FILE__, __LINE__);
    return row->second;
}
} // namespace geo
