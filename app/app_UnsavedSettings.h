#pragma once
// Settings that cannot be read or written, or were damaged: told in a box naming the file or
// what refused, while the program goes on with the settings it has in memory.

#include "app_Dialogs.h"

#include "WIN/linux/win_LinuxRegistryStore.h"

#include <QObject>

#include <string>

namespace app
{
// The box's text for what the store met with the settings file.
std::wstring UnsavedSettingsText(const win::SettingsTrouble_t& trouble);

// For its life, what the store met reading its file and its first failed write are told in
// a box on the thread of this object, whichever thread met them.
class UnsavedSettingsBox_t
{
public:
    UnsavedSettingsBox_t(win::LinuxRegistryStore_t& store, DialogsIntf_t& dialogs);
    // Once it returns, the store no longer calls into the box.
    ~UnsavedSettingsBox_t();
    UnsavedSettingsBox_t(const UnsavedSettingsBox_t&) = delete;
    UnsavedSettingsBox_t& operator=(const UnsavedSettingsBox_t&) = delete;

private:
    win::LinuxRegistryStore_t& mStore;
    // The boxes still queued go with it.
    QObject mContext;
};
} // namespace app
