/*
 * Defines the tables that pair the class codes of the waypoint layouts with the waypoint kinds of
 * the database. Two master lists supply the rows, and a layout takes all of one, its first rows,
 * or those plus extra ones; one layout numbers its classes differently and has its own list. Each
 * lookup table is built from the array defined just above it, and that order must stay, since
 * definitions in one file are initialised from top to bottom.
 */
#include "IOG/iog_WaypointClasses.h"

#include <algorithm>

namespace iog
{
namespace
{
using T = odb::WaypointType_t;
using Row_t = std::pair<std::uint32_t, WaypointKind_t>;

// The map and aviation classes of D108 to D110.
constexpr std::array<Row_t, 13> gcMapRows = {{{0, T::UserWaypoint},
                                              {64, T::Airport},
                                              {65, T::AviationIntersection},
                                              {66, T::Ndb},
                                              {67, T::Vor},
                                              {68, T::RunwayThreshold},
                                              {69, T::AirportIntersection},
                                              {70, T::AirportNdb},
                                              {128, T::MapPoint},
                                              {129, T::MapArea},
                                              {130, T::MapIntersection},
                                              {131, T::MapAddress},
                                              {132, T::MapLine}}};

// The aviation classes of D150 to D155: D152 has the first 5 rows, D150 the first 7, D154 all.
constexpr std::array<Row_t, 8> gcAviationRows = {{{0, T::Airport},
                                                  {1, T::AviationIntersection},
                                                  {2, T::Ndb},
                                                  {3, T::Vor},
                                                  {4, T::UserWaypoint},
                                                  {5, T::RunwayThreshold},
                                                  {6, T::AirportIntersection},
                                                  {7, T::AirportNdb}}};

// The first N rows, then the extra ones.
template <std::size_t N, std::size_t M, std::size_t E = 0>
constexpr std::array<Row_t, N + E> Rows(const std::array<Row_t, M>& rows,
                                        const std::array<Row_t, E>& extra = {})
{
    // N must not exceed M, because N rows are read from the source. With N = 13 and one extra row
    // the result has 14 rows and the extra one sits at index 13.
    std::array<Row_t, N + E> result{};
    std::copy_n(rows.begin(), N, result.begin());
    std::copy(extra.begin(), extra.end(), result.begin() + N);
    return result;
}
} // namespace

const std::array<Type108_t::Pair_t, 13> Type108_t::mcArray = gcMapRows;
const Type108_t::Table_t Type108_t::mcTable = MakeTable<Table_t>(mcArray);

// The additional code 1 lands behind 132, so the rows are not in ascending order of code.
const std::array<Type110_t::Pair_t, 14> Type110_t::mcArray =
    Rows<13>(gcMapRows, std::array<Row_t, 1>{{{1, T::Poi}}});
const Type110_t::Table_t Type110_t::mcTable = MakeTable<Table_t>(mcArray);

// Stops after code 6, so AirportNdb (7) has no row here. Inserting or reordering master rows
// changes which kinds such a prefix covers.
const std::array<Type150_t::Pair_t, 7> Type150_t::mcArray = Rows<7>(gcAviationRows);
const Type150_t::Table_t Type150_t::mcTable = MakeTable<Table_t>(mcArray);

// Not a prefix of the aviation rows: Vor is 1 and UserWaypoint 2 here, against 3 and 4 there.
const Type151_t::Pair_t Type151_t::mcArray[3] = {
    {0, T::Airport}, {1, T::Vor}, {2, T::UserWaypoint}};
const Type151_t::Table_t Type151_t::mcTable = MakeTable<Table_t>(mcArray);

// Ends with UserWaypoint (4); the three airport-related kinds behind it have no row.
const std::array<Type152_t::Pair_t, 5> Type152_t::mcArray = Rows<5>(gcAviationRows);
const Type152_t::Table_t Type152_t::mcTable = MakeTable<Table_t>(mcArray);

const std::array<Type154_t::Pair_t, 8> Type154_t::mcArray = gcAviationRows;
const Type154_t::Table_t Type154_t::mcTable = MakeTable<Table_t>(mcArray);

// Sending is narrower than the table: codes 5, 6 and 7 have rows for these three kinds, but
// setting one of them stores gcDefaultCode. RunwayThreshold therefore does not go out as 5, while
// kinds such as Vor take their code from CodeOf.
void Type154_t::Value(const WaypointKind_t& type)
{
    const bool sentAsUser =
        type == T::RunwayThreshold || type == T::AirportIntersection || type == T::AirportNdb;
    mCode = sentAsUser ? gcDefaultCode : CodeOf(type);
}
} // namespace iog
