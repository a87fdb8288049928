#pragma once
// The transactions of one opened device, strictly one after the other: the manager numbers
// them and holds its lock from the numbering to the end of the response phase. OpenSession
// goes with id 0; the transactions after it count from 1. Callers above lock the
// controller, then the device, then the manager.

#include "GLO/glo_NonCopyable.h"
#include "MTP/mtp_TransactionWorker.h"
#include "WIN/win_CriticalSection.h"

#include <cstdint>
#include <memory>

namespace mtp
{
class TransactionManager_t : private glo::NonCopyable_t
{
public:
    TransactionManager_t() = default;
    ~TransactionManager_t();

    // Takes the pipes and makes the worker; throws mtp::Exception_t when the pipes'
    // packet sizes cannot be used.
    void Initialize(std::shared_ptr<UsbPipe_t> pipe);
    // Drops the pipes and the worker.
    void Shutdown();
    bool IsInitialized() const;
    // True once the device timed out, left the bus or could not be resynchronised: every
    // transaction then fails at once, until Shutdown.
    bool IsGone() const;

    // Numbers the transaction and runs it (see MTPTransactionWorker::PerformTransaction).
    // A manager that is not initialized halts the program.
    void PerformTransaction(TransactionBase_t& transaction, TransferProgress_t& progress);
    void PerformTransaction(TransactionBase_t& transaction);

    win::CriticalSection_t& Section() const { return mSection; }

private:
    void Perform(TransactionBase_t& transaction, TransferProgress_t* progress);

    std::shared_ptr<UsbPipe_t> mPipe;
    std::uint32_t mLastTransactionId = 0;
    mutable win::CriticalSection_t mSection;
    std::unique_ptr<MTPTransactionWorker> mWorker;
};
} // namespace mtp
