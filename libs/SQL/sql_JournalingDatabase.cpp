/*
 * Wraps an inner database so that changes can be undone and redone page by page. RunJournaled and
 * BeginTransaction open a page, triggers file reversing statements under the page id in
 * JournalControl, and the undo and redo stacks hold page ids. Undo and Redo replay one page while
 * a fresh page collects the reverse of the replay. Until AddJournaling succeeds, changes run but
 * leave nothing to undo.
 */
#include "SQL/sql_JournalingDatabase.h"

#include "SQL/sql_Exception.h"
#include "SQL/sql_JournalingQuery.h"
#include "SQL/sql_JournalingSql.h"

namespace sql
{
JournalPage_t::~JournalPage_t()
{
    mDatabase.CloseJournalPage();
}

JournalingDatabase_t::SmartRedoStackClearer_t::SmartRedoStackClearer_t(
    JournalingDatabase_t& database, const glo::Optional_t<long long>& before)
    : mDatabase(database), mBefore(before)
{
}

// Runs after the page guard in RunJournaled has closed, also when the change throws. With a
// position of 7 before and 8 after, a new change was journaled and the old redo steps no longer
// fit the data.
JournalingDatabase_t::SmartRedoStackClearer_t::~SmartRedoStackClearer_t()
{
    try
    {
        const glo::Optional_t<long long> now = mDatabase.GetCurrentJournalEntryPosition();
        if (mBefore.IsKnown() && now.IsKnown() && mBefore.Value() != now.Value())
            mDatabase.ClearRedoStack();
    }
    catch (...)
    {
    }
}

JournalingDatabase_t::JournalingDatabase_t(glo::AutoPtr<Database_t> database)
    : mDatabase(std::move(database))
{
}

JournalingDatabase_t::~JournalingDatabase_t()
{
    // The guards call CloseJournalPage on this object, so they go while all its members still
    // exist.
    mTransactionPages.clear();
}

glo::AutoPtr<Query_t> JournalingDatabase_t::MakeQuery(const std::string& sql)
{
    // Bookkeeping in this class uses mDatabase->MakeQuery instead: an Execute from here opens a
    // page, and SetNewPage would then call itself without end.
    return glo::AutoPtr<Query_t>(new JournalingQuery_t(*this, sql));
}

void JournalingDatabase_t::ExecuteBatch(const std::string& sql)
{
    RunJournaled([this, &sql] { mDatabase->ExecuteBatch(sql); });
}

Transaction_t JournalingDatabase_t::BeginTransaction()
{
    // The page opens before the transaction begins, so a rollback removes the page's entries but
    // not the PageId update. FindPageToUndo later drops the empty page.
    mTransactionPages.push_back(OpenJournalPage());
    try
    {
        return mDatabase->BeginTransaction();
    }
    catch (...)
    {
        // Destroying the guard lowers the depth again; the page id left on the undo stack has no
        // entries and is skipped later.
        mTransactionPages.pop_back();
        throw;
    }
}

void JournalingDatabase_t::CommitTransaction(const Transaction_t& transaction)
{
    // The page closes before the commit, so the depth also falls when the commit throws.
    if (!mTransactionPages.empty())
        mTransactionPages.pop_back();
    mDatabase->CommitTransaction(transaction);
}

void JournalingDatabase_t::RollbackTransaction(const Transaction_t& transaction)
{
    if (!mTransactionPages.empty())
        mTransactionPages.pop_back();
    mDatabase->RollbackTransaction(transaction);
}

bool JournalingDatabase_t::IsTablePresent(const std::string& table)
{
    return mDatabase->IsTablePresent(table);
}

std::wstring JournalingDatabase_t::DatabaseName()
{
    return mDatabase->DatabaseName();
}

void JournalingDatabase_t::SetForeignKeysPragma(bool on)
{
    mDatabase->SetForeignKeysPragma(on);
}

void JournalingDatabase_t::SetRecursiveTriggersPragma(bool on)
{
    mDatabase->SetRecursiveTriggersPragma(on);
}

void JournalingDatabase_t::SetEncryptionKeyPragma(const std::string& key)
{
    mDatabase->SetEncryptionKeyPragma(key);
}

void JournalingDatabase_t::LogMessage(const std::wstring& text)
{
    mDatabase->LogMessage(text);
}

void JournalingDatabase_t::LogMessage(const std::string& text)
{
    mDatabase->LogMessage(text);
}

glo::AutoPtr<JournalPage_t> JournalingDatabase_t::OpenJournalPage()
{
    // In a transaction with two inserts, BeginTransaction starts page 5 at depth 0. Each insert
    // then moves the depth from 1 to 2 and back, so both entries land on page 5 and one Undo
    // reverses them together.
    if (mPageDepth == 0)
        mUndoStack.push_back(SetNewPage());
    ++mPageDepth;
    return glo::AutoPtr<JournalPage_t>(new JournalPage_t(*this));
}

void JournalingDatabase_t::CloseJournalPage()
{
    // ResetJournaling sets the depth to 0 while guards may still be open; their later closing must
    // not make it negative, or OpenJournalPage would miss depth 0.
    if (mPageDepth > 0)
        --mPageDepth;
}

int JournalingDatabase_t::SetNewPage()
{
    ++mPageId;
    // Without the journal schema there is no page to record: the database works unjournaled.
    if (mJournalingActive)
    {
        glo::AutoPtr<Query_t> query =
            mDatabase->MakeQuery("update JournalControl set PageId = @PageId");
        query->SetParameter("@PageId", mPageId);
        query->Execute();
    }
    return mPageId;
}

void JournalingDatabase_t::Undo()
{
    if (mUndoStack.empty())
        return;
    const auto [found, page] = FindPageToUndo(true);
    if (!found)
        return;
    // The new page must be current before the replay, whose triggers file the redo statements
    // under it. If an insert was filed on page 2, undoing it runs the DELETE and files an INSERT
    // on page 3, which Redo replays. The replay bypasses RunJournaled, so it does not clear the
    // redo stack.
    const int redoPage = SetNewPage();
    RunJournalingSqlForPage(page);
    mRedoStack.push_back(redoPage);
}

void JournalingDatabase_t::Redo()
{
    if (mRedoStack.empty())
        return;
    const int page = mRedoStack.back();
    mRedoStack.pop_back();
    // Continuing that example, redoing page 3 files a new DELETE on page 4, and 4 becomes the next
    // undo step.
    const int undoPage = SetNewPage();
    RunJournalingSqlForPage(page);
    mUndoStack.push_back(undoPage);
}

bool JournalingDatabase_t::CanUndo()
{
    return FindPageToUndo(false).first;
}

void JournalingDatabase_t::ResetJournaling()
{
    if (mJournalingActive)
        mDatabase->Execute("delete from JournalEntries;");
    // SetNewPage increments first, so 0 here makes page 1 current.
    mPageId = 0;
    SetNewPage();
    mPageDepth = 0;
    mUndoStack.clear();
    mRedoStack.clear();
}

void JournalingDatabase_t::AddJournaling(const std::vector<std::string>& tables,
                                         const std::string& databaseName, bool rebuild)
{
    if (tables.empty())
        return;
    // Built from the tables each time: text kept in the file is never run.
    const std::string script = CreateJournalingSql(*mDatabase, tables);
    const std::string cacheTable = databaseName + "_UndoCacheSql";
    const bool cached = mDatabase->IsTablePresent(cacheTable);
    if (!cached || rebuild)
    {
        if (cached)
            mDatabase->Execute("delete from " + QuoteIdentifier(cacheTable));
        else
            mDatabase->Execute("create table if not exists " + QuoteIdentifier(cacheTable) +
                               " ( Sql varchar )");
        glo::AutoPtr<Query_t> store = mDatabase->MakeQuery(
            "insert into " + QuoteIdentifier(cacheTable) + " (Sql) values (@Sql )");
        store->SetParameter("@Sql", script);
        store->Execute();
    }

    // One transaction covers the whole script, so a failure leaves no partial set of triggers. The
    // stored copy was written before it and stays.
    const Transaction_t transaction = mDatabase->BeginTransaction();
    try
    {
        mDatabase->ExecuteBatch(script);
        mDatabase->CommitTransaction(transaction);
        // Set only after the commit, because SetNewPage and FindPageToUndo rely on it to know that
        // the temporary tables exist.
        mJournalingActive = true;
    }
    catch (const SqlException_t&)
    {
        RollbackQuietly(*mDatabase, transaction);
    }
}

glo::Optional_t<long long> JournalingDatabase_t::GetCurrentJournalEntryPosition()
{
    glo::Optional_t<long long> position;
    // With no redo step there is nothing to clear, so ordinary changes skip the query.
    if (mRedoStack.empty())
        return position;
    glo::AutoPtr<Query_t> query =
        mDatabase->MakeQuery("select LastJournalEntryRowId from JournalControl limit 1");
    if (query->GotoNextRow())
        position = query->GetOptionalLong(0);
    return position;
}

std::pair<bool, int> JournalingDatabase_t::FindPageToUndo(bool pop)
{
    if (!mJournalingActive)
    {
        // These ids were handed out while nothing was journaled, so none of them can be undone.
        mUndoStack.clear();
        return {false, 0};
    }
    glo::AutoPtr<Query_t> query =
        mDatabase->MakeQuery("select sql from JournalEntries where PageId = @PageId limit 1");
    while (!mUndoStack.empty())
    {
        const int page = mUndoStack.back();
        query->SetParameter("@PageId", page);
        if (query->GotoNextRow())
        {
            if (pop)
                mUndoStack.pop_back();
            return {true, page};
        }
        // No entries, as after a rollback: with pages 2, 3, 4 and an empty 4, this drops 4 and the
        // next pass tries 3.
        mUndoStack.pop_back();
    }
    return {false, 0};
}

bool JournalingDatabase_t::RunJournalingSqlForPage(int page)
{
    std::vector<std::string> statements;
    {
        // Newest first: a row inserted and then updated gets its old values back before it is
        // deleted. The block ends the read before the replay writes to JournalEntries through the
        // triggers.
        glo::AutoPtr<Query_t> query = mDatabase->MakeQuery(
            "select sql from JournalEntries where PageId = @Page order by ItemId Desc");
        query->SetParameter("@Page", page);
        while (query->GotoNextRow())
            statements.push_back(query->GetNarrowString(0, std::string()));
    }
    if (statements.empty())
        return false;
    // A failing statement takes back the whole replay, including the entries it filed on the new
    // page.
    const Transaction_t transaction = mDatabase->BeginTransaction();
    try
    {
        RunJournalingSqlStatements(statements);
        mDatabase->CommitTransaction(transaction);
        return true;
    }
    catch (const SqlException_t&)
    {
        RollbackQuietly(*mDatabase, transaction);
        return false;
    }
}

void JournalingDatabase_t::RunJournalingSqlStatements(const std::vector<std::string>& statements)
{
    for (const std::string& batch : JournalingBatches(statements))
        mDatabase->ExecuteBatch(batch);
}
} // namespace sql
