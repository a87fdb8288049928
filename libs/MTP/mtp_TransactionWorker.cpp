#include "MTP/mtp_TransactionWorker.h"

#include "GLO/glo_Assert.h"
#include "MTP/mtp_Exception.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_Thread.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace mtp
{
namespace
{
// The number of packets examined for the expected container before a phase gives up.
constexpr int gcPacketsExamined = 3;
// After a Cancel, how often and how long apart the device is asked whether it is ready.
constexpr int gcStatusPolls = 40;
constexpr std::chrono::milliseconds gcStatusPollInterval{50};
// The largest read of the rest of an incoming data phase: many packets per transfer.
constexpr std::uint32_t gcIncomingTransferSize = 256 * 1024;

std::uint16_t CheckedPacketSize(const UsbPipe_t& pipe, UsbPipe_t::Endpoint_t endpoint)
{
    const std::uint16_t size = pipe.MaxPacketSize(endpoint);
    if (size < gcBulkDataHeaderSize || size > gcUsbBulkPacketSize)
        throw Exception_t(__FILE__, __LINE__,
                          L"Unsupported MTP pipe packet size " + std::to_wstring(size));
    return size;
}
} // namespace

MTPTransactionWorker::MTPTransactionWorker(std::shared_ptr<UsbPipe_t> pipe)
    : mPipe(std::move(pipe)),
      mInPipeMaxPacketSize(CheckedPacketSize(*mPipe, UsbPipe_t::Endpoint_t::eIn)),
      mOutPipeMaxPacketSize(CheckedPacketSize(*mPipe, UsbPipe_t::Endpoint_t::eOut)),
      mIncoming(gcIncomingTransferSize)
{
}

void MTPTransactionWorker::PerformTransaction(TransactionBase_t& transaction,
                                              TransferProgress_t* progress)
{
    glo::Assert(mPipe != nullptr, __FILE__, __LINE__);
    if (transaction.TransactionType() != TransactionType_t::eData &&
        transaction.TransactionType() != TransactionType_t::eFile)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Unknown MTP transaction type");
    const std::uint16_t code = transaction.Operation().header.code;
    if (mGone)
        throw Failure(code, gcUsbErrorNoDevice);
    mTransaction = &transaction;
    mProgress = progress;
    mTransactionStatus = gcUsbSuccess;
    mPhase = Phase_t::eCommand;
    mError = nullptr;
    if (win::IsMainThread())
        std::thread([this] { RunPhases(); }).join();
    else
        RunPhases();
    mTransaction = nullptr;
    mProgress = nullptr;
    if (!mError && mTransactionStatus == gcUsbSuccess)
        return;
    Recover(transaction.Operation().header.transactionId);
    if (mError)
        std::rethrow_exception(std::exchange(mError, nullptr));
    throw Failure(code, mTransactionStatus);
}

glo::CommunicationsError_t MTPTransactionWorker::Failure(std::uint16_t code, UsbStatus_t status)
{
    win::DebugServer().PrintStr(("MTP Device Operation " + std::to_string(code) +
                                 " failed with error code " + std::to_string(status) + "\n")
                                    .c_str());
    return glo::CommunicationsError_t(__FILE__, __LINE__, std::wstring());
}

void MTPTransactionWorker::Recover(std::uint32_t transactionId)
{
    // A device that timed out or left the bus is not asked again: each question would wait.
    if (mTransactionStatus == gcUsbErrorTimeout || mTransactionStatus == gcUsbErrorNoDevice)
    {
        mGone = true;
        return;
    }
    // Halfway through a data phase the device must be told to drop the rest.
    if (mPhase == Phase_t::eData && !Resynchronise(transactionId))
    {
        mGone = true;
        return;
    }
    ClearStalls();
}

bool MTPTransactionWorker::Resynchronise(std::uint32_t transactionId)
{
    if (mPipe->Cancel(transactionId) != gcUsbSuccess)
        return false;
    for (int poll = 0; poll < gcStatusPolls; ++poll)
    {
        std::uint16_t code = 0;
        if (mPipe->DeviceStatus(code) != gcUsbSuccess)
            return false;
        if (code == gcMtpRespOk)
            return true;
        // Not busy, the device waits for its halted pipes to be cleared.
        if (code != gcMtpRespDeviceBusy)
            ClearStalls();
        std::this_thread::sleep_for(gcStatusPollInterval);
    }
    return false;
}

void MTPTransactionWorker::RunPhases() noexcept
{
    try
    {
        mTransactionStatus = mTransaction->TransactionType() == TransactionType_t::eData
                                 ? DataTransactionThread()
                                 : FileTransactionThread();
    }
    catch (...)
    {
        mError = std::current_exception();
    }
}

void MTPTransactionWorker::ClearStalls()
{
    // Each question is a control request: asked only after a failure.
    for (const auto endpoint : {UsbPipe_t::Endpoint_t::eIn, UsbPipe_t::Endpoint_t::eOut})
        if (mPipe->IsStalled(endpoint))
            mPipe->ClearStall(endpoint);
}

UsbStatus_t MTPTransactionWorker::DataTransactionThread()
{
    auto* transaction = dynamic_cast<DataTransaction_t*>(mTransaction);
    if (transaction == nullptr)
        return gcUsbErrorInvalidParam;
    return Phases(
        transaction->Data().has_value(), [&] { return WriteData(*transaction); },
        [&](bool& foundResponse) { return ReadData(*transaction, foundResponse); });
}

UsbStatus_t MTPTransactionWorker::FileTransactionThread()
{
    auto* transaction = dynamic_cast<FileTransaction_t*>(mTransaction);
    if (transaction == nullptr)
        return gcUsbErrorInvalidParam;
    return Phases(
        true, [&] { return WriteFile(*transaction); },
        [&](bool& foundResponse) { return ReadFile(*transaction, foundResponse); });
}

UsbStatus_t MTPTransactionWorker::Phases(bool outgoing, const std::function<UsbStatus_t()>& write,
                                         const std::function<UsbStatus_t(bool&)>& read)
{
    if (const UsbStatus_t status = WriteOperation(mTransaction->Operation()))
        return status;
    bool foundResponse = false;
    UsbStatus_t status = gcUsbSuccess;
    mPhase = Phase_t::eData;
    switch (mTransaction->TransferDirection())
    {
    case TransferDirection_t::eHostToDevice:
        if (outgoing)
            status = write();
        break;
    case TransferDirection_t::eDeviceToHost:
        status = read(foundResponse);
        break;
    case TransferDirection_t::eNone:
        break;
    }
    if (status != gcUsbSuccess || foundResponse)
        return status;
    mPhase = Phase_t::eResponse;
    return ReadResponse();
}

UsbStatus_t MTPTransactionWorker::WriteOperation(const Operation_t& operation)
{
    const std::uint32_t size = operation.Serialize(mPacket.bytes.data());
    return WritePacket(mPacket.bytes.data(), size);
}

UsbStatus_t MTPTransactionWorker::WriteData(const DataTransaction_t& transaction)
{
    const std::vector<std::uint8_t>& payload = transaction.Data()->payload;
    std::size_t offset = 0;
    return WriteOutgoing(static_cast<std::uint32_t>(payload.size()),
                         [&](std::uint8_t* buffer, std::uint32_t n)
                         {
                             std::copy_n(payload.data() + offset, n, buffer);
                             offset += n;
                         });
}

UsbStatus_t MTPTransactionWorker::WriteFile(FileTransaction_t& transaction)
{
    fil::File_t& file = *transaction.File();
    return WriteOutgoing(static_cast<std::uint32_t>(file.Size()),
                         [&](std::uint8_t* buffer, std::uint32_t n) { file.Read(buffer, n); });
}

UsbStatus_t MTPTransactionWorker::WriteOutgoing(std::uint32_t payload, const Source_t& source)
{
    Header_t header = mTransaction->Operation().header;
    header.length = gcBulkDataHeaderSize + payload;
    header.type = gcUsbOpTypeData;
    header.Write(mPacket.bytes.data());
    const std::uint32_t first = std::min<std::uint32_t>(header.length, mOutPipeMaxPacketSize);
    std::uint32_t n = first - gcBulkDataHeaderSize;
    source(mPacket.Payload(), n);
    if (const UsbStatus_t status = WritePacket(mPacket.bytes.data(), first))
        return status;
    for (std::uint32_t sent = 0;;)
    {
        if (mProgress != nullptr)
            mProgress->Increment(n);
        sent += n;
        if (sent == payload)
            break;
        n = std::min(payload - sent, gcBulkPayloadSize);
        source(mPacket.bytes.data(), n);
        if (const UsbStatus_t status = WritePacket(mPacket.bytes.data(), n))
            return status;
    }
    // A container that fills its last packet is ended by a zero-length packet.
    if (header.length % mOutPipeMaxPacketSize == 0)
        return WritePacket(mPacket.bytes.data(), 0);
    return gcUsbSuccess;
}

UsbStatus_t MTPTransactionWorker::ReadData(DataTransaction_t& transaction, bool& foundResponse)
{
    DataTransaction_t::Data_t data;
    const UsbStatus_t status = ReadIncoming(
        foundResponse,
        [&](const UsbBulkPacket_t& first, std::uint32_t payload)
        {
            if (payload > gcMaxDataPhaseSize)
                return false;
            data = DataTransaction_t::Data_t(first);
            data.payload.reserve(payload);
            return true;
        },
        [&](const std::uint8_t* bytes, std::uint32_t n)
        { data.payload.insert(data.payload.end(), bytes, bytes + n); });
    if (status == gcUsbSuccess && !foundResponse)
        transaction.Data(std::move(data));
    return status;
}

UsbStatus_t MTPTransactionWorker::ReadFile(FileTransaction_t& transaction, bool& foundResponse)
{
    fil::File_t& file = *transaction.File();
    return ReadIncoming(
        foundResponse,
        [&](const UsbBulkPacket_t&, std::uint32_t payload)
        {
            const glo::Optional_t<std::uint64_t>& expected = transaction.ExpectedSize();
            if (expected.IsKnown() && payload > expected.Value())
                return false;
            return payload <= win::GetFreeDiskSpacePath(transaction.Path());
        },
        [&](const std::uint8_t* bytes, std::uint32_t n) { file.Write(bytes, n); });
}

UsbStatus_t MTPTransactionWorker::ReadIncoming(bool& foundResponse, const Begin_t& begin,
                                               const Sink_t& sink)
{
    const std::uint32_t id = mTransaction->Operation().header.transactionId;
    const std::uint16_t code = mTransaction->Operation().header.code;
    std::uint32_t size = 0;
    if (const UsbStatus_t status = ReadPacket(size))
        return status;
    bool isData = false;
    const UsbStatus_t found = Examine(size,
                                      [&](const Header_t& header)
                                      {
                                          if (header.transactionId != id)
                                              return false;
                                          isData =
                                              header.type == gcUsbOpTypeData && header.code == code;
                                          return isData || header.type == gcUsbOpTypeResponse;
                                      });
    if (found != gcUsbSuccess)
        return found;
    if (!isData)
    {
        mTransaction->Response(Response_t(mPacket, size));
        foundResponse = true;
        return gcUsbSuccess;
    }
    const std::uint32_t declared = mPacket.Header().length;
    if (declared < gcBulkDataHeaderSize)
        return gcUsbErrorIo;
    const std::uint32_t payload = declared - gcBulkDataHeaderSize;
    if (!begin(mPacket, payload))
        return gcUsbErrorIo;
    std::uint64_t received = size - gcBulkDataHeaderSize;
    sink(mPacket.Payload(), static_cast<std::uint32_t>(std::min<std::uint64_t>(received, payload)));
    if (size != mInPipeMaxPacketSize)
        return gcUsbSuccess;
    // The rest in transfers of many packets, each no longer than what is still declared
    // (rounded up to whole packets); a short packet ends the phase.
    while (received < payload)
    {
        const std::uint64_t rest = payload - received;
        const std::uint64_t whole =
            (rest + mInPipeMaxPacketSize - 1) / mInPipeMaxPacketSize * mInPipeMaxPacketSize;
        const auto asked =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(whole, mIncoming.size()));
        std::uint32_t got = 0;
        if (const UsbStatus_t status = mPipe->Read(mIncoming.data(), asked, got, gcUsbTimeoutMs))
            return status;
        sink(mIncoming.data(), static_cast<std::uint32_t>(std::min<std::uint64_t>(got, rest)));
        received += got;
        if (got < asked || got % mInPipeMaxPacketSize != 0)
            break;
    }
    return gcUsbSuccess;
}

UsbStatus_t MTPTransactionWorker::ReadResponse()
{
    const std::uint32_t id = mTransaction->Operation().header.transactionId;
    std::uint32_t size = 0;
    if (const UsbStatus_t status = ReadPacket(size))
        return status;
    if (size == 0)
    {
        if (const UsbStatus_t status = ReadPacket(size))
            return status;
    }
    const UsbStatus_t found =
        Examine(size, [&](const Header_t& header)
                { return header.type == gcUsbOpTypeResponse && header.transactionId == id; });
    if (found == gcUsbSuccess)
        mTransaction->Response(Response_t(mPacket, size));
    return found;
}

template <class Match> UsbStatus_t MTPTransactionWorker::Examine(std::uint32_t& size, Match match)
{
    for (int examined = 1;; ++examined)
    {
        // A packet of 1 to 11 bytes cannot hold a container header.
        if (size > 0 && size < gcBulkDataHeaderSize)
            return gcUsbErrorIo;
        if (size >= gcBulkDataHeaderSize && match(mPacket.Header()))
            return gcUsbSuccess;
        if (examined == gcPacketsExamined)
        {
            ReadPacket(size);
            return gcUsbErrorIo;
        }
        if (const UsbStatus_t status = ReadPacket(size))
            return status;
    }
}

UsbStatus_t MTPTransactionWorker::ReadPacket(std::uint32_t& size)
{
    size = 0;
    return mPipe->Read(mPacket.bytes.data(), mInPipeMaxPacketSize, size, gcUsbTimeoutMs);
}

UsbStatus_t MTPTransactionWorker::WritePacket(const std::uint8_t* bytes, std::uint32_t size)
{
    return mPipe->Write(bytes, size, gcUsbTimeoutMs);
}
} // namespace mtp
