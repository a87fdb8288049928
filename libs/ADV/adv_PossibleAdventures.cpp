#include "ADV/adv_PossibleAdventures.h"

#include "GEO/geo_Box.h"
#include "GLO/glo_Assert.h"
#include "ODB/database/odb_Filter.h"

namespace adv
{
namespace
{
// Copies the waypoints near the track into the recipe's database.
void AddNearbyWaypoints(const odb::Database_t& source, const odb::Track_t& track,
                        odb::Database_t& target)
{
    // A track without points has an empty box, which cannot grow: nothing lies near it.
    if (track.BoundingBox().IsEmpty())
        return;
    geo::Box_t box = track.BoundingBox();
    const geo::Semidiff_t proximity(gcCandidateProximity);
    box.Expand(proximity, proximity);
    for (const odb::WaypointId_t& key : source.wpt_find(box, odb::Filter_t()))
    {
        const auto entry = source.wpt_find(key);
        glo::Assert(entry != source.wpt_end(), __FILE__, __LINE__);
        if (entry->first.Type().IsRouteOnly())
            continue;
        if (track.IntersectsWith(geo::Circle_t(entry->second.Position(), proximity)))
            target.wpt_insert(entry->first, entry->second);
    }
}
} // namespace

void PossibleAdventures(const odb::Database_t& source, AdventureRecipes_t& recipes)
{
    for (auto track = source.trk_begin(); track != source.trk_end(); ++track)
    {
        AdventureRecipe_t recipe(track->first);
        recipe.Database().trk_insert(track->first, track->second);
        AddNearbyWaypoints(source, track->second, recipe.Database());
        recipes.insert(recipe);
    }
}
} // namespace adv
