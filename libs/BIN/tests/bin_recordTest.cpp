/*
 * Checks that records survive a trip through an in-memory stream in two layouts: a four-byte
 * length before the type, and a type before a two-byte length. A record is filled through its own
 * typed operators, inserted into a stream and extracted into a second record, whose type and body
 * are then compared. The record and the file stream each carry their own state bits, and the tests
 * fix both, also for input that ends too early.
 */
#include "BIN/bin_record.h"
#include "GLO/glo_Exception.h"
#include "bin_TestBytes.h"

#include <gtest/gtest.h>

using bin::ios;

TEST(Record, IsWrittenAsLengthTypeAndBodyAndReadBack)
{
    bin::stringstream file;
    bin::record_t written(0x41);
    written << std::uint16_t{1};
    file << written;
    // The length counts the body alone: two body bytes give 02 00 00 00, followed by the type 0x41
    // and the value 1 in little-endian order.
    EXPECT_EQ(file.Buffer(), (Bytes_t{0x02, 0x00, 0x00, 0x00, 0x41, 0x01, 0x00}));

    // After writing, the record's get position is at the end.
    std::uint16_t value = 0;
    written >> value;
    EXPECT_TRUE(written.fail());

    bin::record_t read(0);
    file >> read;
    // The record ends on the last byte of the file, so the end bit is set, but without the fail
    // bit.
    EXPECT_EQ(file.rdstate(), ios::gcEnd);
    EXPECT_EQ(read.Type(), 0x41);
    EXPECT_EQ(read.Buffer().size(), 2u);
    read >> value;
    EXPECT_EQ(value, 1);
    EXPECT_EQ(read.rdstate(), ios::gcEnd);
}

TEST(Record, AnEmptyBodyIsFiveBytes)
{
    bin::stringstream file;
    bin::record_t written('E');
    file << written;
    EXPECT_EQ(file.Buffer(), (Bytes_t{0, 0, 0, 0, 'E'}));
    bin::record_t read(0);
    file >> read;
    EXPECT_EQ(read.Type(), 'E');
    EXPECT_TRUE(read.Buffer().empty());
    // Extraction does not set the end bit on the record in advance, even when there is nothing in
    // it to read.
    EXPECT_EQ(read.rdstate(), ios::gcGood);
}

TEST(Record, AnUnknownRecordIsSkippedWhole)
{
    bin::stringstream file;
    bin::record_t unknown('?');
    // The body is 8 characters and a NUL plus 8 bytes of double, 17 in all. The reader passes over
    // it by the length alone, without knowing its fields.
    unknown << std::string("whatever") << 3.0;
    bin::record_t known('K');
    known << std::int32_t{7};
    file << unknown << known;

    bin::record_t first(0);
    bin::record_t second(0);
    file >> first >> second;
    std::int32_t value = 0;
    second >> value;
    EXPECT_EQ(second.Type(), 'K');
    EXPECT_EQ(value, 7);
}

TEST(Record, ACutLengthOrTypeLeavesTheRecordUntouched)
{
    struct Case_t
    {
        Bytes_t bytes;
        ios::iostate state;
    };
    // Three bytes cannot form the length, which is a plain failure. A complete length with no type
    // after it also sets the end and bad bits.
    const Case_t cases[] = {
        {{0x01, 0x00, 0x00}, ios::gcFail},
        {{0x01, 0x00, 0x00, 0x00}, ios::gcEnd | ios::gcFail | ios::gcBad},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << &c - cases);
        bin::stringstream file(c.bytes);
        bin::record_t record('R');
        record << std::uint8_t{9};
        file >> record;
        EXPECT_EQ(file.rdstate(), c.state);
        EXPECT_EQ(record.Type(), 'R');
        // The 9 was written before the extraction and must still be there, as neither the type nor
        // the body may be replaced by a half-read header.
        EXPECT_EQ(record.Buffer(), Bytes_t{9});
    }
}

TEST(Record, ABodyCutShortIsNeverAllocatedAndMakesTheStreamBad)
{
    // A length of 10 with 4 body bytes present, and a length far beyond the data.
    const Bytes_t cases[] = {
        {0x0A, 0x00, 0x00, 0x00, 'T', 1, 2, 3, 4},
        {0xF0, 0xFF, 0xFF, 0xFF, 'T', 1, 2, 3, 4},
    };
    for (const Bytes_t& bytes : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << &bytes - cases);
        // In the second row the length reads as 0xFFFFFFF0, almost 4 GiB, yet the body ends up
        // with just the 4 bytes present.
        bin::stringstream file(bytes);
        bin::record_t record(0);
        file >> record;
        EXPECT_TRUE(file.bad());
        EXPECT_TRUE(file.fail());
        // The type and the partial body do reach the record, so a caller has to look at the
        // stream's state to notice the cut.
        EXPECT_EQ(record.Type(), 'T');
        EXPECT_EQ(record.Buffer(), (Bytes_t{1, 2, 3, 4}));
    }
}

TEST(Record, TakesTheInputEncodingOfItsStream)
{
    bin::stringstream file;
    bin::record_t written('W');
    written.encodingp(win::gcEncodingUtf8);
    written << std::wstring(L"\u00e9t\u00e9");
    file << written;

    // The encoding is set on the file stream and not on the record; extraction hands it on, so the
    // record can decode the wide text without a call of its own.
    file.encodingg(win::gcEncodingUtf8);
    bin::record_t read(0);
    file >> read;
    std::wstring text;
    read >> text;
    EXPECT_EQ(text, L"\u00e9t\u00e9");
    EXPECT_EQ(read.rdstate(), ios::gcEnd);
}

TEST(OldRecord, IsWrittenAsTypeLengthAndBodyAndReadBack)
{
    bin::stringstream file;
    bin::oldrecord_t written('O');
    written << std::uint16_t{0x0102};
    file << written;
    EXPECT_EQ(file.Buffer(), (Bytes_t{'O', 0x02, 0x00, 0x02, 0x01}));

    bin::oldrecord_t read(0);
    file >> read;
    std::uint16_t value = 0;
    read >> value;
    EXPECT_EQ(read.Type(), 'O');
    EXPECT_EQ(value, 0x0102);
}

TEST(OldRecord, TheBodyIsLimitedTo65535Bytes)
{
    bin::stringstream file;
    bin::oldrecord_t record('L');
    // 65535 is the largest length two bytes can hold; with one byte of type and two of length the
    // file has 65538 bytes.
    record.fill('x', 0xFFFF);
    file << record;
    EXPECT_EQ(file.Buffer().size(), 65538u);

    // One more byte makes the body 65536 long. The length is checked before anything is written,
    // so the other stream stays empty instead of holding half a record.
    record.seekp(0xFFFF);
    record << 'y';
    bin::stringstream other;
    EXPECT_THROW(other << record, glo::OutOfRange_t);
    EXPECT_TRUE(other.Buffer().empty());
}

TEST(OldRecord, ACutInputFailsAndABodyCutShortMakesTheStreamBad)
{
    struct Case_t
    {
        Bytes_t bytes;
        bool bad;
        Bytes_t body;
    };
    // No input at all fails without the bad bit and keeps the old body. Half a length is bad and
    // keeps it too. A length of 5 with two bytes present is bad and leaves those two as the body.
    const Case_t cases[] = {
        {{}, false, {9}},
        {{'T', 0x01}, true, {9}},
        {{'T', 0x05, 0x00, 1, 2}, true, {1, 2}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << &c - cases);
        bin::stringstream file(c.bytes);
        bin::oldrecord_t record('R');
        record << std::uint8_t{9};
        file >> record;
        EXPECT_TRUE(file.fail());
        EXPECT_EQ(file.bad(), c.bad);
        EXPECT_EQ(record.Buffer(), c.body);
    }
}

// Records one after another share one buffer: a record starts empty whatever the one before
// held, and writes and reads only its own bytes.
TEST(Record, ARecordAfterALargerOneHoldsOnlyItsOwnBytes)
{
    bin::stringstream file;
    const unsigned char* first = nullptr;
    {
        bin::record_t large('L');
        large << std::string(300, 'x');
        // The address is only compared below, never read through, because the record that gave it
        // is gone by then.
        first = large.Buffer().data();
        file << large;
    }
    {
        bin::record_t small('S');
        EXPECT_TRUE(small.Buffer().empty());
        EXPECT_EQ(small.tellp(), 0u);
        small << std::uint8_t{9};
        EXPECT_EQ(small.Buffer().data(), first);
        file << small;
    }
    // Each record has 5 bytes of length and type; the bodies are 300 characters with their NUL,
    // and a single byte.
    EXPECT_EQ(file.Buffer().size(), 5u + 301u + 5u + 1u);
    for (const std::uint32_t size : {301u, 1u})
    {
        bin::record_t read(0);
        EXPECT_TRUE(read.Buffer().empty());
        file >> read;
        EXPECT_EQ(read.Buffer().size(), size);
    }
}
