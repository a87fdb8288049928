#pragma once
// The adventure collection: the one process-wide set of adventures, kept by id (narrow text,
// compared byte by byte, iterated in ascending order). An entry is active while its
// adventure is not marked deleted; an inactive entry keeps its adventure, its package folder
// and its registration with the superjournal, so that its removal can be undone, until
// RemoveInactivesFromDirectory deletes the folder and drops it. The collection observes every
// active adventure and relays its DatabaseUpdated and MetadataUpdated to the collection's
// own observers (adv_ManagerObserver.h), with AdventureAdded, AdventureDeleted and
// ClearAdventureCollection of its own.
//
// One thread uses the collection, its adventures and its observers; no lock is taken. An
// observer must not change the collection or an adventure from inside a notification.
// Package folders and the deletion rules: docs/adventure-package.md.

#include "ADV/adv_ManagerBroadcaster.h"
#include "ADV/adv_Observer.h"

#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace adv
{
class Adventure_t;
class ManagerObserver_t;

class Manager_t : public Observer_t
{
public:
    using Entries_t = std::map<std::string, glo::SmartPtr_t<Adventure_t>>;
    using const_iterator = Entries_t::const_iterator;

    Manager_t();
    // Detaches the collection from its adventures and unregisters them from the superjournal
    // before its references go.
    ~Manager_t() override;
    Manager_t(const Manager_t&) = delete;
    Manager_t& operator=(const Manager_t&) = delete;

    void Attach(ManagerObserver_t& observer);
    void Detach(ManagerObserver_t& observer);

    // No entry, active or inactive.
    bool Empty() const { return mEntries.empty(); }
    // All entries, active and inactive, by ascending id.
    const_iterator Begin() const { return mEntries.begin(); }
    const_iterator End() const { return mEntries.end(); }
    const_iterator Find(const std::string& adventureId) const { return mEntries.find(adventureId); }
    bool AdventureExists(const std::string& adventureId) const;

    // Loads every package folder of the folder as an active entry, attached and registered
    // with the superjournal; records no undo action and notifies nothing. Skipped, each with
    // one log line, and left on disk: a symbolic link, a name holding a backslash (names are
    // taken as they stand), a package that cannot be read (the adv::FailedRead_t's reason), an
    // id the collection holds already, a package without its main track. Plain files are
    // ignored; a folder that is no folder does nothing.
    void AddFromDirectory(const std::wstring& folder);
    // Adds an active entry under the id (the key as given): attached, registered with the
    // superjournal, an adv::AddedAdventure_t recorded in a transaction of the adventure's
    // database while it journals; then AdventureAdded. An inactive entry of the id is
    // replaced (its publish folder removed, its adventure unregistered). Throws
    // adv::KeyExists_t, changing nothing, when an active entry has the id. The adventure must
    // not be empty (an assertion).
    const_iterator Add(const std::string& adventureId,
                       const glo::SmartPtr_t<Adventure_t>& adventure);
    // Marks the adventure deleted (recorded as adv::DeletedAdventure_t), detaches the
    // collection and sends AdventureDeleted, also for an inactive entry. False, sending
    // nothing, when no entry has the id.
    bool Remove(const std::string& adventureId);
    // Clears the deleted mark (recorded as adv::AddedAdventure_t), attaches the collection
    // and sends AdventureAdded, also for an active entry. False when no entry has the id.
    bool Reactivate(const std::string& adventureId);
    // Unregisters and detaches every adventure, drops every entry and sends
    // ClearAdventureCollection once; an empty collection sends nothing.
    void Clear();
    // For each inactive entry whose package folder exists: deletes the folder with its
    // contents and drops the entry. Only a folder directly inside the root adventures folder
    // or a folder AddFromDirectory loaded from is deleted, links not followed; any other
    // folder, or a failed deletion, is logged ("Failed to delete: "<folder>"; Reason:...")
    // and its entry kept for a later call.
    void RemoveInactivesFromDirectory();
    void CleanUpAfterBulkImport() { RemoveInactivesFromDirectory(); }
    // Detaches the collection from every adventure, then RemoveInactivesFromDirectory. Writes
    // nothing and keeps the active entries.
    void Shutdown();

    // The ids, ascending, of the entries (inactive ones too) whose adventure has unsaved
    // changes and is not in published state Unusable.
    std::vector<std::string> GetDirtyAdventures() const;
    // Writes those adventures, by ascending id; the first adv::FailedWrite_t passes on and
    // the later ones are not written (the failing one stays dirty).
    void WriteDirtyAdventures();
    // Clears every adventure's unsaved-changes flag; writes nothing.
    void ResetDirtyFlags();

    // Relayed to the collection's observers (nothing for an adventure marked deleted).
    void DatabaseUpdated(const Adventure_t& adventure) override;
    void MetadataUpdated(const Adventure_t& adventure, MetadataType_t kind) override;

private:
    // The folders whose direct children RemoveInactivesFromDirectory may delete.
    std::vector<std::wstring> DeletableParents() const;

    Entries_t mEntries;
    ManagerBroadcaster_t mBroadcaster;
    // The folders AddFromDirectory loaded from, normalised and ending in "/".
    std::set<std::wstring> mLoadedFolders;
};

// The collection, made on first use (thread-safe) and destroyed at process exit.
Manager_t& Manager();

// The adventure of the collection with that id (active or inactive), or null.
glo::SmartPtr_t<Adventure_t> AdventureFromId(const std::string& adventureId);
// Null for an unknown id, without asking the collection.
glo::SmartPtr_t<Adventure_t> AdventureFromId(const glo::Optional_t<std::string>& adventureId);
} // namespace adv
