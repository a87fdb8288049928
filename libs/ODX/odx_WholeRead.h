#pragma once
// A read of a device's data file into a database, taken as a whole: a read that fails leaves
// the database as it was.

#include <functional>

namespace odb
{
class Database_t;
}

namespace odx
{
// Runs the read while the database records into a journal of its own. When the read throws,
// every change it recorded is undone, newest first, without recording anything, and the
// exception passes on; when it returns, the changes go to the journal the database recorded
// into before (if any), as one transaction.
void ReadWhole(odb::Database_t& database, const std::function<void()>& read);
} // namespace odx
