#pragma once
// Framed records: a typed group of fields built in memory with the ordinary operators and
// written as type, length and body, so that a reader always lands on the next record.
//
//   record:      length (u32) | type (1 byte) | body
//   old record:  type (1 byte) | length (u16) | body
//
// A record is an input and output stream over its body, with its own state, positions and
// encodings. A reader that does not know a record's type reads it and drops it.

#include "BIN/bin_stringstream.h"

#include <cstdint>
#include <span>

namespace bin
{
class FramedRecord_t : public stringstream
{
public:
    ~FramedRecord_t() override;
    char Type() const { return mType; }

protected:
    // The body starts empty in the buffer the thread's last record left behind (up to
    // gcMaxSpareBytes of it), so that records read or written one after another reuse one
    // buffer instead of allocating their own.
    explicit FramedRecord_t(char type);

    // Takes the type and the body of `length` bytes from `in`. A body longer than what
    // `in` holds is not allocated: the bytes present are taken and `in` is made bad.
    void ReadBody(istream& in, char type, std::uint32_t length);

private:
    char mType;
};

// Writes a body as a record: length, type, body. For bodies built elsewhere, such as one
// stream emptied for each of many records.
void WriteRecord(ostream& out, char type, std::span<const unsigned char> body);

class record_t : public FramedRecord_t
{
public:
    explicit record_t(const char& type) : FramedRecord_t(type) {}

    // On success the record is good, its get position 0 and its put position at the end,
    // and it takes the input encoding of `in`. A missing length or type leaves the record
    // as it was and `in` failed.
    friend istream& operator>>(istream& in, record_t& record);
    // Writes the whole body whatever the positions; afterwards get is at the end, put at 0.
    friend ostream& operator<<(ostream& out, record_t& record);
};

class oldrecord_t : public FramedRecord_t
{
public:
    static constexpr std::uint32_t gcMaxBody = 0xFFFF;

    explicit oldrecord_t(const char& type) : FramedRecord_t(type) {}

    // As for record_t, but the get position stays where it was.
    friend istream& operator>>(istream& in, oldrecord_t& record);
    // Throws glo::OutOfRange_t, writing nothing, for a body longer than gcMaxBody.
    // Afterwards get is at the end; put stays.
    friend ostream& operator<<(ostream& out, oldrecord_t& record);
};
} // namespace bin
