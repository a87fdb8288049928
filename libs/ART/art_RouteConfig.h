#pragma once
// The routing engine's configuration for one calculation: made from a set of route preferences
// for the maps of one product, or the engine's plain defaults when a calculation has none.
//
// A configuration may carry two heap blocks, its avoid list and its avoid areas (malloc'ed
// records the engine reads through the pointers). They belong to the object that holds them
// when they are attached and are released with free when it goes. A copy takes every other
// field and starts without blocks, so that no block is ever released twice.

#include "GLO/glo_AutoPtr.h"
#include "ODB/settings/odb_RoutePreferencesIntf.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"

namespace art
{
class RouteConfig_t : public MDB_rte_cfg_type
{
public:
    // Every field zero, both blocks empty.
    RouteConfig_t();
    RouteConfig_t(const RouteConfig_t& other);
    // Releases this object's blocks, then copies as the copy constructor does.
    RouteConfig_t& operator=(const RouteConfig_t& other);
    ~RouteConfig_t();
};

// The engine's defaults (MDB_init_route_config), built once on first use from any thread and
// then only read.
const RouteConfig_t& DefaultRouteConfig();

// The configuration for the preferences, routed on the maps of product `product`: the vehicle
// class or activity of the vehicle type, the avoidances (on the road-class levels, or on the
// link-type levels for products of the NT data format), the calculation type, the custom
// speeds and the truck data. A bad calculation type or hazmat type is logged and replaced by
// the fastest mode or by no hazard. Speeds and dimensions outside the 16-bit fields are held
// to their range (not a number: 0). Throws tdb::ProductDir_t::ProductNotFound_t for a product
// that is not installed.
glo::AutoPtr<RouteConfig_t> RouteConfig(const odb::RoutePreferencesIntf_t& preferences,
                                        unsigned product);
} // namespace art
