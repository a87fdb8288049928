#pragma once
// The settings tree under "RegistryRoot" of the user-defaults file, kept in memory and
// written back whole shortly after a change, and at exit.

#include "WIN/win_CallbackTimer.h"
#include "WIN/win_FileException.h"
#include "WIN/win_Mutex.h"
#include "WIN/win_PropertyList.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace win
{
// The largest settings file the store reads, and so the largest it writes.
inline constexpr std::uint64_t gcSettingsFileLimit = 16 * 1024 * 1024;

// What the store met with its file that the user is to know.
struct SettingsTrouble_t
{
    enum Kind_t
    {
        // The file is there but could not be read: not open to the user, a folder, a link
        // (which is never followed) or anything else that is not a regular file. Nothing was
        // read; the file is left as it is and never written over.
        eNotRead,
        // The file was read and is damaged: it is kept aside, and a new one is written.
        eSetAside,
        // The file was read and is damaged, and it could not be set aside: it is left as it
        // is and never written over.
        eNotSetAside,
        // A write of the settings failed, or was not tried for a document over the limit; the
        // changes stay pending.
        eNotSaved,
    };

    Kind_t kind;
    // The settings file.
    std::wstring file;
    // eSetAside: the name the damaged file is kept as.
    std::wstring aside;
    // But for eSetAside and a document over the limit, the error naming what refused and why.
    std::optional<FileError_t> cause;
    // eSetAside, eNotSetAside: the file is larger than gcSettingsFileLimit rather than
    // damaged. eNotSaved: the settings would make a file larger than that, and the file is
    // left as it was.
    bool tooLarge = false;
};

// Every access to the tree holds Mutex(); any thread may read and write settings. The file
// is read once, at construction, only when it is a regular file reached without a link at
// its name. A missing file gives an empty tree. One that cannot be read is left as it is. A
// damaged one (no settings document), or one beyond gcSettingsFileLimit, is renamed to its
// path with ".damaged" added, or ".damaged-2" up to ".damaged-100" when that is taken, never over
// another file. When it could not be read or set aside the tree starts empty and the store
// never writes over it. A path that is not absolute (no config folder) keeps the settings in
// memory only.
class LinuxRegistryStore_t : public CallbackTimer_t, public TimerEventIntf_t
{
public:
    using TroubleHandler_t = std::function<void(const SettingsTrouble_t& trouble)>;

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
    // folder first). False when that failed, when the document would be larger than
    // gcSettingsFileLimit (a file the next start could not read) or when the file may not be
    // written over (it could not be read or set aside); the old file is then untouched and the
    // changes stay pending.
    bool Synchronize();
    // What reading the file met (a file that could not be read or was damaged) is told to
    // the first handler set, at once, on the thread that sets it; the first failed write of
    // the store's life to the handler set then, on the thread that wrote; later failures are
    // not told, as the settings stay in memory meanwhile. An empty handler tells nobody.
    // Setting a handler waits for a call of the one before that is still running on another
    // thread, so that the old handler's owner may go once this returns: a handler must not
    // set the handler or write the settings, nor wait for a thread that may.
    void OnTrouble(TroubleHandler_t handler);
    void HandleTimeout() override;

    const std::wstring& Path() const { return mPath; }

protected:
    // Writes the whole document to the open temporary file; throws win::Error_t on failure.
    virtual void WriteContents(int fd, const std::string& document);

private:
    void Load();
    // Keeps the document's domain and tree; false when it is no settings document.
    bool Take(const std::string& bytes);
    // Renames a damaged file to the first free name of its set-aside copies; the store never
    // writes over one it could not move.
    void SetAside(const std::string& path);

    std::wstring mPath;
    Mutex_t mMutex;
    // The user-defaults domain without its "RegistryRoot" entry, which mTree holds.
    PlistDict_t mDomain;
    PlistDict_t mTree;
    bool mPending = false;
    bool mWritable = true;
    // Held while the handler is set or called, and over what it is told.
    std::mutex mTelling;
    // What reading the file met, until it is told.
    std::optional<SettingsTrouble_t> mLoadTrouble;
    bool mWriteFailureTold = false;
    TroubleHandler_t mHandler;
};

// The process-wide store of the file SettingsFilePath(), made on first use; it installs
// itself as the reader of user-default flags (win::SetUserDefaultFlagReader).
LinuxRegistryStore_t& LinuxRegistryStore();
// $XDG_CONFIG_HOME/Orvelt/<bundle id>.plist
std::wstring SettingsFilePath();
} // namespace win
