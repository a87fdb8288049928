#include "ADV/adv_ManagerBroadcaster.h"

#include "ADV/adv_ManagerObserver.h"

namespace adv
{
namespace
{
template <class Event> auto ToCollectionObservers(Event event)
{
    return [event](odb::Observer_t& observer)
    {
        if (auto* collectionObserver = dynamic_cast<ManagerObserver_t*>(&observer))
            event(*collectionObserver);
    };
}
} // namespace

void ManagerBroadcaster_t::AdventureAdded(const Adventure_t& adventure)
{
    Notify(ToCollectionObservers([&](ManagerObserver_t& observer)
                                 { observer.AdventureAdded(adventure); }));
}

void ManagerBroadcaster_t::AdventureDeleted(const std::string& adventureId)
{
    Notify(ToCollectionObservers([&](ManagerObserver_t& observer)
                                 { observer.AdventureDeleted(adventureId); }));
}

void ManagerBroadcaster_t::ClearAdventureCollection()
{
    Notify(ToCollectionObservers([](ManagerObserver_t& observer)
                                 { observer.ClearAdventureCollection(); }));
}
} // namespace adv
