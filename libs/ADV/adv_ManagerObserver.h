#pragma once
// What an observer of the adventure collection hears, besides what adventure observers hear
// of every active adventure (adv_Observer.h): an adventure added or re-activated, one removed
// (by id) and the collection cleared. Attach it with Manager_t::Attach.

#include "ADV/adv_Observer.h"

#include <string>

namespace adv
{
class ManagerObserver_t : public Observer_t
{
public:
    virtual void AdventureAdded(const Adventure_t&) {}
    virtual void AdventureDeleted(const std::string&) {}
    virtual void ClearAdventureCollection() {}
};
} // namespace adv
