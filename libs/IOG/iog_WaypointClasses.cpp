#include "IOG/iog_WaypointClasses.h"

namespace iog
{
namespace
{
using T = odb::WaypointType_t;
} // namespace

const Type108_t::Pair_t Type108_t::mcArray[13] = {{0, T::UserWaypoint},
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
                                                  {132, T::MapLine}};
const Type108_t::Table_t Type108_t::mcTable = MakeTable<Table_t>(mcArray);

const Type110_t::Pair_t Type110_t::mcArray[14] = {{0, T::UserWaypoint},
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
                                                  {132, T::MapLine},
                                                  {1, T::Poi}};
const Type110_t::Table_t Type110_t::mcTable = MakeTable<Table_t>(mcArray);

const Type150_t::Pair_t Type150_t::mcArray[7] = {{0, T::Airport},
                                                 {1, T::AviationIntersection},
                                                 {2, T::Ndb},
                                                 {3, T::Vor},
                                                 {4, T::UserWaypoint},
                                                 {5, T::RunwayThreshold},
                                                 {6, T::AirportIntersection}};
const Type150_t::Table_t Type150_t::mcTable = MakeTable<Table_t>(mcArray);

const Type151_t::Pair_t Type151_t::mcArray[3] = {
    {0, T::Airport}, {1, T::Vor}, {2, T::UserWaypoint}};
const Type151_t::Table_t Type151_t::mcTable = MakeTable<Table_t>(mcArray);

const Type152_t::Pair_t Type152_t::mcArray[5] = {
    {0, T::Airport}, {1, T::AviationIntersection}, {2, T::Ndb}, {3, T::Vor}, {4, T::UserWaypoint}};
const Type152_t::Table_t Type152_t::mcTable = MakeTable<Table_t>(mcArray);

const Type154_t::Pair_t Type154_t::mcArray[8] = {{0, T::Airport},
                                                 {1, T::AviationIntersection},
                                                 {2, T::Ndb},
                                                 {3, T::Vor},
                                                 {4, T::UserWaypoint},
                                                 {5, T::RunwayThreshold},
                                                 {6, T::AirportIntersection},
                                                 {7, T::AirportNdb}};
const Type154_t::Table_t Type154_t::mcTable = MakeTable<Table_t>(mcArray);

void Type154_t::Value(const WaypointKind_t& type)
{
    const bool sentAsUser =
        type == T::RunwayThreshold || type == T::AirportIntersection || type == T::AirportNdb;
    mCode = sentAsUser ? gcDefaultCode : CodeOf(type);
}
} // namespace iog
