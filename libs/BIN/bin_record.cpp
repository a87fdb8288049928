/*
 * Reads and writes framed records by moving whole bodies between a stream and the record's own
 * buffer. The extraction operators read the header in the order of their format and hand the rest
 * to ReadBody; the insertion operators write header and body, then reset the state and positions.
 * Buffers pass from a dying record to the next one on the same thread through one thread-local
 * spare.
 */
#include "BIN/bin_record.h"

#include "GLO/glo_Exception.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace bin
{
namespace
{
// Larger buffers are freed with their record.
constexpr std::size_t gcMaxSpareBytes = 1024 * 1024;

// The empty buffer, with its capacity, that the thread's last record left.
std::vector<unsigned char>& SpareBuffer()
{
    thread_local std::vector<unsigned char> spare;
    return spare;
}
} // namespace

FramedRecord_t::FramedRecord_t(char type) : mType(type)
{
    Buffer().swap(SpareBuffer());
}

FramedRecord_t::~FramedRecord_t()
{
    std::vector<unsigned char>& body = Buffer();
    std::vector<unsigned char>& spare = SpareBuffer();
    // The larger of the two buffers survives, up to the limit: with records nested, the inner one
    // leaves its buffer and the outer one replaces it only if its own is bigger.
    if (body.capacity() > gcMaxSpareBytes || body.capacity() <= spare.capacity())
        return;
    body.clear();
    spare.swap(body);
}

void FramedRecord_t::ReadBody(istream& in, char type, std::uint32_t length)
{
    mType = type;
    std::vector<unsigned char>& body = Buffer();
    std::uint32_t present = length;
    if (const unsigned char* bytes = TakeShown(in, length))
        body.assign(bytes, bytes + length);
    else
    {
        // The length comes from the data: never allocate more than is there.
        present = std::min(length, in.RemainingSize());
        body.assign(present, 0);
        if (present > 0)
            in.read(reinterpret_cast<char*>(body.data()), present);
        // The shortened read succeeds by itself, so missing bytes are tested apart: length 1000
        // with 10 bytes left gives a body of 10 and a bad stream.
        if (in.fail() || present < length)
            in.setstate(gcBad | gcFail);
    }
    clear();
    Positions(stringstream::tellg(), present); // get stays where it was
    encodingg(in.encodingg());
}

istream& operator>>(istream& in, record_t& record)
{
    std::uint32_t length = 0;
    in >> length;
    if (in.fail())
        return in;
    char type = 0;
    in >> type;
    if (in.fail())
    {
        // A length without a type is a record cut short, hence bad; a missing length above leaves
        // the state as the read set it.
        in.setstate(ios::gcBad);
        return in;
    }
    record.ReadBody(in, type, length);
    record.seekg(0); // the record is good here, so this rewinds it
    return in;
}

void WriteRecord(ostream& out, char type, std::span<const unsigned char> body)
{
    const auto length = static_cast<std::uint32_t>(body.size());
    out << length << type;
    if (length > 0)
        out.write(body.data(), length);
}

ostream& operator<<(ostream& out, record_t& record)
{
    const std::vector<unsigned char>& body = record.Buffer();
    WriteRecord(out, record.Type(), body);
    record.clear();
    record.Positions(static_cast<std::uint32_t>(body.size()), 0);
    return out;
}

istream& operator>>(istream& in, oldrecord_t& record)
{
    char type = 0;
    in >> type;
    if (in.fail())
        return in;
    std::uint16_t length = 0;
    in >> length;
    if (in.fail())
    {
        in.setstate(ios::gcBad);
        return in;
    }
    record.ReadBody(in, type, length);
    return in;
}

ostream& operator<<(ostream& out, oldrecord_t& record)
{
    const std::vector<unsigned char>& body = record.Buffer();
    // Checked before the header goes out, since a u16 would store 65,536 as 0.
    if (body.size() > oldrecord_t::gcMaxBody)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    const auto length = static_cast<std::uint16_t>(body.size());
    out << record.Type() << length;
    if (length > 0)
        out.write(body.data(), length);
    record.clear();
    record.Positions(length, record.tellp());
    return out;
}
} // namespace bin
