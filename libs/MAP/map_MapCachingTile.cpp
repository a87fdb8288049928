/*
 * Hands the base class the factory and a second-level capacity of four.
 */
#include "MAP/map_MapCachingTile.h"

namespace map
{
namespace
{
constexpr unsigned long gcTileSecondLevel = 4;
} // namespace

MapCachingTile_t::MapCachingTile_t(const mpl::MapFactory_t& factory)
    : mpl::MapCachingBase_t(factory, gcTileSecondLevel)
{
}
} // namespace map
