#pragma once
// A connection to one SQLite database, shared through glo::SmartPtr_t and used by one
// thread at a time. Its holders may live on different threads (the versioned manager hands
// one connection to every thread that asks), so its count is thread-safe. SQL texts, table
// and parameter names are narrow UTF-8.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_RefCounter.h"
#include "SQL/sql_Query.h"
#include "SQL/sql_Transaction.h"

#include <string>

namespace sql
{
class DatabaseIntf_t : public glo::ThreadSafeRefCounter_t, private glo::NonCopyable_t
{
public:
    ~DatabaseIntf_t() override = default;

    // A prepared query, owned by the caller, destroyed before this database.
    virtual glo::AutoPtr<Query_t> MakeQuery(const std::string& sql) = 0;
    // Runs one statement through a query of MakeQuery; returns the rows it changed.
    virtual int Execute(const std::string& sql);
    // The same, and the row id of the connection's last insert.
    virtual int Execute(const std::string& sql, long long& rowId);
    // Runs statements separated by semicolons.
    virtual void ExecuteBatch(const std::string& sql) = 0;
    // Savepoints nest; commit or roll them back newest first.
    virtual Transaction_t BeginTransaction() = 0;
    virtual void CommitTransaction(const Transaction_t& transaction) = 0;
    // Undoes the savepoint's changes and releases it.
    virtual void RollbackTransaction(const Transaction_t& transaction) = 0;
    // Whether a table of that name exists in the main database (temporary tables, views and
    // indexes do not count).
    virtual bool IsTablePresent(const std::string& table) = 0;
    virtual std::wstring DatabaseName() = 0;
    virtual void SetForeignKeysPragma(bool on) = 0;
    virtual void SetRecursiveTriggersPragma(bool on) = 0;
    // Gives SQLCipher the pass phrase; the key never appears in SQL text or in a log.
    virtual void SetEncryptionKeyPragma(const std::string& key) = 0;
    // Inserts the text into the table LogMessages (column Message), which must exist.
    virtual void LogMessage(const std::wstring& text) = 0;
    virtual void LogMessage(const std::string& text) = 0;

protected:
    DatabaseIntf_t() = default;
};

// Rolls the transaction back and drops a failure of the rollback itself, so that the failure
// that made the caller roll back is the one reported.
void RollbackQuietly(DatabaseIntf_t& database, const Transaction_t& transaction);
} // namespace sql
