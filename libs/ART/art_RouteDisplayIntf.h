#pragma once
// What follows a calculation on the owner's thread: its start, its end and how, the progress and
// the leg being calculated. The host application implements it; every operation does nothing
// unless overridden.

#include "GLO/glo_Exception.h"

#include <string>

namespace art
{
class RouteDisplayIntf_t
{
public:
    virtual ~RouteDisplayIntf_t() = default;
    virtual void RouteStarted() {}
    virtual void RouteCompleted() {}
    virtual void RouteCancelled() {}
    virtual void RouteError(const glo::Exception_t&) {}
    virtual void ProgressChanged(unsigned) {}
    virtual void SegmentChanged(const std::wstring&) {}
};
} // namespace art
