#pragma once
// A connection that gives chosen tables undo and redo. Temporary triggers file, for every
// inserted, updated or deleted row, the statement that reverses it under the current page;
// a page is one action: a statement, a batch, or everything inside one transaction. Undo
// replays the newest page's statements newest first, and the replay, journaled into a new
// page, becomes the redo step (docs/sql.md). One thread at a time, like sql::Database_t.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "SQL/sql_Database.h"
#include "SQL/sql_DatabaseIntf.h"
#include "SQL/sql_Query.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace sql
{
class JournalingDatabase_t;

// One open page level, closed when the guard goes.
class JournalPage_t : private glo::NonCopyable_t
{
public:
    explicit JournalPage_t(JournalingDatabase_t& database) : mDatabase(database) {}
    ~JournalPage_t();

private:
    JournalingDatabase_t& mDatabase;
};

class JournalingDatabase_t : public DatabaseIntf_t
{
public:
    // Empties the redo stack when the change it guards wrote journal entries (the journal
    // position before the change and after it are known and differ); a failure to read the
    // position ends it silently.
    class SmartRedoStackClearer_t : private glo::NonCopyable_t
    {
    public:
        SmartRedoStackClearer_t(JournalingDatabase_t& database,
                                const glo::Optional_t<long long>& before);
        ~SmartRedoStackClearer_t();

    private:
        JournalingDatabase_t& mDatabase;
        glo::Optional_t<long long> mBefore;
    };

    // Takes the inner database, which runs every statement.
    explicit JournalingDatabase_t(glo::AutoPtr<Database_t> database);
    ~JournalingDatabase_t() override;

    glo::AutoPtr<Query_t> MakeQuery(const std::string& sql) override;
    void ExecuteBatch(const std::string& sql) override;
    // The transaction holds a page open until it is committed or rolled back.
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

    // Runs the change as one journaled action: inside a page, clearing the redo stack when
    // it wrote journal entries.
    template <class Change_t> auto RunJournaled(Change_t change)
    {
        SmartRedoStackClearer_t clearer(*this, GetCurrentJournalEntryPosition());
        glo::AutoPtr<JournalPage_t> page = OpenJournalPage();
        return change();
    }

    // Raises the page depth; at depth 0 a new page starts and goes onto the undo stack.
    glo::AutoPtr<JournalPage_t> OpenJournalPage();
    // Lowers the page depth, never below 0.
    void CloseJournalPage();
    // The next page id, which new journal entries then go to.
    int SetNewPage();

    // Replays the newest page that has entries; the replay's page becomes the redo step.
    void Undo();
    void Redo();
    // Drops pages without entries from the top of the undo stack.
    bool CanUndo();
    bool CanRedo() const { return !mRedoStack.empty(); }
    void ClearRedoStack() { mRedoStack.clear(); }
    // Empties the journal and both stacks; page 1 is current.
    void ResetJournaling();

    // Installs the journal schema and the triggers of the tables, generated from the tables'
    // columns each time. The script is also kept in the main table
    // <databaseName>_UndoCacheSql, written when that table is missing or rebuild is true; it
    // is never run from there. A table that cannot be queried throws; a failure while the
    // script runs is rolled back and swallowed, leaving the database without journaling.
    void AddJournaling(const std::vector<std::string>& tables, const std::string& databaseName,
                       bool rebuild);
    bool IsJournalingActive() const { return mJournalingActive; }

    // The row id of the newest journal entry; unknown when the redo stack is empty.
    glo::Optional_t<long long> GetCurrentJournalEntryPosition();

    Database_t& Inner() { return *mDatabase; }

private:
    std::pair<bool, int> FindPageToUndo(bool pop);
    bool RunJournalingSqlForPage(int page);
    void RunJournalingSqlStatements(const std::vector<std::string>& statements);

    glo::AutoPtr<Database_t> mDatabase;
    int mPageId = 1;
    int mPageDepth = 0;
    std::deque<int> mUndoStack;
    std::deque<int> mRedoStack;
    std::deque<glo::AutoPtr<JournalPage_t>> mTransactionPages;
    bool mJournalingActive = false;
};
} // namespace sql
