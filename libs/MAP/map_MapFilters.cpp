/*
 * Builds the ordered area and line layers and the single point filter for a tile type. The fixed
 * layer tables are made on first use and shared. GenerateFilters copies the table for the tile, or
 * asks an installable source for a standard tile's areas, then adds the display settings'
 * exclusions to the copies. GenerateNearestFilters runs the same path and merges the layers into
 * one filter per kind, so a nearest search follows the same settings as drawing.
 */
#include "MAP/map_MapFilters.h"

#include "MAP/map_DisplaySettings.h"
#include "MAP/map_PresetFilters.h"

#include "GLO/glo_Assert.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_Product.h"
#include "TDB/tdb_ProductSelection.h"

#include <atomic>
#include <initializer_list>

namespace map
{
namespace
{
// Collects the elements of one draw layer.
class LayerElements_t
{
public:
    // Every type from first to last with all subtypes.
    LayerElements_t& AllOf(std::uint16_t first, std::uint16_t last)
    {
        // The counter is wider than the type, so a last of 0xFFFF still ends the loop; a 16-bit
        // counter would wrap to 0. AllOf(0x4d, 0x4f) inserts three elements, and a first above
        // last inserts none.
        for (std::uint32_t type = first; type <= last; ++type)
            mLayer.insert(mpl::FilterElement_t(static_cast<std::uint16_t>(type), nullptr, 0).All());
        return *this;
    }
    LayerElements_t& AllOf(std::uint16_t type) { return AllOf(type, type); }
    LayerElements_t& Of(std::uint16_t type, std::initializer_list<std::uint8_t> subtypes)
    {
        mLayer.insert(mpl::FilterElement_t(type, subtypes.begin(), subtypes.size()));
        return *this;
    }
    // The subtypes from first to last.
    LayerElements_t& OfRange(std::uint16_t type, std::uint8_t first, std::uint8_t last)
    {
        // Counted in unsigned for the same reason: a last of 255 would never be passed by an 8-bit
        // counter. Both ends are included, so 3 to 13 adds eleven subtypes.
        for (unsigned subtype = first; subtype <= last; ++subtype)
            mLayer.insert(mpl::FilterElement_t(type, static_cast<std::uint8_t>(subtype)));
        return *this;
    }
    // Lets a finished chain stand directly as an entry of a FilterList_t; the filter is copied
    // out, so the temporary collector may go.
    operator mpl::Filter_t() const { return mLayer; }

private:
    mpl::Filter_t mLayer{mpl::Filter_t::Inclusive};
};

// The chained calls return references to this temporary, so convert the chain to a filter within
// the same expression and don't keep the reference.
LayerElements_t DrawLayer()
{
    return LayerElements_t();
}

// The transparent areas, drawn over the others; the lists differ in the subtypes of 0x8c.
mpl::Filter_t TransparentAreaLayer(std::initializer_list<std::uint8_t> subtypes0x8c)
{
    // Type 0x50 lies between the two ranges and is not in this layer.
    return DrawLayer()
        .AllOf(0x4d, 0x4f)
        .AllOf(0x51, 0x53)
        .Of(0x87, {1, 2, 3})
        .Of(0x8c, subtypes0x8c);
}

void DefaultCustomAreaLayers(std::uint32_t productId, FilterList_t& layers)
{
    // With no open custom types the list is left as it came, which GenerateFilters reads as a
    // request for the default layers.
    const mpl::CustomDrawTypes_t* types = mpl::CustomDrawTypes(productId);
    if (types != nullptr && types->IsOpen())
        types->GetAreaZOrder(true, layers);
}

// Null stands for DefaultCustomAreaLayers. Atomic, so a source can be exchanged while another
// thread generates filters.
std::atomic<CustomAreaLayersSource_t> gCustomAreaLayersSource{nullptr};

void AddToEachLayer(FilterList_t& layers, const mpl::Filter_t& exclusions)
{
    // Changes the layers in place, so pass a copy and not one of the shared tables.
    for (mpl::Filter_t& layer : layers)
        layer += exclusions;
}

// An empty inclusive filter would pass every type: what the user hid matches nothing.
void MatchNothingWhenEmpty(mpl::Filter_t& filter)
{
    if (filter.empty())
        filter = MatchNothingFilter();
}
} // namespace

const FilterList_t& DefaultAreaZOrderFilters()
{
    // List order is drawing order: a later layer lies over the earlier ones, so moving an entry
    // changes what hides what.
    static const FilterList_t layers = {
        DrawLayer().Of(0x81, {4}),  IsoAreaFilter(),
        LandAreaFilter(),           CityAreaFilter(),
        ParkAreaFilter(),           WoodsAreaFilter(),
        ManMadeAreaFilter(),        WaterAreaFilter(),
        DrawLayer().Of(0x8e, {8}),  RunwayAreaFilter(),
        DrawLayer().Of(0x8e, {17}), DrawLayer().Of(0x89, {15}),
        MiscAreaFilter(),           TransparentAreaLayer({0, 1, 2, 4, 5, 6}),
        DrawLayer().Of(0x81, {5}),
    };
    return layers;
}

const FilterList_t& DefaultLineZOrderFilters()
{
    // Type 0x48 is split by subtype: 0, 1 and 2 join types 0x01, 0x02 and 0x03 in the last three
    // layers, while 3 to 13 and 15 to 17 stay in the broad second layer.
    static const FilterList_t layers = {
        DrawLayer().AllOf(0x1c, 0x1e).Of(0x4b, {2, 3, 4}),
        DrawLayer()
            .AllOf(0x00)
            .AllOf(0x04, 0x16)
            .AllOf(0x18, 0x1b)
            .AllOf(0x1f, 0x2b)
            .AllOf(0x2d, 0x2f)
            .AllOf(0x40, 0x41)
            .AllOf(0x43, 0x46)
            .AllOf(0x49, 0x4a)
            .AllOf(0x4c, 0x6d)
            .OfRange(0x48, 3, 13)
            .Of(0x48, {15, 16, 17})
            .Of(0x4b, {1}),
        DrawLayer().AllOf(0x47),
        DrawLayer().AllOf(0x03).Of(0x48, {2}),
        DrawLayer().AllOf(0x02).Of(0x48, {1}),
        DrawLayer().AllOf(0x01).Of(0x48, {0}),
    };
    return layers;
}

const FilterList_t& MarineAreaZOrderFilters()
{
    static const FilterList_t layers = []
    {
        // The loop below gives subtypes 16 down to 8 of type 0x83 a layer each, nine in all, so
        // their order among themselves is fixed.
        FilterList_t built = {DrawLayer().Of(0x87, {0}), DrawLayer().Of(0x87, {4})};
        // Depth areas from the deepest class up.
        for (int depth = 16; depth >= 8; --depth)
            built.push_back(DrawLayer().Of(0x83, {static_cast<std::uint8_t>(depth)}));
        const FilterList_t rest = {
            IsoAreaFilter(),
            LandAreaFilter(),
            CityAreaFilter(),
            DrawLayer().Of(0x86, {1, 18}),
            DrawLayer().OfRange(0x8a, 1, 7),
            WoodsAreaFilter(),
            ManMadeAreaFilter(),
            WaterAreaFilter(),
            DrawLayer().OfRange(0x8b, 0, 16),
            RunwayAreaFilter(),
            DrawLayer().Of(0x89, {15}),
            DrawLayer().Of(0x84, {8, 9}),
            DrawLayer().Of(0x85, {3, 8}),
            DrawLayer().Of(0x8a, {0}),
            DrawLayer().Of(0x86, {2, 10, 17}),
            TransparentAreaLayer({0, 1, 2, 3, 4, 5, 6, 7}),
            DrawLayer().Of(0x81, {5}),
        };
        // Appended after the depth layers, so land and the other areas are drawn over them.
        built.insert(built.end(), rest.begin(), rest.end());
        return built;
    }();
    return layers;
}

const FilterList_t& MarineLineZOrderFilters()
{
    static const FilterList_t layers = {MarineLineFilter()};
    return layers;
}

const FilterList_t& FishingAreaZOrderFilters()
{
    static const FilterList_t layers = {
        DrawLayer().Of(0x87, {0}),
        DrawLayer().Of(0x87, {4}),
        DrawLayer().Of(0x83, {1}),
        LandAreaFilter(),
        WaterAreaFilter(),
        DrawLayer().OfRange(0x8b, 0, 16),
        DrawLayer().Of(0x84, {8, 9}),
        DrawLayer().Of(0x85, {3, 8}),
        DrawLayer().Of(0x86, {2, 10, 17}),
        TransparentAreaLayer({0, 1, 2, 3, 4, 5, 6, 7}),
        DrawLayer().Of(0x81, {5}),
    };
    return layers;
}

const FilterList_t& FishingLineZOrderFilters()
{
    static const FilterList_t layers = {FishingLineFilter()};
    return layers;
}

mpl::Filter_t MatchNothingFilter()
{
    // One element keeps the filter from being empty, since an empty inclusive filter passes
    // everything. This relies on no feature having type 0xFFFF.
    return mpl::Filter_t(mpl::FilterElement_t(0xFFFF, nullptr, 0), mpl::Filter_t::Inclusive);
}

CustomAreaLayersSource_t InstallCustomAreaLayersSource(CustomAreaLayersSource_t source)
{
    // Returns the source that was installed before, so a caller can put it back; installing null
    // restores the default.
    return gCustomAreaLayersSource.exchange(source);
}

void GenerateFilters(const tdb::ProductSelection_t& selection, FilterList_t& areaLayers,
                     FilterList_t& lineLayers, mpl::Filter_t& points, TileType_t tile)
{
    areaLayers.clear();
    lineLayers.clear();
    points.clear();

    const FilterList_t* lines = nullptr;
    switch (tile)
    {
    case TileStandard:
    {
        std::uint32_t productId = 0;
        try
        {
            productId = selection.CurrentProduct().mId;
        }
        catch (const tdb::NoProductSelected_t&)
        {
            glo::Assert(false, __FILE__, __LINE__);
        }
        // Loaded once, so the null test and the call use the same pointer even if another source
        // is installed in between.
        const CustomAreaLayersSource_t source = gCustomAreaLayersSource.load();
        (source != nullptr ? source : DefaultCustomAreaLayers)(productId, areaLayers);
        // A source that adds nothing selects the built-in order. Line layers come from the default
        // table in either case.
        if (areaLayers.empty())
            areaLayers = DefaultAreaZOrderFilters();
        lines = &DefaultLineZOrderFilters();
        break;
    }
    case TileFishing:
        areaLayers = FishingAreaZOrderFilters();
        lines = &FishingLineZOrderFilters();
        break;
    case TileMarine:
        areaLayers = MarineAreaZOrderFilters();
        lines = &MarineLineZOrderFilters();
        break;
    default:
        glo::Assert(false, __FILE__, __LINE__);
        // Leaves before the null lines pointer could be dereferenced.
        return;
    }

    const DisplayFeatureSettings_t& features = DisplaySettings().FeatureSettings();
    AddToEachLayer(areaLayers, features.AreaExclusiveFilter());

    const mpl::Filter_t lineExclusions = features.LineExclusiveFilter();
    // Each layer is taken by value because the table is shared and must not pick up this call's
    // exclusions.
    for (mpl::Filter_t layer : *lines)
    {
        layer += lineExclusions;
        // A layer emptied by the exclusions is dropped, as it would otherwise pass every type. The
        // result can thus be shorter than the table, so don't match the two by index.
        if (!layer.empty())
            lineLayers.push_back(layer);
    }

    const mpl::Filter_t pointExclusions = features.PointExclusiveFilter();
    if (tile == TileFishing)
    {
        // Fishing tiles begin by excluding all points and then name the kinds to show; the other
        // tiles add only exclusions, among them the contour and fishing points shown here.
        points += ExcludeAllPointsFilter();
        points += IncludeTideStationsFilter();
        points += IncludeCurrentStationsFilter();
        points += IncludeNavaidPointsFilter();
        points += pointExclusions;
        points += IncludeContourPointsFilter();
        points += IncludeFishingPointsFilter();
    }
    else
    {
        points += pointExclusions;
        points += ExcludeContourPointsFilter();
        points += ExcludeFishingPointsFilter();
    }
}

void GenerateNearestFilters(const tdb::ProductSelection_t& selection, mpl::Filter_t& areas,
                            mpl::Filter_t& lines, mpl::Filter_t& points, TileType_t tile)
{
    for (mpl::Filter_t* filter : {&areas, &lines, &points})
    {
        // Callers may pass used filters, so both the elements and the mode are reset before layers
        // are merged in.
        filter->clear();
        filter->make_inclusive();
    }
    FilterList_t areaLayers;
    FilterList_t lineLayers;
    GenerateFilters(selection, areaLayers, lineLayers, points, tile);
    if (tile == TileStandard)
    {
        // Added for searching only. GenerateFilters has already applied the area exclusions to its
        // own layers, so this late one needs them added here.
        mpl::Filter_t survey = PublicLandSurveyFilter();
        survey += DisplaySettings().FeatureSettings().AreaExclusiveFilter();
        areaLayers.push_back(survey);
    }
    // Merging gives up the drawing order, which a search for matching types does not need.
    for (const mpl::Filter_t& layer : areaLayers)
        areas += layer;
    for (const mpl::Filter_t& layer : lineLayers)
        lines += layer;
    // If the exclusions removed every line layer, for example, the merged filter is still empty
    // here and would match all lines.
    MatchNothingWhenEmpty(areas);
    MatchNothingWhenEmpty(lines);
}
} // namespace map
