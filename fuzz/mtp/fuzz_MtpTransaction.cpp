// Feeds arbitrary packet sequences to the transaction reader through the fake pipe: the
// first byte chooses the in-pipe packet size, the direction and whether the data phase goes
// to a file, then
// each packet is a u16 length and its bytes. A transaction may only end with a
// communications error, and never stores more than the device declared and sent.
#include "fuzz_Target.h"

#include "GLO/glo_Exception.h"
#include "MTP/mtp_TransactionManager.h"
#include "MTP/tests/mtp_FakeUsbPipe.h"
#include "WIN/win_FsPath.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{
constexpr std::uint16_t gcPacketSizes[] = {12, 64, 512, 1024};

// The file a transaction receives into, of this process's own; removed after each input.
struct FuzzMtpReceivedFile_t
{
    FuzzMtpReceivedFile_t()
        : path(std::filesystem::temp_directory_path() /
               ("fuzz_MtpTransaction." + std::to_string(getpid())))
    {
    }
    ~FuzzMtpReceivedFile_t()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    FuzzMtpReceivedFile_t(const FuzzMtpReceivedFile_t&) = delete;
    FuzzMtpReceivedFile_t& operator=(const FuzzMtpReceivedFile_t&) = delete;
    std::filesystem::path path;
};
} // namespace

KELVANE_FUZZ_TARGET(MtpTransaction, data, size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    auto pipe = std::make_shared<mtp::test::FakeUsbPipe_t>(gcPacketSizes[mode & 3], 512);
    std::size_t sent = 0;
    for (std::size_t at = 1; at + 2 <= size;)
    {
        const std::size_t length =
            std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        pipe->Queue(mtp::test::Bytes_t(data + at + 2, data + at + 2 + length));
        sent += length;
        at += 2 + length;
    }
    mtp::TransactionManager_t manager;
    manager.Initialize(pipe);
    const auto direction = static_cast<mtp::TransferDirection_t>((mode >> 2) % 3);
    try
    {
        if (mode & 0x10)
        {
            const FuzzMtpReceivedFile_t received;
            mtp::FileTransaction_t file(win::WidePath(received.path),
                                        mtp::TransferDirection_t::eDeviceToHost,
                                        mtp::gcMtpOpGetObject, 1u);
            manager.PerformTransaction(file);
            if (file.File()->Size() > sent)
                std::abort();
        }
        else
        {
            mtp::DataTransaction_t transaction(direction, mtp::gcMtpOpGetObjectInfo, 1u);
            if (direction == mtp::TransferDirection_t::eHostToDevice)
                transaction.Data(mtp::test::Bytes_t(data, data + size));
            manager.PerformTransaction(transaction);
            const auto& received = transaction.Data();
            if (received && direction == mtp::TransferDirection_t::eDeviceToHost &&
                (received->payload.size() > sent ||
                 received->payload.size() + mtp::gcBulkDataHeaderSize > received->header.length))
                std::abort();
        }
    }
    catch (const glo::CommunicationsError_t&)
    {
    }
    return 0;
}
