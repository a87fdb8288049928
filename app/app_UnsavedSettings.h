#pragma once
// Settings that cannot be written: told once per run, in a box naming the folder, while the
// program goes on with the settings it has in memory.

#include "app_Dialogs.h"

#include "WIN/linux/win_LinuxRegistryStore.h"

#include <QObject>

#include <string>

namespace app
{
// The box's text for the settings folder and the errno of the failed write (0: not known).
std::wstring UnsavedSettingsText(const std::wstring& folder, int error);

// For its life, the store's first failed write is told in a box on the thread of this
// object, whichever thread wrote.
class UnsavedSettingsBox_t
{
public:
    UnsavedSettingsBox_t(win::LinuxRegistryStore_t& store, DialogsIntf_t& dialogs);
    ~UnsavedSettingsBox_t();
    UnsavedSettingsBox_t(const UnsavedSettingsBox_t&) = delete;
    UnsavedSettingsBox_t& operator=(const UnsavedSettingsBox_t&) = delete;

private:
    win::LinuxRegistryStore_t& mStore;
    // The boxes still queued go with it.
    QObject mContext;
};
} // namespace app
