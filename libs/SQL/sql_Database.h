#pragma once
// The plain connection: one SQLite file, opened on first use and kept open until the object
// goes. Every failure is a sql::SqlException_t; the object stays usable after each.

#include "GLO/glo_AutoPtr.h"
#include "SQL/sql_DatabaseIntf.h"

#include <string>

namespace sql
{
class DatabaseImpl_t;

class Database_t : public DatabaseIntf_t
{
public:
    // Touches no file: a path that cannot be opened fails the first operation that needs the
    // connection.
    explicit Database_t(const std::wstring& path);
    ~Database_t() override;

    glo::AutoPtr<Query_t> MakeQuery(const std::string& sql) override;
    // A batch whose last statement returns rows succeeds; its rows are dropped.
    void ExecuteBatch(const std::string& sql) override;
    Transaction_t BeginTransaction() override;
    void CommitTransaction(const Transaction_t& transaction) override;
    void RollbackTransaction(const Transaction_t& transaction) override;
    bool IsTablePresent(const std::string& table) override;
    std::wstring DatabaseName() override;
    void SetForeignKeysPragma(bool on) override;
    void SetRecursiveTriggersPragma(bool on) override;
    void SetEncryptionKeyPragma(const std::string& key) override;
    void LogMessage(const std::wstring& text) override;
    void LogMessage(const std::string& text) override;

    DatabaseImpl_t& Impl() { return *mImpl; }

private:
    glo::AutoPtr<DatabaseImpl_t> mImpl;
};
} // namespace sql
