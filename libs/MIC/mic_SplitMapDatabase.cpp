/*
 * Divides a map set into image-sized parts in three passes over one shared vector: group the maps
 * by product, size every part, then hand the parts to the capacities in order. Sizing must succeed
 * first, because the distribution does arithmetic on sizes it takes as known. A running total
 * follows the parts through the last two passes. Both public functions run the same passes; one
 * returns the total and drops the parts, the other does the reverse.
 */
#include "MIC/mic_SplitMapDatabase.h"

#include "GLO/glo_Exception.h"
#include "ODB/maps/odb_Map.h"
#include "TDB/tdb_Exception.h"

#include <map>

namespace mic
{
namespace
{
constexpr std::size_t gcSplitMaxMaps = 1500;
// A part is left whole for the next capacity when the space left is at most this share of its
// size.
constexpr double gcSplitClosingShare = 0.2;
// Taken off the share of maps moved into a cut, as maps differ in size and a cut by count can come
// out larger than its share.
constexpr double gcSplitMargin = 0.05;
// At 4 GiB or more of space left no size is compared, since every 32-bit size fits.
constexpr std::uint64_t gcSplitUnbounded = std::uint64_t{1} << 32;

std::size_t SplitMapCount(const MapImgDatabase_t& part)
{
    return part.Database()->maps().size();
}

// Moves the first map of one part to the other.
void SplitMoveFirst(MapImgDatabase_t& from, MapImgDatabase_t& to)
{
    // A copy, because erasing the map would leave a reference into the set dangling.
    const odb::Map_t first = *from.Database()->maps().begin();
    from.Database()->map_erase(first);
    to.Database()->map_insert(first);
}

// The map set by product, no part holding more than 1500 maps.
void SplitByProduct(const odb::Database_t& mapSet, std::vector<MapImgDatabase_t>& parts)
{
    // Ordered by product id, so the parts come out in ascending product order whatever the order
    // of the maps.
    std::map<std::uint32_t, MapImgDatabase_t> groups;
    for (const odb::Map_t& map : mapSet.maps())
        groups[map.ProductId()].Database()->map_insert(map);
    for (auto& [productId, group] : groups)
    {
        const std::size_t count = SplitMapCount(group);
        if (count > gcSplitMaxMaps)
        {
            const std::size_t n = count / gcSplitMaxMaps;
            const std::size_t share = count / (n + 1);
            for (std::size_t i = 0; i < n; ++i)
            {
                MapImgDatabase_t& part = parts.emplace_back();
                while (SplitMapCount(part) < share)
                    SplitMoveFirst(group, part);
            }
        }
        parts.push_back(group);
    }
}

// Sizes every part, halving those whose estimate fails; the halves go to the end. False when
// a part of one map cannot be estimated: it stays unsized.
bool SplitSizeParts(std::vector<MapImgDatabase_t>& parts, std::uint64_t& total)
{
    // The index advances only past a sized part. A halved one is tried again in place, and the
    // halves appended at the end are reached because size() is read anew each round.
    for (std::size_t at = 0; at < parts.size();)
    {
        const std::uint32_t size = parts[at].MapImgSize();
        if (size != gcUnknownImageSize)
        {
            total += size;
            ++at;
            continue;
        }
        if (SplitMapCount(parts[at]) <= 1)
            return false;
        MapImgDatabase_t half;
        // With 5 maps, 3 move and 2 stay; with 2 maps, one each. Both sides end up smaller and not
        // empty, so the halving comes to an end.
        while (SplitMapCount(parts[at]) > SplitMapCount(half))
            SplitMoveFirst(parts[at], half);
        parts.push_back(half);
    }
    return true;
}

// Fills the capacities in order, cutting a part that does not fit into one that does and
// the rest. False when a cut part cannot be estimated.
bool SplitDistribute(std::vector<MapImgDatabase_t>& parts,
                     const std::vector<std::uint64_t>& capacities, std::uint64_t& total)
{
    // Carries over from one capacity to the next: parts before it are assigned, and it never moves
    // back.
    std::size_t current = 0;
    for (std::size_t index = 0; index < capacities.size(); ++index)
    {
        std::uint64_t remaining = capacities[index];
        while (remaining != 0 && current < parts.size())
        {
            MapImgDatabase_t& part = parts[current];
            const std::uint32_t size = part.MapImgSize();
            // A part exactly as large as the space left does not count as fitting. Either
            // condition ensures that the subtraction below cannot wrap.
            if (remaining >= gcSplitUnbounded || size < remaining)
            {
                part.Assign(static_cast<std::uint32_t>(index));
                remaining -= size;
                ++current;
                continue;
            }
            const double ratio = static_cast<double>(remaining) / static_cast<double>(size);
            if (ratio <= gcSplitClosingShare)
                break;
            // With 500 bytes left, a size of 1000 and 90 maps, the ratio is 0.5 and 0.45 * 90 =
            // 40.5 keeps 40 maps. At ratio 0.25 a part of 4 maps gives 0.8, so nothing is cut.
            const auto keep = static_cast<std::size_t>((ratio - gcSplitMargin) *
                                                       static_cast<double>(SplitMapCount(part)));
            if (keep == 0)
                break;
            // The whole part's size goes out of the total before the sizes of its two pieces go
            // in.
            total -= size;
            MapImgDatabase_t cut;
            while (SplitMapCount(cut) < keep)
                SplitMoveFirst(part, cut);
            const std::uint32_t restSize = part.MapImgSize();
            const std::uint32_t cutSize = cut.MapImgSize();
            if (restSize == gcUnknownImageSize || cutSize == gcUnknownImageSize)
            {
                // The cut is put back even on failure, so that its maps are not lost from the
                // parts.
                parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(current), cut);
                return false;
            }
            total += std::uint64_t{restSize} + cutSize;
            // Inserting invalidates the reference to the part, so both sizes were read before. The
            // cut now stands at the current position, and the next round tests it against the same
            // space.
            parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(current), cut);
        }
        if (current == parts.size())
            return true;
        // With capacities 100 and 1000 and one part of 800, the ratio 0.125 leaves the first
        // capacity empty, and the total becomes 800 + 100 = 900. Space left in the last capacity
        // is not counted.
        if (index + 1 < capacities.size())
            total += remaining;
    }
    // Also reached with parts left over, or with no capacities at all; such parts have not been
    // assigned an index here.
    return true;
}

bool SplitDatabaseImpl(const odb::Database_t& mapSet, const std::vector<std::uint64_t>& capacities,
                       std::vector<MapImgDatabase_t>& parts, std::uint64_t& total)
{
    total = 0;
    try
    {
        SplitByProduct(mapSet, parts);
        return SplitSizeParts(parts, total) && SplitDistribute(parts, capacities, total);
    }
    catch (const tdb::BadProductInstallation_t&)
    {
        // An exception of neither caught type passes on to the caller.
        return false;
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
}
} // namespace

bool NMapDatabaseSizeEstimate(const odb::Database_t& mapSet,
                              const std::vector<std::uint64_t>& capacities, std::uint64_t& total)
{
    std::vector<MapImgDatabase_t> parts;
    return SplitDatabaseImpl(mapSet, capacities, parts, total);
}

bool SplitNMapDatabase(const odb::Database_t& mapSet, const std::vector<std::uint64_t>& capacities,
                       std::vector<MapImgDatabase_t>& parts)
{
    // The passes only append, so parts from an earlier call would otherwise be sized and assigned
    // again.
    parts.clear();
    std::uint64_t total = 0;
    return SplitDatabaseImpl(mapSet, capacities, parts, total);
}
} // namespace mic
