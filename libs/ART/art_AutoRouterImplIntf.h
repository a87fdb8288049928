#pragma once
// The routing service as the route builder on the routing worker sees it: what one calculation
// reports back (the leg being calculated, the progress).

#include "THR/thr_Interface.h"

#include <string>

namespace art
{
class AutoRouterImplIntf_t : public thr::Interface_t
{
public:
    // The text of the leg being calculated ("From ... to ...", or a via's name).
    virtual void SegmentChanged(const std::wstring& text) = 0;
    // Percent of the calculation done, 0 to 100.
    virtual void ProgressChanged(const unsigned& percent) = 0;
};
} // namespace art
