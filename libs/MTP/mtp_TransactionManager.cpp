#include "MTP/mtp_TransactionManager.h"

#include "GLO/glo_Assert.h"

namespace mtp
{
TransactionManager_t::~TransactionManager_t() = default;

void TransactionManager_t::Initialize(std::shared_ptr<UsbPipe_t> pipe)
{
    const win::SmartCriticalSection_t lock(mSection);
    mWorker = std::make_unique<MTPTransactionWorker>(pipe);
    mPipe = std::move(pipe);
}

void TransactionManager_t::Shutdown()
{
    const win::SmartCriticalSection_t lock(mSection);
    mWorker.reset();
    mPipe.reset();
    mLastTransactionId = 0;
}

bool TransactionManager_t::IsInitialized() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mWorker != nullptr;
}

bool TransactionManager_t::IsGone() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mWorker != nullptr && mWorker->IsGone();
}

void TransactionManager_t::PerformTransaction(TransactionBase_t& transaction,
                                              TransferProgress_t& progress)
{
    Perform(transaction, &progress);
}

void TransactionManager_t::PerformTransaction(TransactionBase_t& transaction)
{
    Perform(transaction, nullptr);
}

void TransactionManager_t::Perform(TransactionBase_t& transaction, TransferProgress_t* progress)
{
    const win::SmartCriticalSection_t lock(mSection);
    glo::Assert(mWorker != nullptr, __FILE__, __LINE__);
    Operation_t operation = transaction.Operation();
    // OpenSession goes with id 0; the session's transactions count from 1.
    mLastTransactionId = operation.header.code == gcMtpOpOpenSession ? 0 : mLastTransactionId + 1;
    operation.header.transactionId = mLastTransactionId;
    transaction.Operation(operation);
    mWorker->PerformTransaction(transaction, progress);
}
} // namespace mtp
