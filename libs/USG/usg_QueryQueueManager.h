#pragma once
// The usage database's worker: one thread that takes queued table actions one by one,
// applies them through the table operations and writes the outcome into the queued record
// (mQueryStatus 1 and mReturnValue the rows changed, 1 or 0 for delete and load). The worker
// applies each action to a copy of the record taken when it reaches the entry and writes the
// copy back under the result lock, so readers take results with CopyResult. A failed
// action is written to the debug log and leaves the record as it was; the worker goes on.

#include "USG/usg_ConcurrentQueue.h"
#include "USG/usg_TableData.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace usg
{
// Passed as numbers by callers.
enum TableAction_t : std::int32_t
{
    InsertQuery = 0,
    DeleteQuery = 1,
    UpdateQuery = 2,
    LoadQuery = 3,
    // Queued by Stop, without a record, for the worker it ends; does nothing when another
    // worker takes it.
    StopQueue = 4
};

using QueryEntry_t = std::pair<TableAction_t, std::shared_ptr<TableData_t>>;

class QueryQueueManager_t
{
public:
    QueryQueueManager_t() = default;
    QueryQueueManager_t(const QueryQueueManager_t&) = delete;
    QueryQueueManager_t& operator=(const QueryQueueManager_t&) = delete;
    // Stops and joins a running worker: the entry in progress completes, later ones are
    // dropped.
    virtual ~QueryQueueManager_t();

    // Starts a worker unless one runs; a worker stopped but not joined is joined first, so
    // that one worker at most takes entries. Throws std::system_error when no thread can be
    // made.
    void Start();
    // Lets the worker end after its current entry; the entries behind it stay queued for
    // the next Start.
    void Stop();
    // Waits for the worker's end; at once when none runs. Throws std::system_error when
    // called from the worker itself.
    void Join();
    // Started and not stopped since.
    bool IsRunning() const { return mRunningWorker.load() != 0; }

    // Never waits for SQL work, whether or not a worker runs.
    void EnqueueQuery(TableAction_t action, std::shared_ptr<TableData_t> record);
    void EnqueueQuery(QueryEntry_t entry);

    // The entries queued, the one in progress included.
    std::size_t QueueSize() const;
    // Waits until every queued entry has been dealt with or the deadline passed; true when
    // the queue is empty.
    bool WaitUntilEmpty(std::chrono::steady_clock::time_point deadline) const;
    // Copies every field of a queued record into a record of the same class, under the lock
    // the worker writes results with.
    void CopyResult(const TableData_t& queued, TableData_t& to) const;

    void ProcessInsertQuery(const std::shared_ptr<TableData_t>& record);
    void ProcessDeleteQuery(const std::shared_ptr<TableData_t>& record);
    void ProcessUpdateQuery(const std::shared_ptr<TableData_t>& record);
    void ProcessLoadQuery(const std::shared_ptr<TableData_t>& record);

private:
    // A queued entry; a stop marker carries the number of the worker it ends.
    struct Queued_t
    {
        QueryEntry_t mEntry;
        std::uint64_t mWorker = 0;
    };

    // The body of the worker of that number.
    void ProcessQueue(std::uint64_t worker);
    template <class Apply>
    void Process(const char* name, const std::shared_ptr<TableData_t>& record, Apply apply);

    ConcurrentQueue_t<Queued_t> mQueue;
    // The number of the worker started and not stopped since, 0 when there is none. One value,
    // so that a stop always names the worker it ends.
    std::atomic<std::uint64_t> mRunningWorker{0};
    // Guards mThread and mWorkersStarted.
    std::mutex mThreadLock;
    std::thread mThread;
    std::uint64_t mWorkersStarted = 0;
    // Guards the queued records' fields while the worker reads or writes them.
    mutable std::mutex mResultLock;
};

// The process-wide manager, made on first use.
QueryQueueManager_t& QueryQueueManager();
} // namespace usg
