#pragma once
// One MTP transaction: the operation (command phase), an optional data phase in one
// direction and the response. A data transaction holds its data phase in memory, a file
// transaction streams it to or from a local file. The transaction id is filled in by the
// manager (mtp_TransactionManager.h); the response code is judged by the caller.

#include "FIL/fil_File.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "MTP/mtp_Codes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mtp
{
// A container header as it lies on the wire (little-endian).
struct Header_t
{
    std::uint32_t length = 0;
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::uint32_t transactionId = 0;

    // Reads and writes the 12 bytes at the pointer.
    static Header_t Read(const std::uint8_t* bytes);
    void Write(std::uint8_t* bytes) const;
};

constexpr std::uint32_t gcMaxParameters = 5;
// Header and five parameters.
constexpr std::uint32_t gcMaxCommandSize = gcBulkDataHeaderSize + 4 * gcMaxParameters;
// The largest payload of one outgoing follow-up packet.
constexpr std::uint32_t gcBulkPayloadSize = 4096;
constexpr std::uint32_t gcUsbBulkPacketSize = gcBulkDataHeaderSize + gcBulkPayloadSize;
// The largest in-memory data phase accepted from a device; larger declared lengths are
// refused before anything is allocated. File transactions have their own bounds.
constexpr std::uint32_t gcMaxDataPhaseSize = 16 * 1024 * 1024;

// The receive and send buffer: a header followed by 4,096 payload bytes.
struct UsbBulkPacket_t
{
    std::array<std::uint8_t, gcUsbBulkPacketSize> bytes{};

    Header_t Header() const { return Header_t::Read(bytes.data()); }
    std::uint8_t* Payload() { return bytes.data() + gcBulkDataHeaderSize; }
    const std::uint8_t* Payload() const { return bytes.data() + gcBulkDataHeaderSize; }
};

using Parameter_t = glo::Optional_t<std::uint32_t>;

// A command or response container: the header and five parameter slots.
struct Operation_t
{
    Header_t header;
    std::array<std::uint32_t, gcMaxParameters> parameters{};

    Operation_t() = default;
    // A command: every known parameter in its slot (unknown ones 0), the length 12 plus 4
    // per known parameter. Callers give the known parameters as a leading run.
    Operation_t(std::uint16_t code, const Parameter_t& p1, const Parameter_t& p2,
                const Parameter_t& p3, const Parameter_t& p4, const Parameter_t& p5);

    // The header and the first (length - 12) / 4 parameters, as sent.
    std::uint32_t Serialize(std::uint8_t* bytes) const;
};

struct Response_t : Operation_t
{
    Response_t() = default;
    // From a received container of the given size: the header, and as many parameters as
    // both the declared length and the bytes received hold, five at most.
    Response_t(const UsbBulkPacket_t& packet, std::uint32_t received);
};

enum class TransferDirection_t : std::uint8_t
{
    eDeviceToHost = 0,
    eHostToDevice = 1,
    eNone = 2
};

enum class TransactionType_t : std::uint8_t
{
    eData = 0,
    eFile = 1
};

class TransactionBase_t
{
public:
    TransactionBase_t(TransferDirection_t direction, std::uint16_t code, const Parameter_t& p1,
                      const Parameter_t& p2, const Parameter_t& p3, const Parameter_t& p4,
                      const Parameter_t& p5, TransactionType_t type);
    virtual ~TransactionBase_t() = default;

    const Operation_t& Operation() const { return mOperation; }
    void Operation(const Operation_t& operation) { mOperation = operation; }
    const Response_t& Response() const { return mResponse; }
    void Response(const Response_t& response) { mResponse = response; }
    TransactionType_t TransactionType() const { return mType; }
    TransferDirection_t TransferDirection() const { return mDirection; }

private:
    Operation_t mOperation;
    Response_t mResponse;
    TransactionType_t mType;
    TransferDirection_t mDirection;
};

class DataTransaction_t : public TransactionBase_t
{
public:
    struct Data_t
    {
        Header_t header;
        std::vector<std::uint8_t> payload;

        Data_t() = default;
        // The header of the first received data packet; the payload is filled by the reader.
        explicit Data_t(const UsbBulkPacket_t& packet) : header(packet.Header()) {}
    };

    DataTransaction_t(TransferDirection_t direction, std::uint16_t code, const Parameter_t& p1 = {},
                      const Parameter_t& p2 = {}, const Parameter_t& p3 = {},
                      const Parameter_t& p4 = {}, const Parameter_t& p5 = {});

    // Unknown until set for sending or received.
    const std::optional<Data_t>& Data() const { return mData; }
    // Sets the outgoing data phase. Throws glo::OutOfRange_t when the payload cannot be
    // described by a container length.
    void Data(const std::vector<std::uint8_t>& payload);
    void Data(Data_t&& data);
    // The payload size; 0 when no data is held.
    std::uint32_t DataSize() const;

private:
    std::optional<Data_t> mData;
};

class FileTransaction_t : public TransactionBase_t
{
public:
    // Direction 1 opens the file for reading, 0 creates or empties it, 2 opens nothing. An
    // open failure throws the file's exception before anything is sent; a file to send that
    // a container length cannot describe throws mtp::Exception_t.
    FileTransaction_t(const std::wstring& path, TransferDirection_t direction, std::uint16_t code,
                      const Parameter_t& p1 = {}, const Parameter_t& p2 = {},
                      const Parameter_t& p3 = {}, const Parameter_t& p4 = {},
                      const Parameter_t& p5 = {});

    const glo::SmartPtr_t<fil::File_t>& File() const { return mFile; }
    const std::wstring& Path() const { return mPath; }

    // The size the object is known to have: an incoming data phase declaring more is
    // refused. Unknown by default: then only the free space bounds it.
    const glo::Optional_t<std::uint64_t>& ExpectedSize() const { return mExpectedSize; }
    void ExpectedSize(std::uint64_t size) { mExpectedSize = size; }

private:
    std::wstring mPath;
    glo::SmartPtr_t<fil::File_t> mFile;
    glo::Optional_t<std::uint64_t> mExpectedSize;
};
} // namespace mtp
