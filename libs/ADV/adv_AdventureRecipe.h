#pragma once
// What an adventure can be made from: a geographic database of its own and the key of the
// track in it that would become the adventure's main track, with the name of the device that
// recorded that track. A value: a copy copies the whole database. The candidate search
// (adv_PossibleAdventures.h) keeps recipes in an ordered set of this order: ascending score,
// then the main track's display name by character code, a name before its extensions, with
// case ("Abc" before "abc"); recipes of equal score and name are equivalent.
//
// The reference count is not atomic and nothing is locked: a recipe belongs to one thread.

#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_TrackId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace adv
{
class AdventureRecipe_t : public glo::RefCounter_t
{
public:
    // A new empty database (named and limited by the waypoint settings), an unnamed user
    // track as main track key, the device name unknown.
    AdventureRecipe_t();
    // A new empty database and the given key; the device name unknown.
    explicit AdventureRecipe_t(const odb::TrackId_t& id);
    // A full copy of the database and the given key; the device name is known at once
    // (empty when the track is missing or names no device).
    AdventureRecipe_t(const odb::Database_t& database, const odb::TrackId_t& id);
    AdventureRecipe_t(const AdventureRecipe_t& other);
    // Copies the other's database before replacing its own, so self-assignment is harmless.
    AdventureRecipe_t& operator=(const AdventureRecipe_t& other);
    ~AdventureRecipe_t() override;

    const odb::Database_t& Database() const { return *mDatabase; }
    odb::Database_t& Database() { return *mDatabase; }
    const odb::TrackId_t& MainTrackId() const { return mMainTrackId; }
    // Sets the key and recomputes the device name from the recipe's database.
    void MainTrackId(const odb::TrackId_t& id);
    // The recording device of the main track, computed from the recipe's database on the first
    // call while unknown and kept; empty when the track is missing or names no device.
    const std::wstring& DeviceName() const;
    // DatabaseScore of the recipe's database and main track, computed on every call.
    std::uint32_t Score() const;
    // DatabaseSynopsis of the recipe's database and main track, computed on every call.
    std::wstring Synopsis() const;

private:
    std::unique_ptr<odb::Database_t> mDatabase;
    odb::TrackId_t mMainTrackId;
    mutable glo::Optional_t<std::wstring> mDeviceName;
};

// The recipe order above; each comparison scores both recipes.
bool operator<(const AdventureRecipe_t& a, const AdventureRecipe_t& b);
} // namespace adv
