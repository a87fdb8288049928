/*
 * Forces the first use of each shared drawing object from one constructor and discards what the
 * calls return; the built objects live on in their own functions, not in this class. It goes from
 * brushes, pens, colours, fonts and symbols through options, units and display settings to the
 * feature tables and the filters. A step that throws ends the constructor, so the steps after it
 * have not run.
 */
#include "MAP/map_RenderingSingletonInitializer.h"

#include "MAP/linux/map_BrushCache.h"
#include "MAP/linux/map_FontCache.h"
#include "MAP/linux/map_ImageBroadcaster.h"
#include "MAP/linux/map_PenCache.h"
#include "MAP/map_ApplicationOptions.h"
#include "MAP/map_Color.h"
#include "MAP/map_ColorReplacementTable.h"
#include "MAP/map_Constants.h"
#include "MAP/map_DisplaySettings.h"
#include "MAP/map_FeatureTypes.h"
#include "MAP/map_MapFilters.h"
#include "MAP/map_PresetFilters.h"
#include "MAP/map_SymbolTables.h"

#include "MAT/mat_UnitConverterTable.h"
#include "MAT/mat_Units.h"
#include "MPL/filter/mpl_Filter.h"
#include "MPL/labels/mpl_TitleCase.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"

namespace map
{
// No lock is taken: every step is a function-local static, whose first use the language
// already makes safe against concurrent first calls.
RenderingSingletonInitializer_t::RenderingSingletonInitializer_t()
{
    InitializeBrushTables();
    InitializePenTables();
    InitializeColorTables();
    InitializeColorReplacementTable();
    InitializeFontTable();
    // Covers the default, override and NOAA symbol sets; the IALA set still waits for its first
    // look-up.
    InitializeSymbolTables();
    ApplicationOptions();
    mat::Units();
    mat::UnitConverterTable();
    MapDetailTable();
    DisplaySettings();
    // The broadcaster is shared, but the list it hands out belongs to the calling thread.
    ImageBroadcaster()->GetMapImageList();
    MapAreas();
    MapLines();
    MapPoints();
    DefaultAreaZOrderFilters();
    DefaultLineZOrderFilters();
    MarineAreaZOrderFilters();
    MarineLineZOrderFilters();
    FishingAreaZOrderFilters();
    FishingLineZOrderFilters();
    InitializeFilterTypes();
    mpl::BoundingPolyFilter();
    mpl::CardExtentsFilter();
    mpl::ClipRegionFilter();
    mpl::AllContourLineFilter();
    mpl::CityPointFilter();
    mpl::ExcludePointFilter();
    mpl::ExcludeDepthFilter();
    mpl::InitializeCustomDrawTypes();
    mpl::InitializeStringTables();
}
} // namespace map
