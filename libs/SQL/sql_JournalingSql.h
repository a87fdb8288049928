#pragma once
// The SQL texts of trigger journaling: the temporary journal schema and, per journaled
// table, the triggers that file the reverse of every change. Table and column names are
// quoted, so a name read from the file cannot change what the script does.

#include <string>
#include <vector>

namespace sql
{
class Database_t;

// The name as an SQL identifier: in double quotes, inner double quotes doubled.
std::string QuoteIdentifier(const std::string& name);

// Drops and recreates the temporary tables JournalControl and JournalEntries, the view
// JournalEntries_vw with its insert trigger, and starts the journal empty on page 0.
std::string JournalScript();

// JournalScript() followed by the triggers <T>_jit, <T>_jut and <T>_jdt of each table, over
// its columns in ascending byte order of their names. A table that cannot be queried throws
// "Cannot Prepare".
std::string CreateJournalingSql(Database_t& database, const std::vector<std::string>& tables);

// The statements as batch texts of up to gcJournalBatchSize statements, each ended by ";"
// and a line end; empty statements are skipped.
inline constexpr std::size_t gcJournalBatchSize = 50;
std::vector<std::string> JournalingBatches(const std::vector<std::string>& statements);
} // namespace sql
