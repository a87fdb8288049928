#pragma once
// Runs the USB phases of one transaction at a time on the bulk pipes of a device. Outgoing
// data goes as a first packet of the out-pipe's maximum packet size, then packets of 4,096
// bytes, and a zero-length packet when the container fills its last packet. Incoming data
// continues after a full first packet in transfers of many packets, bounded by the declared
// length. Started on the main thread, the phases run on a thread of their own while the main
// thread waits; on any other thread they run inline.
//
// After a failure: a device that timed out or left the bus is taken as gone, and every later
// transaction fails at once without touching the pipes; a data phase cut short is cancelled
// with the still-image class requests until the device is ready again (or, when it never is,
// the device is taken as gone); halted pipes are cleared. A transaction that succeeds asks
// nothing more of the device.

#include "GLO/glo_Exception.h"
#include "GLO/glo_NonCopyable.h"
#include "MTP/mtp_Transaction.h"
#include "MTP/mtp_UsbPipe.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace mtp
{
using TransferProgress_t = thr::PhasedProgress_t<thr::TransferPhase_t>;

class MTPTransactionWorker : private glo::NonCopyable_t
{
public:
    // Reads the maximum packet sizes of both pipes. Throws mtp::Exception_t when a size
    // cannot hold a container header or exceeds the packet buffer.
    explicit MTPTransactionWorker(std::shared_ptr<UsbPipe_t> pipe);

    // Runs the phases; the response is then in the transaction, whatever its code. Progress,
    // when given, sees the payload bytes of every outgoing packet. Throws
    // glo::CommunicationsError_t on any USB failure (after the recovery above) and at once
    // when the device is gone, glo::OutOfRange_t for an unknown transaction type, and passes
    // on a local file's errors.
    void PerformTransaction(TransactionBase_t& transaction, TransferProgress_t* progress);
    // True once the device timed out, left the bus or could not be resynchronised.
    bool IsGone() const { return mGone; }
    // The transaction being run; null between transactions.
    TransactionBase_t* Transaction() const { return mTransaction; }

private:
    using Source_t = std::function<void(std::uint8_t* buffer, std::uint32_t n)>;
    // Refuses a data phase of the declared payload size, or prepares to receive it.
    using Begin_t = std::function<bool(const UsbBulkPacket_t& first, std::uint32_t payload)>;
    using Sink_t = std::function<void(const std::uint8_t* bytes, std::uint32_t n)>;

    enum class Phase_t
    {
        eCommand,
        eData,
        eResponse
    };

    static glo::CommunicationsError_t Failure(std::uint16_t code, UsbStatus_t status);
    // After a failed transaction: marks the device gone, or resynchronises it, and clears
    // halted pipes.
    void Recover(std::uint32_t transactionId);
    // Cancel, then Get Device Status until the device is ready; false when it never is.
    bool Resynchronise(std::uint32_t transactionId);
    void RunPhases() noexcept;
    UsbStatus_t DataTransactionThread();
    UsbStatus_t FileTransactionThread();
    // The command, the data phase in the transaction's direction (outgoing only when there
    // is data to send) and the response unless the data phase met it.
    UsbStatus_t Phases(bool outgoing, const std::function<UsbStatus_t()>& write,
                       const std::function<UsbStatus_t(bool&)>& read);
    UsbStatus_t WriteOperation(const Operation_t& operation);
    UsbStatus_t WriteData(const DataTransaction_t& transaction);
    UsbStatus_t WriteFile(FileTransaction_t& transaction);
    UsbStatus_t WriteOutgoing(std::uint32_t payload, const Source_t& source);
    UsbStatus_t ReadData(DataTransaction_t& transaction, bool& foundResponse);
    UsbStatus_t ReadFile(FileTransaction_t& transaction, bool& foundResponse);
    UsbStatus_t ReadIncoming(bool& foundResponse, const Begin_t& begin, const Sink_t& sink);
    UsbStatus_t ReadResponse();
    // Reads packets until one passes the test, at most three examined; after the third
    // mismatch one further packet is read and dropped. The first packet is read already.
    template <class Match> UsbStatus_t Examine(std::uint32_t& size, Match match);
    UsbStatus_t ReadPacket(std::uint32_t& size);
    UsbStatus_t WritePacket(const std::uint8_t* bytes, std::uint32_t size);
    void ClearStalls();

    std::shared_ptr<UsbPipe_t> mPipe;
    TransactionBase_t* mTransaction = nullptr;
    TransferProgress_t* mProgress = nullptr;
    std::uint16_t mInPipeMaxPacketSize;
    std::uint16_t mOutPipeMaxPacketSize;
    UsbStatus_t mTransactionStatus = gcUsbSuccess;
    std::exception_ptr mError;
    Phase_t mPhase = Phase_t::eCommand;
    bool mGone = false;
    UsbBulkPacket_t mPacket;
    // The rest of an incoming data phase.
    std::vector<std::uint8_t> mIncoming;
};
} // namespace mtp
