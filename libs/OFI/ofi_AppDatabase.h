#pragma once
// The application's data store: the one library of the process over the user's geographic
// database, kept in a folder per data version of the application (workspace + "Database/" +
// major + "." + minor + "/") as "AllData.odb" and "FolderData.ofi", each with a ".bak"
// backup. It finds or migrates the running version's folder, loads both files with fallback
// to their backups, sets aside (never deletes) a store file it cannot read, composes a text
// for the user when something failed to load, re-imports orphaned JNX files, removes side
// files nothing names, and saves with a one-time rotation of the files read at the last load
// into the backups. Layout and choices: docs/library.md.
//
// Loading, saving, autosaving and restoring from backups hold the store's recursive mutex;
// the library's own operations lock nothing.

#include "GLO/glo_Optional.h"
#include "OFI/ofi_Database.h"
#include "WIN/win_Mutex.h"
#include "WIN/win_Version.h"

#include <set>
#include <string>
#include <vector>

namespace ofi
{
// The workspace, ending in "/"; asked again while the workspace gives an empty text.
std::wstring AppDataPath();
// "Database/<major>.<minor>/" and the workspace followed by it.
std::wstring VersionRelativePath(const win::Version_t& version);
std::wstring VersionPath(const win::Version_t& version);
// The running version's folder, ending in "/", and the store's files in it.
std::wstring CurrentVersionPath();
std::wstring OdbFilePath();
std::wstring OfiFilePath();
std::wstring OdbFileRelativePath();
std::wstring OfiFileRelativePath();
std::wstring BackupOdbFilePath();
std::wstring BackupOfiFilePath();
// The highest version below the running one's major and minor that has a folder in the
// workspace's "Database/" ("4.1", "4.2.1" as 4.2); unknown when none has.
glo::Optional_t<win::Version_t> GetLastDataVersion();
// GetLastDataVersion at the first call, else 2.0.0.0 when the workspace holds the files of
// the layout before version folders; kept for the process.
const glo::Optional_t<win::Version_t>& LegacyDataVersion();

class AppDatabase_t : public Database_t
{
public:
    // Loads the current version's folder; with nothing found, recovers JNX files; makes the
    // unlisted-data list; registers with the undo coordinator.
    AppDatabase_t();
    AppDatabase_t(const AppDatabase_t&) = delete;
    AppDatabase_t& operator=(const AppDatabase_t&) = delete;
    // Saves nothing.
    ~AppDatabase_t() override = default;

    // (Re)loads the current version's folder, migrating it first when it is missing, and the
    // list file even when no geographic file was found. Never throws for what it cannot read:
    // a store file that exists but cannot be read (damaged, of a newer version, a link) is
    // set aside beside the store (SetAsideUnreadable), the store goes on with what could be
    // read, and the error text tells what failed and where each file set aside lies, or which
    // could not be moved.
    void LoadData();
    // Saves both files when the library is dirty, then clears the flag; throws on a failed
    // write with the flag still set. Writes neither while a file the last load could neither
    // read nor set aside still lies in the store (ofi::Error_t naming it).
    void SaveData();
    // Saves both files whether dirty or not, as SaveData; a failure is logged, marks the
    // library dirty and is told to the user (gui::Ask) with its reason, once until a save
    // succeeds again.
    void AutoSaveData();
    // One file each: a file read intact at the last load first becomes the backup (once);
    // then the file is replaced whole through win::SafeReplace, a link at its path taken away
    // first (never followed). A failed write throws. A file the last load could neither read
    // nor set aside is never written over: while it lies there, the save writes nothing and
    // throws ofi::Error_t asking the user to move it.
    void SaveDatabase();
    void SaveListData();
    // After a failed load: puts the backups read in the places of their main files, which
    // were missing or set aside (a backup that cannot be copied there stays loaded, and the
    // next save writes the main file), keeps what the store holds of a file of which nothing
    // was read, and recovers JNX files. Deletes nothing and throws nothing for the files.
    void LoadBackup();
    // Imports the files of the JNX folder that no overlay records into a new list
    // "Recovered Corvaine Data".
    void RecoverJnxData();
    // The text of the last load for the user, unknown when everything was read: what failed,
    // where the files set aside lie and which could not be moved. The store shows it nowhere;
    // the program that opens it shows it once after loading (docs/library.md).
    glo::Optional_t<std::wstring> GetErrorString() const { return mErrorString; }
    // Nothing was found, or both files were read from their main files at the last load.
    bool IsValid() const;
    // The load flags and the error text, then the library's Clear.
    void Clear() override;

    // Side files of the database that no record names are deleted.
    void CleanupTrackSegmentFiles();
    void CleanupGeocacheLogFiles();
    void CleanupGeotaggedPhotos();
    // Deletes the files directly in the folder whose name with extension is not in the set;
    // a failed deletion is logged and the others go on.
    static void CleanUpUnusedDataFiles(const std::set<std::wstring>& names,
                                       const std::wstring& folder);

private:
    // The store files a load could not read: where they were set aside, and those that
    // could not be moved.
    struct Unreadable_t
    {
        std::vector<std::wstring> mSetAside;
        std::vector<std::wstring> mStuck;
    };

    // One file's load: main, else backup; the text it adds, and each file that exists but
    // cannot be read set aside (SetAsideUnreadable). Returns whether the main file or its
    // backup exists.
    bool LoadDatabaseFiles(std::wstring& text, Unreadable_t& unreadable);
    void LoadListFiles(std::wstring& text, Unreadable_t& unreadable);
    static void SetAside(const std::wstring& path, Unreadable_t& unreadable);
    // Throws, naming them, when some of the paths are store files the last load could not
    // move that still lie there; forgets those that are gone.
    void KeepStuckFiles(const std::vector<std::wstring>& paths);
    // The text telling where they lie; empty when there were none.
    static std::wstring UnreadableText(const Unreadable_t& unreadable);

    // What the last load read. Saving leaves them as they are.
    bool mDatabaseLoaded = false;
    bool mListDataLoaded = false;
    bool mDatabaseBackupLoaded = false;
    bool mListDataBackupLoaded = false;
    bool mNothingFound = false;
    // The main files read at the last load that the next save turns into the backups.
    bool mRotateDatabase = false;
    bool mRotateListData = false;
    // The store files the last load could neither read nor set aside.
    std::vector<std::wstring> mStuck;
    // A failed autosave was told; cleared by a save that succeeds.
    bool mSaveFailureTold = false;
    glo::Optional_t<std::wstring> mErrorString;
    win::Mutex_t mMutex;
};

// The store of the process, built and loaded on the first call (safely from any thread).
AppDatabase_t& AppDatabase();

// Hands the adventure library the running version's folder and the store's geographic
// database as its visits database. The application calls it at start-up.
void InstallAppDatabaseHooks();
} // namespace ofi
