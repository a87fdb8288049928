// The application's data store: paths, migration, loading with fallback to the backups,
// saving with the one-time rotation, and restoring from the backups.

#include "OFI/ofi_AppDatabase.h"
#include "DOC/doc_DocumentFile.h"

#include "ADV/adv_VersionFolder.h"
#include "ADV/adv_VisitsDatabase.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Exception.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "GUI/gui_Alert.h"
#include "JNL/jnl_Superjournal.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/tracks/odb_Track.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_Stream.h"
#include "OFI/ofi_UnreadableFiles.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ofi
{
namespace
{
// The same two names serve in a version's folder and directly in the workspace, where LoadData()
// looks for them when there is no older version folder. A backup has the extension added to the
// full name: AllData.odb.bak.
const wchar_t* const gcOdbName = L"AllData.odb";
const wchar_t* const gcOfiName = L"FolderData.ofi";
const wchar_t* const gcBackupExtension = L".bak";

// The English text is itself the key into the OFI strings, so changing a literal passed here
// changes which string is looked up.
std::wstring StoreText(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"OFI"), __FILE__, __LINE__).Str();
}

std::wstring StoreProductName()
{
    return win::AppMetaData().ProductName();
}

// Starts with a full stop because it is appended to a sentence left open, such as the one saying
// that the user data file is corrupted.
std::wstring BackupNote()
{
    return win::WResourceString_t(
               win::ResourceId_t(L".  %1$@ is loading a backup, but some data may be lost.",
                                 L"OFI"),
               __FILE__, __LINE__)
        .Replace(StoreProductName(), __FILE__, __LINE__);
}

// Without leading zeros, as the folder names are made from it: 4 and 2 become 4.2.
std::wstring VersionPartText(std::uint16_t number)
{
    return std::to_wstring(number);
}

// Checks the header of an opened store file: its type and that its data version is not
// newer than the current one.
void CheckStoreHeader(const doc::Input_t& in, const doc::Info_t& current, const wchar_t* magicText,
                      const wchar_t* versionText)
{
    // The type is checked before the version, as the version number of some other kind of document
    // would mean nothing here. The two exceptions differ on purpose: TryReadStoreFile() turns this
    // one into 2, corrupted, and the one below into 1, unsupported.
    if (!in.Stream().good() || in.Info().DocumentType() != current.DocumentType())
        throw glo::Exception_t(__FILE__, __LINE__, std::wstring(magicText), std::string(), false);
    const std::uint16_t newest = current.DataVersion().Version().Value();
    // An equal or older version passes; what an older one needs is left to the reader and to the
    // caller.
    if (DataVersion(in) > newest)
        throw doc::InvalidVersionException_t(__FILE__, __LINE__, DataVersion(in), newest,
                                             versionText);
}

// Checks the store file's header, then hands the reader the document in its folder.
template <class Read>
void ReadStoreDocument(const std::wstring& path, const doc::Info_t& current,
                       const wchar_t* magicText, const wchar_t* versionText, Read read)
{
    // The header is checked inside the callback, ahead of the reader, so a foreign or too new file
    // puts nothing into the store.
    doc::ReadDocumentFile(path,
                          [&](doc::Input_t& in)
                          {
                              CheckStoreHeader(in, current, magicText, versionText);
                              read(in);
                          });
}

// Reads the geographic database file; its data version.
std::uint16_t ReadOdbFile(const std::wstring& path, odb::Database_t& geographic)
{
    // Handed out through the lambda because the version is known just while the document is open.
    // If the reading throws, no version is returned and the caller's following steps are skipped.
    std::uint16_t version = 0;
    ReadStoreDocument(path, odb::DatabaseInfo(), L"Invalid magic cookie for ODB file.",
                      L"Unsupported ODB file version",
                      [&](doc::Input_t& in)
                      {
                          geographic.read(in);
                          version = DataVersion(in);
                      });
    return version;
}

void ReadOfiFile(const std::wstring& path, Database_t& library)
{
    // The tables are emptied before the file is opened, so what is read is not mixed with lists
    // held before. After a failure they may be partly filled, which is why LoadListFiles() resets
    // them again.
    library.ResetListData();
    ReadStoreDocument(path, GetListInfo(), L"Invalid magic cookie for OFI file.",
                      L"Unsupported OFI file version",
                      [&](doc::Input_t& in) { library.ReadListTablesFromStream(in); });
}

void LogStoreReadError(const std::wstring& path, const std::wstring& reason)
{
    win::DebugServer().PrintStr((L"Reading " + path + L" failed: " + reason + L"\n").c_str());
}

// The kind of failure of one read: 0 read, 1 unsupported version, 2 corrupted.
template <class Read> int TryReadStoreFile(const std::wstring& path, Read read)
{
    // The whole of the reader's work counts, including clean-up steps and flags set after the file
    // is read: an exception from any of them makes the read a failure. The handlers are tried in
    // order, so the one for the version has to stand before the general one, or such a file could
    // be told as corrupted.
    try
    {
        read();
        return 0;
    }
    catch (const doc::InvalidVersionException_t& e)
    {
        LogStoreReadError(path, e.Reason());
        return 1;
    }
    catch (const glo::Exception_t& e)
    {
        LogStoreReadError(path, e.Reason());
        return 2;
    }
    catch (const std::exception&)
    {
        LogStoreReadError(path, L"unreadable");
        return 2;
    }
}

// Meant for a failed read, 1 or 2; a 0 would be told as corrupt. The text starts with a comma
// since it continues the sentence about the main file.
std::wstring BackupFailureNote(int failure)
{
    return StoreText(failure == 1 ? L", and its backup file version is unsupported."
                                  : L", and its backup file is corrupt.");
}

// Turns the main file into the backup; a failure is logged and saving goes on. The main
// file is copied, not moved, so that it stays until its replacement is in place.
void RotateIntoBackup(const std::wstring& main, const std::wstring& backup, const wchar_t* who)
{
    // Nothing thrown here leaves the function, since a missing backup must not keep the user's
    // current data from being written.
    try
    {
        win::SafeReplaceCopy(main, backup);
    }
    catch (const glo::Exception_t& e)
    {
        win::DebugServer().PrintStr(
            (std::wstring(L"Error ofi::AppDatabase_t.") + who + L"(): " + e.Reason() + L"\n")
                .c_str());
    }
    catch (...)
    {
        win::DebugServer().PrintStr(
            (std::wstring(L"Error ofi::AppDatabase_t.") + who + L"(). \n").c_str());
    }
}

// A link where a store file belongs is taken away, never followed, so that the file is saved
// in its place: the loader refuses a link, so a store file that was one reads as broken, and
// the safe replace would refuse it for ever.
void RemoveLinkAt(const std::wstring& path)
{
    // symlink_status looks at the link itself, and remove deletes the link and not its target.
    // With nothing at the path there is no link and nothing happens; a link that cannot be removed
    // stops the save with an exception.
    std::error_code error;
    const std::filesystem::path at = win::FsPath(path);
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(at, error)) &&
        !std::filesystem::remove(at, error))
        throw win::FileError_t(__FILE__, __LINE__, path, error.value(), win::FileAction_t::eRemove);
}

// Writes the document whole, then replaces the file with it.
template <class Write>
void WriteStoreDocument(const std::wstring& path, const doc::Info_t& info, Write write)
{
    // The document is built in memory and the file replaced as the last step, so an exception
    // while writing leaves the former file as it was. The link has to go before the replacement,
    // which would refuse it.
    win::EnsureValidPath(path);
    RemoveLinkAt(path);
    bin::stringstream bytes;
    {
        // The inner block ends both outputs before the buffer is checked and read, so nothing they
        // may still write at their end is missed.
        doc::Output_t out(info, bytes);
        doc::Output_t body(bytes, info, win::WPath_t(path).Folder());
        write(body);
    }
    if (!bytes.good())
        throw win::FileError_t(__FILE__, __LINE__, path);
    // The view below refers to this buffer without copying it; the stream lives to the end of the
    // function and so outlasts the replacement.
    const std::vector<unsigned char>& written = bytes.Buffer();
    win::SafeReplaceBytes(
        path, std::string_view(reinterpret_cast<const char*>(written.data()), written.size()));
}

// The number a wide text stream reads from the text; unknown when none reads.
glo::Optional_t<std::uint16_t> ReadVersionPart(const std::wstring& text)
{
    // Reads the leading number and ignores what follows: "2" and "2 old" both give 2. Text without
    // a number gives unknown, as does one too large for 16 bits, such as 70000.
    std::wistringstream stream(text);
    std::uint16_t number = 0;
    stream >> number;
    if (stream.fail())
        return glo::Optional_t<std::uint16_t>();
    return glo::Optional_t<std::uint16_t>(number);
}

// Copies a backup read intact to its main file's place, which the load left free; false,
// logged, when something is still there or the copy fails.
bool RestoreBackup(const std::wstring& backup, const std::wstring& main)
{
    // Refusing to overwrite protects a main file that could not be moved aside: it is still in
    // place, so the copy fails and the file is kept. The callers store the result as both the
    // loaded and the rotate flag.
    if (win::CopyFileDontOverwrite(backup, main))
        return true;
    win::Log(L"The backup " + backup + L" could not replace " + main +
             L"; it stays loaded and the next save writes the file, unless the load could "
             L"not move it.");
    return false;
}

std::wstring QuotedStorePaths(const std::vector<std::wstring>& paths)
{
    // Each path stands in quotes on its own line, with a comma and a line break between two; no
    // paths give an empty text.
    std::wstring text;
    for (const std::wstring& path : paths)
        text += (text.empty() ? L"\"" : L",\n\"") + win::NameForMessage(path) + L"\"";
    return text;
}
} // namespace

// A store file that could not be read goes aside, so that no save writes over it; logged.
void AppDatabase_t::SetAside(const std::wstring& path, Unreadable_t& unreadable)
{
    // The outcome decides what saving may do later. A file moved aside leaves its place free, and
    // LoadData() marks the store as changed so that it is written anew; one that could not be
    // moved is stuck and blocks saving through KeepStuckFiles().
    try
    {
        const std::wstring aside = SetAsideUnreadable(path);
        win::Log(L"The store file " + path + L" could not be read; it is kept as " + aside);
        unreadable.mSetAside.push_back(aside);
    }
    catch (const glo::Exception_t& e)
    {
        win::Log(L"The store file " + path + L" could not be read nor set aside: " + e.Reason());
        unreadable.mStuck.push_back(path);
    }
}

// Where the files that could not be read lie, for the error text.
std::wstring AppDatabase_t::UnreadableText(const Unreadable_t& unreadable)
{
    // The product name fills the first place of the text and the quoted paths the second. Either
    // group may be missing, and with neither the text is empty, which LoadData() takes as nothing
    // to tell.
    const auto listed = [](const wchar_t* key, const std::vector<std::wstring>& paths)
    {
        return win::WResourceString_t(win::ResourceId_t(key, L"OFI"), __FILE__, __LINE__)
            .Replace({StoreProductName(), QuotedStorePaths(paths)}, __FILE__, __LINE__);
    };
    std::wstring text;
    if (!unreadable.mSetAside.empty())
        text = listed(L"%1$@ could not read these files and has kept them aside, so that "
                      L"nothing in them is lost:\n%2$@",
                      unreadable.mSetAside);
    if (!unreadable.mStuck.empty())
        text += (text.empty() ? L"" : L"\n\n") +
                listed(L"%1$@ could not read these files, nor move them aside. Please move them "
                       L"elsewhere before %1$@ saves your data:\n%2$@",
                       unreadable.mStuck);
    return text;
}

void AppDatabase_t::KeepStuckFiles(const std::vector<std::wstring>& paths)
{
    // Paths that are not in mStuck pass at once. A stuck file that the user has moved away is
    // struck off, so saving works again without a restart; the rest are gathered and named in a
    // single exception. With both files stuck and one moved, the message names the other.
    std::vector<std::wstring> there;
    for (const std::wstring& path : paths)
    {
        const auto stuck = std::find(mStuck.begin(), mStuck.end(), path);
        if (stuck == mStuck.end())
            continue;
        // Gone only when surely not there: a link or a file that cannot be looked at stays.
        std::error_code error;
        // When the file cannot be looked at, the type is not not_found but another, so the path
        // counts as still there and the save is refused.
        if (std::filesystem::symlink_status(win::FsPath(path), error).type() ==
            std::filesystem::file_type::not_found)
            mStuck.erase(stuck);
        else
            there.push_back(path);
    }
    if (!there.empty())
        throw Error_t(
            __FILE__, __LINE__,
            win::WResourceString_t(
                win::ResourceId_t(L"%1$@ could not read these files, nor move them "
                                  L"aside, and saves nothing while they are there. "
                                  L"Please move them elsewhere:\n%2$@",
                                  L"OFI"),
                __FILE__, __LINE__)
                .Replace({StoreProductName(), QuotedStorePaths(there)}, __FILE__, __LINE__));
}

std::wstring AppDataPath()
{
    // Asked for until it is not empty and then kept, so the workspace has to be set before the
    // first call and a later change has no effect. Names are appended to the result without a
    // separator, so the path is taken to end in one.
    static std::wstring path;
    if (path.empty())
        path = win::AppWorkspace();
    return path;
}

std::wstring VersionRelativePath(const win::Version_t& version)
{
    return L"Database/" + VersionPartText(version.Major()) + L"." +
           VersionPartText(version.Minor()) + L"/";
}

std::wstring VersionPath(const win::Version_t& version)
{
    return AppDataPath() + VersionRelativePath(version);
}

std::wstring CurrentVersionPath()
{
    return VersionPath(win::AppMetaData().Version());
}

std::wstring OdbFilePath()
{
    return CurrentVersionPath() + gcOdbName;
}

std::wstring OfiFilePath()
{
    return CurrentVersionPath() + gcOfiName;
}

std::wstring OdbFileRelativePath()
{
    return VersionRelativePath(win::AppMetaData().Version()) + gcOdbName;
}

std::wstring OfiFileRelativePath()
{
    return VersionRelativePath(win::AppMetaData().Version()) + gcOfiName;
}

std::wstring BackupOdbFilePath()
{
    return OdbFilePath() + gcBackupExtension;
}

std::wstring BackupOfiFilePath()
{
    return OfiFilePath() + gcBackupExtension;
}

glo::Optional_t<win::Version_t> GetLastDataVersion()
{
    // Finds the newest version folder older than the running one. With 4.2 running and the folders
    // 2.0, 4.1, 4.2 and 5.0 it gives 4.1; with none older it gives unknown.
    const win::Version_t& running = win::AppMetaData().Version();
    // Made from major and minor alone, like the folder names, so that the running version's own
    // folder is not below the limit and is not taken for an older one.
    const win::Version_t limit(VersionPartText(running.Major()) + L"." +
                               VersionPartText(running.Minor()));
    glo::Optional_t<win::Version_t> last;
    for (win::FoundFile_t entry(AppDataPath() + L"Database/*.*"); entry.IsValid(); ++entry)
    {
        const std::wstring name = entry.Name();
        const std::size_t dot = name.find(L'.');
        // A link is never taken for a version folder: the store would be copied and written
        // wherever it points.
        std::error_code error;
        const bool folder =
            std::filesystem::symlink_status(win::FsPath(AppDataPath() + L"Database/" + name), error)
                .type() == std::filesystem::file_type::directory;
        // Plain files, links and names without a dot are passed over, as are the entries whose
        // parts do not both begin with a number.
        if (!folder || dot == std::wstring::npos)
            continue;
        const glo::Optional_t<std::uint16_t> major = ReadVersionPart(name.substr(0, dot));
        const glo::Optional_t<std::uint16_t> minor = ReadVersionPart(name.substr(dot + 1));
        if (!major.IsKnown() || !minor.IsKnown())
            continue;
        const win::Version_t version(VersionPartText(major.Value()) + L"." +
                                     VersionPartText(minor.Value()));
        // Compared as versions and not as text, and independent of the order in which the folders
        // are found.
        if (version.LessThan(limit) && (!last.IsKnown() || last.Value().LessThan(version)))
            last = version;
    }
    return last;
}

const glo::Optional_t<win::Version_t>& LegacyDataVersion()
{
    // Worked out on the first call and kept. The running version's folder is not counted, so the
    // answer is the same whether LoadData() has already made that folder or not.
    static const glo::Optional_t<win::Version_t> version = []
    {
        glo::Optional_t<win::Version_t> found = GetLastDataVersion();
        // Data files lying directly in the workspace, with no older version folder, are reported
        // as version 2.0.0.0.
        if (!found.IsKnown() && (win::FileExists(AppDataPath() + gcOdbName) ||
                                 win::FileExists(AppDataPath() + gcOfiName)))
            found = win::Version_t(L"2.0.0.0");
        return found;
    }();
    return version;
}

AppDatabase_t::AppDatabase_t()
{
    // The order matters. Recovery depends on what the load found, the unlisted-data list is
    // fetched once the lists are in place, and the journal learns of the store last, when it is
    // ready for use.
    LoadData();
    if (mNothingFound)
        RecoverJnxData();
    GetUnlistedDataList();
    jnl::Superjournal().AddDb(this);
}

bool AppDatabase_t::IsValid() const
{
    // True for a fresh store and for one whose two main files were both read. Data held from a
    // backup does not count until LoadBackup() has put it in its main file's place.
    return mNothingFound || (mListDataLoaded && mDatabaseLoaded);
}

void AppDatabase_t::Clear()
{
    // The flags are taken back together with the data, so a second load does not judge by the
    // results of the first one.
    mDatabaseLoaded = mListDataLoaded = mDatabaseBackupLoaded = mListDataBackupLoaded = false;
    mNothingFound = mRotateDatabase = mRotateListData = false;
    mStuck.clear();
    mErrorString = glo::Optional_t<std::wstring>();
    Database_t::Clear();
}

void AppDatabase_t::LoadData()
{
    const win::SmartMutex_t lock(mMutex);
    Clear();

    const std::wstring folder = CurrentVersionPath();
    // A missing folder means the first start of this version. The newest older folder is copied
    // whole, or else the loose files from the workspace. They are copied, not moved, so the older
    // version keeps its data. On later starts the folder exists and this is skipped.
    if (!win::DirectoryExists(folder))
    {
        win::EnsureValidPath(folder);
        win::RemoveFolderAndContents(folder);
        const glo::Optional_t<win::Version_t> last = GetLastDataVersion();
        if (last.IsKnown())
            win::CopyDir(VersionPath(last.Value()), folder);
        else
            for (const wchar_t* name : {gcOdbName, gcOfiName})
                if (win::FileExists(AppDataPath() + name))
                {
                    win::EnsureValidPath(folder + name);
                    win::CopyFile(AppDataPath() + name, folder + name);
                }
        // Makes the next SaveData() write the copied data in the current format; without it an
        // unchanged store would not be saved.
        IsDirty(true);
    }

    std::wstring total;
    Unreadable_t unreadable;
    const bool databaseExists = LoadDatabaseFiles(total, unreadable);
    AllData().attach(*this);
    // The lists are read whatever the geographic database gave: an intact list file is never
    // left to the next save to write over.
    LoadListFiles(total, unreadable);
    // The store's files are written anew from what was read at the next save, but over none
    // that stayed where it was.
    if (!unreadable.mSetAside.empty())
        IsDirty(true);
    // Replaces the list as a whole, so that the saves are held back for the files of this load and
    // no others.
    mStuck = unreadable.mStuck;
    const std::wstring aside = UnreadableText(unreadable);
    // The part about the database ends in a blank line already, the part about the lists does not.
    // The break is added after the latter and left out after the former or at the very start of
    // the text.
    if (!aside.empty())
        total += (total.empty() || total.ends_with(L"\n\n") ? L"" : L"\n\n") + aside;
    if (!total.empty())
        mErrorString = total;
    // Goes by the database files alone, main or backup. A file that is there but broken still
    // counts as found, so damaged data is not taken for a fresh start.
    if (!databaseExists)
        mNothingFound = true;
    // The root folder is always there: every reset of the list data enters it.
    RebuildKeyListTables();
}

bool AppDatabase_t::LoadDatabaseFiles(std::wstring& total, Unreadable_t& unreadable)
{
    // Tries the main file, then the backup. The text names the fate of the main file and the note
    // that of the backup. The result says whether either file was there, not whether one could be
    // read.
    const std::wstring main = OdbFilePath();
    const std::wstring backup = BackupOdbFilePath();
    std::wstring text;
    const bool mainExists = win::FileExists(main);
    if (mainExists)
    {
        const int failure = TryReadStoreFile(main,
                                             [&]
                                             {
                                                 const std::uint16_t version =
                                                     ReadOdbFile(main, AllData());
                                                 // The clean-up runs before the flag is set and
                                                 // within the guarded read, so if it throws, the main
                                                 // file is treated as corrupted and the backup is
                                                 // tried.
                                                 if (version <= 178)
                                                 {
                                                     CleanupTrackSegmentFiles();
                                                     CleanupGeocacheLogFiles();
                                                     CleanupGeotaggedPhotos();
                                                 }
                                                 mDatabaseLoaded = true;
                                                 // Data read from any other version is marked as
                                                 // changed, so that the next save writes it in the
                                                 // current one.
                                                 if (version != 182)
                                                     IsDirty(true);
                                             });
        if (failure != 0)
        {
            text = StoreText(failure == 1 ? L"Your user data file version is unsupported"
                                          : L"Your user data file is corrupted");
            SetAside(main, unreadable);
        }
    }
    else
        text = StoreText(L"Your user data file was not found");
    // Rotation is allowed just for a main file that was read. Otherwise the first save could put
    // something else over the backup that the data came from.
    mRotateDatabase = mDatabaseLoaded;
    if (mDatabaseLoaded)
        return true;

    // A read that failed halfway may have left objects behind, and the backup must not be added to
    // them. The same is done below when the backup fails too, so the store is then empty and not
    // half full.
    AllData().fast_clear();
    std::wstring note = BackupNote();
    const bool backupExists = win::FileExists(backup);
    if (backupExists)
    {
        const int failure = TryReadStoreFile(backup,
                                             [&]
                                             {
                                                 const std::uint16_t version =
                                                     ReadOdbFile(backup, AllData());
                                                 mDatabaseBackupLoaded = true;
                                                 if (version != 182)
                                                     IsDirty(true);
                                             });
        if (failure != 0)
        {
            note = BackupFailureNote(failure);
            AllData().fast_clear();
            SetAside(backup, unreadable);
        }
    }
    else
        note = StoreText(L", and its backup file was not found.");
    // With neither file there it is a first start and the user is told nothing. With the main file
    // missing but the backup read, the two parts join into one message that the file was not found
    // and a backup is being loaded.
    if (mainExists || backupExists)
        total = text + note + L"\n\n";
    return mainExists || backupExists;
}

void AppDatabase_t::LoadListFiles(std::wstring& total, Unreadable_t& unreadable)
{
    // Follows the same path as LoadDatabaseFiles(), but returns nothing: the lists do not decide
    // whether the start counts as a fresh one.
    const std::wstring main = OfiFilePath();
    const std::wstring backup = BackupOfiFilePath();
    std::wstring text;
    std::wstring note = BackupNote();
    const bool mainExists = win::FileExists(main);
    if (mainExists)
    {
        const int failure = TryReadStoreFile(main,
                                             [&]
                                             {
                                                 ReadOfiFile(main, *this);
                                                 mListDataLoaded = true;
                                             });
        if (failure != 0)
        {
            text = StoreText(failure == 1 ? L"Your list data file version is unsupported"
                                          : L"Your list data file is corrupted");
            SetAside(main, unreadable);
        }
    }
    else
        text = StoreText(L"Your list data file was not found");
    // As for the database, the backup may later be replaced just by a main file that was read.
    mRotateListData = mListDataLoaded;
    if (mListDataLoaded)
        return;

    // Takes out what a failed read may have left in the tables before the backup is read or the
    // lists stay empty.
    ResetListData();
    const bool backupExists = win::FileExists(backup);
    if (backupExists)
    {
        const int failure = TryReadStoreFile(backup,
                                             [&]
                                             {
                                                 ReadOfiFile(backup, *this);
                                                 mListDataBackupLoaded = true;
                                             });
        if (failure != 0)
        {
            note = BackupFailureNote(failure);
            ResetListData();
            SetAside(backup, unreadable);
        }
    }
    else
        note = StoreText(L", and its backup file was not found.");
    // Added to the text, not assigned, because the message about the database may already stand
    // there.
    if (mainExists || backupExists)
        total += text + note;
}

void AppDatabase_t::SaveDatabase()
{
    const std::wstring main = OdbFilePath();
    // Checked here as well as in the callers, so that this function cannot write over a stuck file
    // even when called alone.
    KeepStuckFiles({main});
    if (mRotateDatabase && win::FileExists(main))
    {
        // Cleared before the copy, so the rotation is done once per load: the backup keeps the
        // state from the start of the session and is not replaced by each autosave. If the copy
        // fails, it is not tried again at the next save.
        mRotateDatabase = false;
        RotateIntoBackup(main, BackupOdbFilePath(), L"SaveDatabase");
    }
    WriteStoreDocument(main, odb::DatabaseInfo(),
                       [&](doc::Output_t& out) { AllData().write(out); });
}

void AppDatabase_t::SaveListData()
{
    const std::wstring main = OfiFilePath();
    KeepStuckFiles({main});
    // The lists have a flag of their own, as one file may have come from its main file and the
    // other from its backup.
    if (mRotateListData && win::FileExists(main))
    {
        mRotateListData = false;
        RotateIntoBackup(main, BackupOfiFilePath(), L"SaveListData");
    }
    WriteStoreDocument(main, GetListInfo(),
                       [&](doc::Output_t& out) { WriteListTablesToStream(out); });
}

void AppDatabase_t::SaveData()
{
    const win::SmartMutex_t lock(mMutex);
    if (!IsDirty())
        return;
    // Both paths are checked before either file is written. Otherwise the database could be saved
    // and the lists then refused, leaving two files that do not belong together.
    KeepStuckFiles({OdbFilePath(), OfiFilePath()});
    SaveDatabase();
    SaveListData();
    // Reached just when both files are written. An exception from either goes to the caller and
    // leaves the store marked as changed, so the next save tries again.
    IsDirty(false);
    mSaveFailureTold = false;
}

void AppDatabase_t::AutoSaveData()
{
    const win::SmartMutex_t lock(mMutex);
    std::wstring reason;
    try
    {
        // Unlike SaveData() this does not ask whether anything has changed, and it reports a
        // failure itself instead of passing the exception on.
        KeepStuckFiles({OdbFilePath(), OfiFilePath()});
        SaveDatabase();
        SaveListData();
        IsDirty(false);
        mSaveFailureTold = false;
        return;
    }
    catch (const glo::Exception_t& e)
    {
        // Only this kind of exception carries a cause that can be shown; after another the message
        // appears with an empty reason.
        reason = win::CauseOf(e);
    }
    catch (...)
    {
    }
    // The files may be partly written or not at all, so the store stays marked as changed for the
    // next save.
    IsDirty(true);
    win::Log(L"Autosaving of data failed.");
    // Once until a save succeeds again: the autosave retries while the cause lasts.
    if (mSaveFailureTold)
        return;
    // Set before the message is shown, so a message that itself fails is not tried again at the
    // next autosave either.
    mSaveFailureTold = true;
    try
    {
        gui::Ask(StoreText(L"Your data could not be saved."), reason, L"", L"", L"");
    }
    catch (...)
    {
        // No window to tell it in: the log has it.
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

void AppDatabase_t::LoadBackup()
{
    const win::SmartMutex_t lock(mMutex);
    // Nothing to do for a fresh start, or when both main files were read and no backup is in use.
    if (mNothingFound || (mDatabaseLoaded && mListDataLoaded))
        return;
    IsDirty(true);
    // The load set aside what it could not read and holds what it could. A backup read takes
    // its main file's place; one that cannot be copied there stays loaded, and the next save
    // writes the main file from it, unless it is a file the load could not move. Of a file of
    // which nothing was read, the store keeps what it holds: nothing.
    if (!mDatabaseLoaded)
    {
        // A copy that succeeds also allows rotation, as the main file now holds the data that was
        // read. A failed one leaves both flags false, so the next save does not copy the main file
        // over the backup in use.
        if (mDatabaseBackupLoaded)
            mDatabaseLoaded = mRotateDatabase = RestoreBackup(BackupOdbFilePath(), OdbFilePath());
        else
            mDatabaseLoaded = true;
    }
    if (!mListDataLoaded)
    {
        if (mListDataBackupLoaded)
            mListDataLoaded = mRotateListData = RestoreBackup(BackupOfiFilePath(), OfiFilePath());
        else
            mListDataLoaded = true;
    }
    RecoverJnxData();
}

AppDatabase_t& AppDatabase()
{
    // Built at the first call, which also reads the files, so the workspace and the product's data
    // must be set before. Code that runs within the constructor must not call this function, since
    // the object is still being made.
    static AppDatabase_t store;
    return store;
}

namespace
{
std::wstring VersionFolderForAdventures()
{
    return CurrentVersionPath();
}

const odb::Database_t* VisitsOfTheStore()
{
    // Asking for the visits creates and loads the store if nothing has used it before.
    return &AppDatabase().AllData();
}
} // namespace

void InstallAppDatabaseHooks()
{
    // Passes on the addresses of the two functions without calling them, so installing the hooks
    // does not by itself load the store.
    adv::SetVersionFolderHook(&VersionFolderForAdventures);
    adv::SetVisitsDatabaseHook(&VisitsOfTheStore);
}
} // namespace ofi
