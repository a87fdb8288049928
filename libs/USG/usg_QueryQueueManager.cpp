/*
 * Applies queued table actions on one background thread. Producers append a record with its
 * action; the worker reads the front entry, runs the matching operation on a private copy, writes
 * the copy back under the result lock and only then removes the entry. Each worker has a number,
 * and the atomic that holds the running one is what Start, Stop and the worker's loop agree on.
 * Stop never takes the lock on the thread object, so it gets through while another thread waits in
 * Join.
 */
#include "USG/usg_QueryQueueManager.h"

#include "GLO/glo_String.h"
#include "SQL/sql_Exception.h"
#include "USG/usg_TableOperations.h"
#include "WIN/win_DebugServer.h"

#include <string>

namespace usg
{
namespace
{
void LogLine(const std::string& text, int line)
{
    win::DebugServer().PrintStr(
        (text + " " + __FILE__ + "[" + std::to_string(line) + "]\n").c_str());
}
} // namespace

QueryQueueManager_t::~QueryQueueManager_t()
{
    Stop();
    const std::lock_guard lock(mThreadLock);
    if (mThread.joinable())
    {
        // Joining from the worker itself would throw, and destroying a joinable std::thread ends
        // the program, so a manager destroyed on its own worker detaches it.
        if (mThread.get_id() == std::this_thread::get_id())
            mThread.detach();
        else
            mThread.join();
    }
}

void QueryQueueManager_t::Start()
{
    const std::lock_guard lock(mThreadLock);
    if (mRunningWorker.load() != 0)
        return;
    // A worker that was stopped but not joined may still be applying its last entry.
    if (mThread.joinable())
        mThread.join();
    // Counting up first makes the first worker 1, so 0 stays free to mean none.
    const std::uint64_t worker = ++mWorkersStarted;
    // Stored before the thread exists: a worker that found another number here at its first entry
    // would return at once.
    mRunningWorker.store(worker);
    try
    {
        mThread = std::thread(&QueryQueueManager_t::ProcessQueue, this, worker);
    }
    catch (...)
    {
        mRunningWorker.store(0);
        throw;
    }
}

void QueryQueueManager_t::Stop()
{
    // The exchange gives the number to one of several stops, so a worker gets a single marker. The
    // marker also wakes a worker waiting on an empty queue.
    const std::uint64_t worker = mRunningWorker.exchange(0);
    if (worker != 0)
        mQueue.push(Queued_t{QueryEntry_t(StopQueue, nullptr), worker});
}

void QueryQueueManager_t::Join()
{
    const std::lock_guard lock(mThreadLock);
    if (mThread.joinable())
        mThread.join();
}

void QueryQueueManager_t::EnqueueQuery(TableAction_t action, std::shared_ptr<TableData_t> record)
{
    mQueue.push(Queued_t{QueryEntry_t(action, std::move(record))});
}

void QueryQueueManager_t::EnqueueQuery(QueryEntry_t entry)
{
    mQueue.push(Queued_t{std::move(entry)});
}

std::size_t QueryQueueManager_t::QueueSize() const
{
    return mQueue.size();
}

bool QueryQueueManager_t::WaitUntilEmpty(std::chrono::steady_clock::time_point deadline) const
{
    return mQueue.wait_until_empty(deadline);
}

void QueryQueueManager_t::CopyResult(const TableData_t& queued, TableData_t& to) const
{
    const std::lock_guard lock(mResultLock);
    AssignRecord(to, queued);
}

void QueryQueueManager_t::ProcessQueue(std::uint64_t worker)
{
    for (;;)
    {
        Queued_t queued;
        mQueue.wait_and_get(queued);
        const QueryEntry_t& entry = queued.mEntry;
        // The worker takes the stop marker that ends it out of the queue, also when the stop
        // came right after its last entry. Any other marker is dropped: one left by an earlier
        // worker, stopped while entries were still queued ahead of it, may still lie ahead of
        // this worker's own when this one is stopped too.
        if (entry.first == StopQueue)
        {
            mQueue.wait_and_pop(queued);
            if (queued.mWorker == worker)
                return;
            // With entries A and B queued and worker 1 busy on A, a stop adds marker 1 behind B.
            // Worker 1 ends on reaching B; worker 2 applies B, finds that 1 is not 2 and drops the
            // marker.
            continue;
        }
        // Stopped while busy: the entries left stay queued for the next worker.
        if (mRunningWorker.load() != worker)
            return;
        switch (entry.first)
        {
        case InsertQuery:
            ProcessInsertQuery(entry.second);
            break;
        case DeleteQuery:
            ProcessDeleteQuery(entry.second);
            break;
        case UpdateQuery:
            ProcessUpdateQuery(entry.second);
            break;
        case LoadQuery:
            ProcessLoadQuery(entry.second);
            break;
        default:
            break;
        }
        mQueue.wait_and_pop(queued);
    }
}

template <class Apply>
void QueryQueueManager_t::Process(const char* name, const std::shared_ptr<TableData_t>& record,
                                  Apply apply)
{
    if (!record || !IsKnownTableType(record->mTableType))
    {
        std::string text(name);
        text.append(" Unknown tableType: ")
            .append(record ? std::to_string(record->mTableType) : std::string("none"));
        LogLine(text, __LINE__);
        return;
    }
    std::shared_ptr<TableData_t> work;
    {
        // The lock covers the copy but not the SQL work, so CopyResult does not wait for the
        // database.
        const std::lock_guard lock(mResultLock);
        work = CopyRecord(*record);
    }
    try
    {
        // Called on the queued record, not on the copy: CopyRecord makes the table's plain class,
        // so an override in a derived record is reached only this way.
        record->BeforeApply(*work);
        // Set after the action, since a successful load replaces the whole copy, base fields
        // included.
        work->mReturnValue = apply(*work);
        work->mQueryStatus = 1;
        record->AfterApply(*work);
        const std::lock_guard lock(mResultLock);
        AssignRecord(*record, *work);
    }
    catch (const sql::SqlException_t& e)
    {
        LogLine(std::string(name) + " Exception: " + glo::Utf8(e.Reason()), __LINE__);
    }
    catch (...)
    {
        LogLine(std::string(name) + " Unknown Exception: ", __LINE__);
    }
}

void QueryQueueManager_t::ProcessInsertQuery(const std::shared_ptr<TableData_t>& record)
{
    Process("ProcessInsertQuery", record, [](TableData_t& work) { return InsertRecord(work); });
}

void QueryQueueManager_t::ProcessDeleteQuery(const std::shared_ptr<TableData_t>& record)
{
    Process("ProcessDeleteQuery", record,
            [](TableData_t& work) { return DeleteRecord(work) ? 1 : 0; });
}

void QueryQueueManager_t::ProcessUpdateQuery(const std::shared_ptr<TableData_t>& record)
{
    Process("ProcessUpdateQuery", record, [](TableData_t& work) { return UpdateRecord(work); });
}

void QueryQueueManager_t::ProcessLoadQuery(const std::shared_ptr<TableData_t>& record)
{
    Process("ProcessLoadQuery", record, [](TableData_t& work) { return LoadRecord(work) ? 1 : 0; });
}

QueryQueueManager_t& QueryQueueManager()
{
    static QueryQueueManager_t manager;
    return manager;
}
} // namespace usg
