#pragma once
// A recorded change: it can reverse itself on its database. The markers that bracket a
// transaction answer true to StopPlayback (its start) or StartPlayback (its end).

#include "JNL/jnl_Namespace.h"

namespace jnl
{
class Action_t
{
public:
    Action_t() = default;
    Action_t(const Action_t&) {}
    Action_t& operator=(const Action_t&) { return *this; }
    virtual ~Action_t() = default;

    virtual void Undo() const = 0;
    // True for the end-of-transaction marker, where a playback begins.
    virtual bool StartPlayback() const { return false; }
    // True for the start-of-transaction marker, where a playback ends.
    virtual bool StopPlayback() const { return false; }
    // Called when the action is discarded by Journal_t::clear.
    virtual void Cleanup() {}
    virtual Action_t* Clone() const = 0;
};
} // namespace jnl
