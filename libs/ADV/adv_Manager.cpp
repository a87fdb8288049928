// The adventure collection: loading packages, undoable adding and removing, the final
// deletion of removed packages and the write-back of unsaved adventures.

#include "ADV/adv_Manager.h"

#include "ADV/adv_Actions.h"
#include "ADV/adv_Adventure.h"
#include "ADV/adv_AdventureId.h"
#include "ADV/adv_BundlePaths.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_ManagerObserver.h"
#include "ADV/adv_PublishedState.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "JNL/jnl_Superjournal.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace adv
{
namespace
{
bool AdventureShouldBeSerialized(const Adventure_t& adventure)
{
    return adventure.Dirty() && adventure.PublishedState() != PublishedState_t::Unusable;
}

std::wstring WithoutTrailingSlashes(const std::wstring& path)
{
    const auto last = path.find_last_not_of(L'/');
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

bool IsSymbolicLink(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::is_symlink(win::FsPath(WithoutTrailingSlashes(path)), error);
}

// The package folder is a direct child of the folder, not the folder itself, and stays
// inside it once links and ".." are resolved.
bool IsPackageFolderOf(const std::wstring& parent, const std::wstring& package)
{
    const std::wstring path = WithoutTrailingSlashes(win::NormalizePath(package));
    const auto slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return false;
    const std::wstring name = path.substr(slash + 1);
    if (name.empty() || name == L"." || name == L"..")
        return false;
    return win::NormalizePath(path.substr(0, slash + 1)) == win::NormalizePath(parent + L"/") &&
           win::LiesStrictlyInside(parent, path);
}
} // namespace

Manager_t::Manager_t() = default;

Manager_t::~Manager_t()
{
    for (auto& [id, adventure] : mEntries)
    {
        adventure->Detach(*this);
        jnl::Superjournal().RemoveDb(adventure.Get());
    }
}

void Manager_t::Attach(ManagerObserver_t& observer)
{
    mBroadcaster.Attach(&observer);
}

void Manager_t::Detach(ManagerObserver_t& observer)
{
    mBroadcaster.Detach(&observer);
}

bool Manager_t::AdventureExists(const std::string& adventureId) const
{
    return Find(adventureId) != End();
}

void Manager_t::AddFromDirectory(const std::wstring& path)
{
    const std::wstring folder = win::NormalizePath(path + L"/");
    if (!win::IsDirectory(folder))
        return;
    mLoadedFolders.insert(folder);
    for (win::FoundFile_t found(folder + L"*"); found.IsValid(); ++found)
    {
        const std::wstring name = found.Name();
        if (!found.IsDirectory() || name == L"." || name == L"..")
            continue;
        const std::wstring package = folder + name;
        // "..\x.adb" would bring the folder beside this one into the collection.
        if (!win::NamesOnlyItself(name))
        {
            win::Log(L"Adventure package name holds a backslash, skipping: \"" + package + L"\"");
            continue;
        }
        try
        {
            // A link could bring a folder from anywhere into the collection, and later into
            // its deletions.
            if (IsSymbolicLink(package))
            {
                win::Log(L"Adventure package is a symbolic link, skipping: \"" + package + L"\"");
                continue;
            }
            const glo::SmartPtr_t<Adventure_t> adventure(new Adventure_t(package));
            if (!IsValidAdventureId(adventure->Id()))
            {
                win::Log(L"Adventure has an invalid ID, skipping: \"" + package + L"\"");
                continue;
            }
            if (AdventureExists(adventure->Id()))
            {
                win::Log(L"Adventure has duplicate ID, skipping: \"" + package + L"\"");
                continue;
            }
            // Its track may have failed to load for a passing reason: the package stays.
            if (!adventure->HasMainTrack())
            {
                win::Log(L"Adventure has no main track, skipping: \"" + package + L"\"");
                continue;
            }
            mEntries.emplace(adventure->Id(), adventure);
            adventure->Attach(*this);
            jnl::Superjournal().AddDb(adventure.Get());
        }
        catch (const FailedRead_t& e)
        {
            win::Log(e.Reason());
        }
        catch (const std::exception&)
        {
        }
    }
}

Manager_t::const_iterator Manager_t::Add(const std::string& adventureId,
                                         const glo::SmartPtr_t<Adventure_t>& adventure)
{
    Adventure_t& added = *adventure;
    if (const auto entry = mEntries.find(adventureId); entry != mEntries.end())
    {
        if (!entry->second->IsDeleted())
            throw KeyExists_t(adventureId, __FILE__, __LINE__);
        entry->second->RemovePublishFolder();
        jnl::Superjournal().RemoveDb(entry->second.Get());
        mEntries.erase(entry);
    }
    const auto entry = mEntries.emplace(adventureId, adventure).first;
    added.Attach(*this);
    jnl::Superjournal().AddDb(&added);
    odb::Database_t& database = added.Database();
    database.StartTransaction();
    if (jnl::Journal_t* journal = database.recording_journal())
        journal->push(AddedAdventure_t(adventureId));
    database.transaction_complete();
    mBroadcaster.AdventureAdded(added);
    return entry;
}

bool Manager_t::Remove(const std::string& adventureId)
{
    const auto entry = mEntries.find(adventureId);
    if (entry == mEntries.end())
        return false;
    Adventure_t& adventure = *entry->second;
    adventure.IsDeleted(true);
    adventure.Detach(*this);
    mBroadcaster.AdventureDeleted(entry->first);
    return true;
}

bool Manager_t::Reactivate(const std::string& adventureId)
{
    const auto entry = mEntries.find(adventureId);
    if (entry == mEntries.end())
        return false;
    Adventure_t& adventure = *entry->second;
    adventure.IsDeleted(false);
    adventure.Attach(*this);
    mBroadcaster.AdventureAdded(adventure);
    return true;
}

void Manager_t::Clear()
{
    if (mEntries.empty())
        return;
    // The adventures may outlive the collection's references: none keeps a pointer to it.
    for (auto& [id, adventure] : mEntries)
    {
        adventure->Detach(*this);
        jnl::Superjournal().RemoveDb(adventure.Get());
    }
    mEntries.clear();
    mBroadcaster.ClearAdventureCollection();
}

std::vector<std::wstring> Manager_t::DeletableParents() const
{
    std::vector<std::wstring> parents(mLoadedFolders.begin(), mLoadedFolders.end());
    try
    {
        parents.push_back(RootAdventuresFolderPath());
    }
    catch (const glo::Exception_t&)
    {
        // No version folder: only the folders loaded from.
    }
    return parents;
}

void Manager_t::RemoveInactivesFromDirectory()
{
    const std::vector<std::wstring> parents = DeletableParents();
    for (auto entry = mEntries.begin(); entry != mEntries.end();)
    {
        Adventure_t& adventure = *entry->second;
        const std::wstring& root = adventure.RootFolderPath();
        if (!adventure.IsDeleted() || !win::DirectoryExists(root))
        {
            ++entry;
            continue;
        }
        try
        {
            bool deletable = false;
            for (const std::wstring& parent : parents)
                deletable = deletable || IsPackageFolderOf(parent, root);
            if (!deletable)
            {
                win::Log(L"Failed to delete: \"" + root +
                         L"\"; Reason:It is no package folder of the adventure collection.");
                ++entry;
                continue;
            }
            win::RemoveFolderAndContents(root);
            adventure.Detach(*this);
            jnl::Superjournal().RemoveDb(&adventure);
            entry = mEntries.erase(entry);
        }
        catch (const glo::Exception_t& e)
        {
            win::Log(L"Failed to delete: \"" + root + L"\"; Reason:" + e.Reason());
            ++entry;
        }
        catch (const std::exception&)
        {
            ++entry;
        }
    }
}

void Manager_t::Shutdown()
{
    for (auto& [id, adventure] : mEntries)
        adventure->Detach(*this);
    RemoveInactivesFromDirectory();
}

std::vector<std::string> Manager_t::GetDirtyAdventures() const
{
    std::vector<std::string> ids;
    for (const auto& [id, adventure] : mEntries)
        if (AdventureShouldBeSerialized(*adventure))
            ids.push_back(id);
    return ids;
}

void Manager_t::WriteDirtyAdventures()
{
    for (const auto& [id, adventure] : mEntries)
    {
        if (!AdventureShouldBeSerialized(*adventure))
            continue;
        adventure->Write();
        adventure->Dirty(false);
    }
}

void Manager_t::ResetDirtyFlags()
{
    for (const auto& [id, adventure] : mEntries)
        if (adventure->Dirty())
            adventure->Dirty(false);
}

void Manager_t::DatabaseUpdated(const Adventure_t& adventure)
{
    mBroadcaster.DatabaseUpdated(adventure);
}

void Manager_t::MetadataUpdated(const Adventure_t& adventure, MetadataType_t kind)
{
    mBroadcaster.MetadataUpdated(adventure, kind);
}

Manager_t& Manager()
{
    // The superjournal is made first so that it outlives the collection, whose destructor
    // unregisters the adventures from it.
    jnl::Superjournal();
    static Manager_t scManager;
    return scManager;
}

glo::SmartPtr_t<Adventure_t> AdventureFromId(const std::string& adventureId)
{
    const Manager_t& manager = Manager();
    const auto entry = manager.Find(adventureId);
    return entry == manager.End() ? glo::SmartPtr_t<Adventure_t>() : entry->second;
}

glo::SmartPtr_t<Adventure_t> AdventureFromId(const glo::Optional_t<std::string>& adventureId)
{
    if (!adventureId.IsKnown())
        return glo::SmartPtr_t<Adventure_t>();
    return AdventureFromId(adventureId.Value());
}
} // namespace adv
