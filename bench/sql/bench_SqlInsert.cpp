// 10,000 inserts of one usage-like row, each in its own savepoint, through sql::Query_t and
// through the SQLite C API with one prepared statement. Both files run with synchronous off,
// so that the ratio shows the wrapper's cost rather than the disk's.

#include "SQL/sql_Database.h"
#include "SQL/sql_Query.h"
#include "SQL/sql_Text.h"
#include "TST/tst_ScratchFolder.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <string>

namespace
{
constexpr int gcRows = 10000;
const char* const gcCreate = "pragma synchronous = off;"
                             "create table UsageEvents (Id integer primary key, EventName text,"
                             " EventTime int, EventCount int, Detail text);";
// SQLite numbers named parameters in order of first appearance, @EventName 1 to @Detail 4.
// BM_InsertRaw binds by these numbers, so reordering the values means changing its calls.
const char* const gcInsert = "insert into UsageEvents (EventName, EventTime, EventCount, Detail)"
                             " values (@EventName, @EventTime, @EventCount, @Detail)";
const std::wstring gcEventName = L"POI file loaded to device";
const std::string gcDetail = "Folder of 12 CSV files";

// Each iteration creates its own file and table, so the table starts empty each time. That setup
// is timed here and in BM_InsertRaw alike, spread over 10,000 rows. Locals are destroyed in
// reverse order: the query goes before its database, and the database before the folder.
void BM_InsertQuery(benchmark::State& state)
{
    for (auto _ : state)
    {
        tst::ScratchFolder_t folder;
        sql::Database_t database(folder.W("usage.db"));
        database.ExecuteBatch(gcCreate);
        glo::AutoPtr<sql::Query_t> insert = database.MakeQuery(gcInsert);
        for (int i = 0; i < gcRows; ++i)
        {
            const sql::Transaction_t transaction = database.BeginTransaction();
            insert->SetParameter("@EventName", gcEventName);
            insert->SetParameter("@EventTime", glo::Time_t(1700000000L + i));
            insert->SetParameter("@EventCount", static_cast<long long>(i));
            insert->SetParameter("@Detail", gcDetail);
            insert->Execute();
            database.CommitTransaction(transaction);
        }
    }
    state.SetItemsProcessed(state.iterations() * gcRows);
}

void BM_InsertRaw(benchmark::State& state)
{
    // Converted once, ahead of the loop, while the wrapper is handed the wide string for every
    // row.
    const std::u16string eventName = sql::WideToSql(gcEventName);
    for (auto _ : state)
    {
        tst::ScratchFolder_t folder;
        sqlite3* db = nullptr;
        sqlite3_open16(sql::WideToSql(folder.W("usage.db")).c_str(), &db);
        sqlite3_exec(db, gcCreate, nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, gcInsert, -1, &insert, nullptr);
        for (int i = 0; i < gcRows; ++i)
        {
            // Names run from T1 to T10000. No transaction is open around the savepoint, so
            // releasing it commits the row.
            const std::string name = "T" + std::to_string(i + 1);
            sqlite3_exec(db, ("savepoint  " + name).c_str(), nullptr, nullptr, nullptr);
            // SQLITE_TRANSIENT has SQLite copy the text at each bind, and that copy is part of the
            // reference's time.
            sqlite3_bind_text16(insert, 1, eventName.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, 1700000000LL + i);
            sqlite3_bind_int64(insert, 3, i);
            sqlite3_bind_text(insert, 4, gcDetail.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            // A statement that has been stepped must be reset before it can be bound again. The
            // reset keeps the old values; clearing the bindings sets them to NULL.
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
            sqlite3_exec(db, ("release savepoint  " + name).c_str(), nullptr, nullptr, nullptr);
        }
        // Finalized first, because sqlite3_close refuses to close a connection that still has
        // prepared statements.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * gcRows);
}
} // namespace

// Wall time includes waiting for the file system, which CPU time would leave out.
BENCHMARK(BM_InsertQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

KELVANE_BENCH_MAIN(SqlInsert)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the raw SQLite C API:\n");
    reporter.PrintTimeRatios("Query", "Raw");
    benchmark::Shutdown();
    return 0;
}
