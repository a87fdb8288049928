#pragma once
// Which tracks of a database could become adventures: every track, each as a recipe holding
// a copy of the track and of the waypoints on or near it, ordered by the recipe order
// (adv_AdventureRecipe.h), so that the set reads from the lowest score to the highest.

#include "ADV/adv_AdventureRecipe.h"
#include "ODB/database/odb_Database.h"

#include <cstdint>
#include <set>

namespace adv
{
// About 100 m: the margin round a track's box within which waypoints are looked for, and the
// radius of the circle round each of them that the track must pass through.
inline constexpr std::uint32_t gcCandidateProximity = 10717;

using AdventureRecipes_t = std::set<AdventureRecipe_t>;

// For each track of the source in its key order: a recipe keyed by the track's id, holding
// a copy of the track and, under their keys, the waypoints of the track's box grown by the
// proximity whose circle of that radius the track passes through; route-only waypoints
// (types 1 to 13) never. A track without points becomes a recipe without waypoints. The set
// is not cleared, and a recipe equal in the order to one already in it is not added. The
// source is left unchanged.
void PossibleAdventures(const odb::Database_t& source, AdventureRecipes_t& recipes);
} // namespace adv
