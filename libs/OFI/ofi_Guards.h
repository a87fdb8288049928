#pragma once
// Scope guards of the library's bookkeeping: its notifications held back, and its geographic
// database recording into no journal, each restored on every way out.

#include "JNL/jnl_Database.h"
#include "OFI/ofi_Broadcaster.h"

namespace ofi::detail
{
// Holds the broadcaster's notifications back; the setting before comes back.
class NotificationsHeld_t
{
public:
    explicit NotificationsHeld_t(Broadcaster_t& broadcaster)
        : mBroadcaster(broadcaster), mBefore(broadcaster.NotifyEnabled())
    {
        mBroadcaster.SetNotifyEnabled(false);
    }
    ~NotificationsHeld_t() { mBroadcaster.SetNotifyEnabled(mBefore); }
    NotificationsHeld_t(const NotificationsHeld_t&) = delete;
    NotificationsHeld_t& operator=(const NotificationsHeld_t&) = delete;

private:
    Broadcaster_t& mBroadcaster;
    bool mBefore;
};

// Detaches the recording journal; the journal that recorded before records again.
class JournalDetached_t
{
public:
    explicit JournalDetached_t(jnl::Database_t& database)
        : mSaver(database, database.recording_journal())
    {
        database.record_to(nullptr);
    }
    JournalDetached_t(const JournalDetached_t&) = delete;
    JournalDetached_t& operator=(const JournalDetached_t&) = delete;

private:
    const jnl::Database_t::Saver_t mSaver;
};
} // namespace ofi::detail
