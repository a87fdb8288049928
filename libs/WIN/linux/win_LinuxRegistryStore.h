#pragma once
// The settings tree under "RegistryRoot" of the user-defaults file, kept in memory and
// written back whole shortly after a change, and at exit.

#include "WIN/win_CallbackTimer.h"
#include "WIN/win_Mutex.h"
#include "WIN/win_PropertyList.h"

#include <functional>
#include <optional>
#include <string>

namespace win
{
// Every access to the tree holds Mutex(); any thread may read and write settings. The file
// is read once, at construction: a missing file gives an empty tree, a damaged or
// unreadable one is renamed to its path with ".damaged" added and the tree starts empty
// (when it cannot be moved aside the store never writes over it). A path that is not
// absolute (no config folder) keeps the settings in memory only.
class LinuxRegistryStore_t : public CallbackTimer_t, public TimerEventIntf_t
{
public:
    // Told the folder of the file and the errno of the failure (0 when it is not known).
    using WriteFailed_t = std::function<void(const std::wstring& folder, int error)>;

    // The store of the user-defaults file at that path.
    explicit LinuxRegistryStore_t(const std::wstring& path);
    // Writes changes that are still pending.
    ~LinuxRegistryStore_t() override;

    Mutex_t& Mutex() { return mMutex; }
    // The root dictionary; use it while holding Mutex().
    PlistDict_t& Tree() { return mTree; }
    // A boolean (or non-zero integer) entry at the top level of the user defaults.
    bool UserDefaultFlag(const std::string& key);
    // A text entry at the top level of the user defaults; unknown when absent or no text.
    std::optional<std::wstring> UserDefaultString(const std::wstring& key);
    // Sets or removes a top-level entry (never "RegistryRoot") and asks for a write-back.
    void SetUserDefault(const std::wstring& key, const PlistValue_t& value);
    void RemoveUserDefault(const std::wstring& key);

    // Asks for a write-back: the main run loop writes the tree 1 ms after the last request.
    void Save();
    // Writes the user-defaults file now, mode 0600, through win::SafeReplace (making its
    // folder first). False when that failed, or when a damaged file could not be set aside;
    // the old file is then untouched and the changes stay pending.
    bool Synchronize();
    // The first failed write of the store's life is told to the handler, on the thread that
    // wrote; later ones are not, as the settings stay in memory meanwhile. An empty handler
    // tells nobody.
    void OnWriteFailed(WriteFailed_t handler);
    void HandleTimeout() override;

    const std::wstring& Path() const { return mPath; }

protected:
    // Writes the whole document to the open temporary file; throws win::Error_t on failure.
    virtual void WriteContents(int fd, const std::string& document);

private:
    void Load();
    // Renames a damaged file to its path with ".damaged"; the store never writes over one
    // it could not move.
    void SetAside(const std::string& path);
    void TellWriteFailed(int error);

    std::wstring mPath;
    Mutex_t mMutex;
    // The user-defaults domain without its "RegistryRoot" entry, which mTree holds.
    PlistDict_t mDomain;
    PlistDict_t mTree;
    bool mPending = false;
    bool mWritable = true;
    // Why the file may not be written over (mWritable false): the errno of setting it aside.
    int mUnwritableError = 0;
    WriteFailed_t mWriteFailed;
    bool mWriteFailureTold = false;
};

// The process-wide store of the file SettingsFilePath(), made on first use; it installs
// itself as the reader of user-default flags (win::SetUserDefaultFlagReader).
LinuxRegistryStore_t& LinuxRegistryStore();
// $XDG_CONFIG_HOME/Orvelt/<bundle id>.plist
std::wstring SettingsFilePath();
} // namespace win
