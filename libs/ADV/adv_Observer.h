#pragma once
// What an observer of an adventure hears: every change of the adventure's own database (the
// notifications of odb::StdObserver_t, empty here), and the adventure's own notices that its
// database changed or that metadata of a kind changed. Attach it with Adventure_t::Attach.

#include "ADV/adv_MetadataType.h"
#include "ODB/database/odb_Observer.h"

namespace adv
{
class Adventure_t;

class Observer_t : public odb::StdObserver_t
{
public:
    virtual void DatabaseUpdated(const Adventure_t&) {}
    virtual void MetadataUpdated(const Adventure_t&, MetadataType_t) {}
};
} // namespace adv
