#pragma once
// The application's store of geocache visits, which the folders-and-lists library keeps (its
// data store's database of all data). That library stands above this one, so it hands the
// database down through a hook that it installs at start-up; tests install one of their own.
// Without a hook there are no visits.

namespace odb
{
class Database_t;
}

namespace adv
{
// The database holding the visits; null for none. The caller keeps it unchanged while the
// adventure library reads it, on the reading thread.
using VisitsDatabaseHook_t = const odb::Database_t* (*)();

// Installs the hook (null removes it) and returns the one it replaces.
VisitsDatabaseHook_t SetVisitsDatabaseHook(VisitsDatabaseHook_t hook);

// The database of the installed hook; null without a hook or when it gives none.
const odb::Database_t* VisitsDatabase();
} // namespace adv
