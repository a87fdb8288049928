/*
 * Hands out routers from one replaceable factory shared by the whole program, and falls back to a
 * map-based router while that factory is empty.
 */
#include "ADV/adv_RouteRegeneration.h"

#include "ART/art_AutoRouter.h"
#include "MPL/factory/mpl_MapFactory.h"

#include <utility>

namespace adv
{
namespace
{
// Holds the thread's map factory for as long as the router that uses it.
struct FactoryHolder_t
{
    mpl::MapFactory_t mThreadFactory = mpl::MapFactory();
};

// The holder stands first because bases are constructed in the order listed: mThreadFactory must
// exist before art::AutoRouter_t is given it, and is destroyed only after that router.
class MapsRouter_t : private FactoryHolder_t, public art::AutoRouter_t
{
public:
    MapsRouter_t(odb::Route_t& route, odb::Database_t& database)
        : art::AutoRouter_t(route, mThreadFactory, database)
    {
    }
};

RouterFactory_t& InstalledFactory()
{
    static RouterFactory_t scFactory;
    return scFactory;
}
} // namespace

RouterFactory_t SetRouterFactory(RouterFactory_t factory)
{
    return std::exchange(InstalledFactory(), std::move(factory));
}

std::unique_ptr<art::DirectRouter_t> MakeRouter(odb::Route_t& route, odb::Database_t& database)
{
    if (const RouterFactory_t& factory = InstalledFactory())
        return factory(route, database);
    return std::make_unique<MapsRouter_t>(route, database);
}
} // namespace adv
