#include "SQL/sql_Database.h"

#include "SQL/sql_DatabaseImpl.h"
#include "SQL/sql_Exception.h"
#include "SQL/sql_Query.h"

#include <sqlcipher/sqlite3.h>

namespace sql
{
namespace
{
template <class Text_t> void InsertLogMessage(Database_t& database, const Text_t& text)
{
    glo::AutoPtr<Query_t> query =
        database.MakeQuery("insert into LogMessages (Message) values (@Message)");
    query->SetParameter("@Message", text);
    query->Execute();
}
} // namespace

Database_t::Database_t(const std::wstring& path) : mImpl(new DatabaseImpl_t(path)) {}

Database_t::~Database_t() = default;

glo::AutoPtr<Query_t> Database_t::MakeQuery(const std::string& sql)
{
    return glo::AutoPtr<Query_t>(new Query_t(*this, sql));
}

// Statements run in order until the first failure; those before it stay in effect unless the
// caller rolls back an enclosing savepoint.
void Database_t::ExecuteBatch(const std::string& sql)
{
    sqlite3* connection = mImpl->Connection();
    char* error = nullptr;
    const int result = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error);
    if (result == SQLITE_OK || result == SQLITE_DONE)
    {
        sqlite3_free(error);
        return;
    }
    // Falls back to the handle's message when sqlite3_exec gave none, and copies the text before
    // sqlite3_free releases it.
    const std::string message = error != nullptr ? error : sqlite3_errmsg(connection);
    sqlite3_free(error);
    ThrowSqliteException(__FILE__, __LINE__, message, *mImpl, connection, result, std::string(),
                         sql);
}

Transaction_t Database_t::BeginTransaction()
{
    Transaction_t transaction;
    ExecuteBatch("savepoint  " + transaction.Name());
    return transaction;
}

void Database_t::CommitTransaction(const Transaction_t& transaction)
{
    ExecuteBatch("release savepoint  " + transaction.Name());
}

// In SQLite, rollback to undoes the changes but keeps the savepoint open; the release then takes
// it off the stack.
void Database_t::RollbackTransaction(const Transaction_t& transaction)
{
    ExecuteBatch("rollback to savepoint  " + transaction.Name() + ";release savepoint  " +
                 transaction.Name() + ";");
}

// The comparison is case-sensitive, although SQLite's own table lookup is not, so the name must be
// spelled as in its create statement.
bool Database_t::IsTablePresent(const std::string& table)
{
    glo::AutoPtr<Query_t> query =
        MakeQuery("select name from sqlite_master where type = 'table' and name = @Name");
    query->SetParameter("@Name", table);
    return query->GotoNextRow();
}

std::wstring Database_t::DatabaseName()
{
    return mImpl->Path();
}

void Database_t::SetForeignKeysPragma(bool on)
{
    Execute(on ? "PRAGMA foreign_keys = true" : "PRAGMA foreign_keys = false");
}

void Database_t::SetRecursiveTriggersPragma(bool on)
{
    Execute(on ? "PRAGMA recursive_triggers = true" : "PRAGMA recursive_triggers = false");
}

void Database_t::SetEncryptionKeyPragma(const std::string& key)
{
    // Through the C call, so that the key is in no SQL text, exception or log line.
    sqlite3* connection = mImpl->Connection();
    // Success does not prove the key right: SQLCipher notices a wrong key only when it first reads
    // the file.
    const int result = sqlite3_key(connection, key.data(), static_cast<int>(key.size()));
    if (result != SQLITE_OK)
        ThrowSqliteException(__FILE__, __LINE__, "Cannot set the encryption key", *mImpl,
                             connection, result, std::string(), std::string());
}

void Database_t::LogMessage(const std::wstring& text)
{
    InsertLogMessage(*this, text);
}

void Database_t::LogMessage(const std::string& text)
{
    InsertLogMessage(*this, text);
}
} // namespace sql
