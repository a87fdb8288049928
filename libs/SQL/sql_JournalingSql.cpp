/*
 * Generates the SQL that installs journaling and groups stored statements for replay.
 * CreateJournalingSql puts the schema first and then each table's triggers, which write into the
 * view the schema creates. The triggers build complete SQL statements as text, so names pass
 * through two levels of quoting.
 */
#include "SQL/sql_JournalingSql.h"

#include "SQL/sql_Database.h"
#include "SQL/sql_Query.h"

namespace sql
{
namespace
{
std::string Doubled(const std::string& text, char quote)
{
    std::string result;
    for (const char c : text)
    {
        result.push_back(c);
        if (c == quote)
            result.push_back(c);
    }
    return result;
}

// The identifier as it stands inside an SQL string literal of the trigger body.
std::string LiteralIdentifier(const std::string& name)
{
    // The name lies inside a single-quoted literal, so its apostrophes are doubled as well: it's
    // becomes "it''s" here and "it's" in the stored statement.
    return Doubled(QuoteIdentifier(name), '\'');
}

std::string TriggerScript(const std::string& table, const std::vector<std::string>& columns)
{
    const std::string target = QuoteIdentifier(table);
    const std::string written = LiteralIdentifier(table);
    const std::string insertTrigger = QuoteIdentifier(table + "_jit");
    const std::string updateTrigger = QuoteIdentifier(table + "_jut");
    const std::string deleteTrigger = QuoteIdentifier(table + "_jdt");

    // Dropping first matters because "if not exists" would otherwise keep a trigger built for an
    // earlier set of columns.
    std::string script = "Drop trigger if exists temp." + insertTrigger + ";" +
                         "Drop trigger if exists temp." + updateTrigger + ";" +
                         "Drop trigger if exists temp." + deleteTrigger + ";";

    script += "CREATE TEMP TRIGGER if not exists " + insertTrigger + " AFTER INSERT ON " + target +
              " BEGIN" + " INSERT INTO JournalEntries_vw ( Sql ) VALUES (" + " 'DELETE FROM " +
              written + " WHERE rowid='||new.rowid" + " );" + " END;";

    // quote() turns each old value into an SQL literal, including NULL and text with apostrophes.
    // For row 3 of Items with a=5 and b='x', the entry reads UPDATE "Items" set "a"=5,"b"='x'
    // WHERE rowid=3.
    script += "CREATE TEMP TRIGGER if not exists " + updateTrigger + " AFTER UPDATE ON " + target +
              " BEGIN" + " INSERT INTO JournalEntries_vw ( Sql ) Values ( " + " 'UPDATE " +
              written + " set";
    for (std::size_t i = 0; i < columns.size(); ++i)
        script += (i == 0 ? " " : ",") + LiteralIdentifier(columns[i]) + "='||quote(old." +
                  QuoteIdentifier(columns[i]) + ")||'";
    script += std::string(" WHERE rowid='||old.rowid") + " );" + " END;";

    // The rowid is written explicitly, because older entries find the row by it. The same row
    // gives INSERT INTO "Items" ( rowid,"a","b" ) values ( 3 ,5 ,'x' ). Both loops must walk the
    // columns in the same order, so that names and values match.
    script += "CREATE TEMP TRIGGER if not exists " + deleteTrigger + " AFTER DELETE ON " + target +
              " BEGIN" + " INSERT INTO JournalEntries_vw ( Sql ) Values ( " + " 'INSERT INTO " +
              written + " ( rowid";
    for (const std::string& column : columns)
        script += "," + LiteralIdentifier(column);
    script += std::string(" ) values (") + " '||old.rowid||'";
    for (const std::string& column : columns)
        script += " ,'||quote(old." + QuoteIdentifier(column) + ")||'";
    script += std::string(" )'") + " );" + " END;";
    return script;
}
} // namespace

std::string QuoteIdentifier(const std::string& name)
{
    return "\"" + Doubled(name, '"') + "\"";
}

// The view's trigger selects PageId from JournalControl, so that table must hold exactly one row:
// with none, entries would be lost, and with two, each would be filed twice. That is why a row
// with page 0 is inserted at the end.
std::string JournalScript()
{
    // Drops name the temporary schema, so that a main table of the same name is never hit.
    return "drop table if exists temp.JournalControl;"
           "drop table if exists temp.JournalEntries;"
           "drop view if exists temp.JournalEntries_vw;"
           "create temp table  if not exists  JournalControl ( PageId        int, "
           "LastJournalEntryRowId INT NULL );"
           "create temp table if not exists JournalEntries ( ItemId            INTEGER PRIMARY "
           "KEY AUTOINCREMENT, PageId            int, Sql               varchar );"
           "create index if not exists JournalEntries_ind1 on JournalEntries (PageId );"
           "create temp view if not exists JournalEntries_vw as select ItemId, PageId, Sql from "
           "JournalEntries;"
           "create temp trigger if not exists JournalEntries_it instead of insert on "
           "JournalEntries_vw BEGIN insert into JournalEntries ( PageId, Sql ) select PageId, "
           "new.Sql from JournalControl; update JournalControl set LastJournalEntryRowId = "
           "last_insert_rowid(); END;"
           "Delete from JournalControl;"
           "Insert into JournalControl (PageId) values (0);"
           "Delete from JournalEntries;";
}

std::string CreateJournalingSql(Database_t& database, const std::vector<std::string>& tables)
{
    std::string script = JournalScript();
    for (const std::string& table : tables)
    {
        // The query is prepared for its column names and never stepped, so no row is read.
        glo::AutoPtr<Query_t> query = database.MakeQuery("Select * from " + QuoteIdentifier(table));
        script += TriggerScript(table, *query->ColumnNames());
    }
    return script;
}

// Keeps the statements in order within and across batches, which the newest-first replay depends
// on. 120 statements give batches of 50, 50 and 20.
std::vector<std::string> JournalingBatches(const std::vector<std::string>& statements)
{
    std::vector<std::string> batches;
    std::string batch;
    std::size_t count = 0;
    for (const std::string& statement : statements)
    {
        if (statement.empty())
            continue;
        batch += statement + ";\n";
        if (++count == gcJournalBatchSize)
        {
            batches.push_back(batch);
            batch.clear();
            count = 0;
        }
    }
    // Stores the partial last batch; after exactly 100 statements the count is 0 and no empty
    // batch is added.
    if (count > 0)
        batches.push_back(batch);
    return batches;
}
} // namespace sql
