/*
 * Builds small FIT files in memory with FitBytes, feeds them to fit::Decode and compares the
 * delivered messages, return values and exception texts with what is expected. File() turns a
 * test's records into a string, which enters the decoder through an istringstream. Collector is
 * the listener at the other end and keeps copies of what it is handed. Damaged files go through
 * Decode, which catches the decoder's exception, while Decoded is for files that must be read
 * without error. The CRC and the accumulator are first tested without a decoder.
 */
#include "fit-decoder/fit_Decode.h"
#include "fit-decoder/fit_Accumulator.h"
#include "fit-decoder/fit_CRC.h"
#include "fit-decoder/fit_Exception.h"
#include "fit-decoder/tests/fit_FitBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using fit_test::FitBytes;
using fit_test::gcByte;
using fit_test::gcHeartRate;
using fit_test::gcPower;
using fit_test::gcRecord;
using fit_test::gcUint16;
using fit_test::gcUint32;
using fit_test::gcUint8;

constexpr std::uint8_t gcTimestamp = 253;
constexpr std::uint8_t gcDistance = 5;
constexpr std::uint8_t gcSpeed = 6;
constexpr std::uint8_t gcCompressedSpeedDistance = 8;
constexpr std::uint8_t gcCompressedPower = 28;
constexpr std::uint8_t gcAccumulatedPower = 29;
const std::string gcCrcError = "FIT decode error: File CRC failed.";
const std::string gcStateError = "FIT decode error: Decoder not in correct state after last data "
                                 "byte in file. Check message definitions.";
const std::string gcEndError = "FIT decode error: Unexpected end of input stream.";
const std::string gcSignatureError =
    "FIT decode error: File header signature mismatch.  File is not FIT.";

// Stores copies, so a test can look at the messages after Read has returned. With mDecode set it
// also pauses that decoder from inside the callback.
struct Collector : fit::MesgListener, fit::MesgDefinitionListener
{
    void OnMesg(fit::Mesg& mesg) override
    {
        mMesgs.push_back(mesg);
        // The count is taken after the push, so mPauseAfter = 1 pauses during the first message.
        // As it must be equal, a resumed decoder is not paused again at 2, and the default 0 never
        // matches.
        if (mDecode != nullptr && mMesgs.size() == mPauseAfter)
            mDecode->Pause();
    }
    void OnMesgDefinition(fit::MesgDefinition& definition) override
    {
        mDefinitions.push_back(definition);
    }

    std::vector<fit::Mesg> mMesgs;
    std::vector<fit::MesgDefinition> mDefinitions;
    fit::Decode* mDecode = nullptr;
    std::size_t mPauseAfter = 0;
};

// Record messages with a timestamp and a heart rate.
FitBytes BaseRecords(std::uint8_t headerSize = 14, std::uint8_t protocol = 0x10)
{
    FitBytes bytes(headerSize, protocol);
    // A data message has 5 bytes in the order of the definition: the timestamp, low byte first,
    // then the heart rate. E8 03 00 00 is 0x3E8, so the messages hold 1000, 1001 and 1002.
    bytes.Definition(0, gcRecord, {{gcTimestamp, 4, gcUint32}, {gcHeartRate, 1, gcUint8}});
    bytes.Data(0, {0xE8, 0x03, 0, 0, 100}).Data(0, {0xE9, 0x03, 0, 0, 101});
    bytes.Data(0, {0xEA, 0x03, 0, 0, 102});
    return bytes;
}

struct Outcome
{
    bool mIntact = false;
    std::optional<std::string> mError; // nullopt: Read returned true
    std::size_t mDelivered = 0;
};

// Runs the integrity check and the real decoding on one stream with separate decoders, so no
// decoder state carries over. The stream is not rewound in between: Read has to go back to the
// start by itself.
Outcome Decode(const std::string& file)
{
    Outcome outcome;
    std::istringstream in(file);
    fit::Decode check;
    outcome.mIntact = check.CheckIntegrity(in);
    Collector collector;
    fit::Decode decode;
    try
    {
        EXPECT_TRUE(decode.Read(in, collector, collector));
    }
    catch (const fit::RuntimeException& e)
    {
        outcome.mError = e.what();
    }
    // Counted after the catch, so messages delivered before an error are included.
    outcome.mDelivered = collector.mMesgs.size();
    return outcome;
}

std::vector<fit::Mesg> Decoded(const std::string& file)
{
    std::istringstream in(file);
    Collector collector;
    fit::Decode decode;
    EXPECT_TRUE(decode.Read(in, collector));
    return collector.mMesgs;
}

std::string Damaged(std::string file, std::size_t at, unsigned byte)
{
    file[at] = static_cast<char>(byte);
    return file;
}

TEST(FitCRC, MatchesTheBitwiseCrc)
{
    // 0xBB3D is the well-known check value of CRC-16/ARC for these digits, so the two functions
    // cannot pass by agreeing on a wrong result.
    EXPECT_EQ(fit::CRC::Calc16("123456789", 9), 0xBB3D);
    EXPECT_EQ(fit_test::BitwiseCrc("123456789"), 0xBB3D);
    const std::string file = BaseRecords().File();
    std::uint16_t crc = 0;
    for (const char c : file)
        crc = fit::CRC::Get16(crc, static_cast<std::uint8_t>(c));
    EXPECT_EQ(crc, 0); // the appended CRC cancels out
}

TEST(FitAccumulator, CountsForwardAcrossRollovers)
{
    // The last argument is the width of the counter in bits. With 12 bits it wraps at 4096, so the
    // step from 4090 to 10 is read as a rollover: 4096 + 10 = 4106. Bits above the width are cut
    // off, which makes 0x1FFF into 0xFFF.
    fit::Accumulator accumulator;
    EXPECT_EQ(accumulator.Accumulate(20, 8, 1, 4000, 12), 4000u);
    EXPECT_EQ(accumulator.Accumulate(20, 8, 1, 4090, 12), 4090u);
    EXPECT_EQ(accumulator.Accumulate(20, 8, 1, 10, 12), 4106u);
    // Another key keeps its own total.
    EXPECT_EQ(accumulator.Accumulate(20, 8, 0, 0x1FFF, 12), 0xFFFu);
    EXPECT_EQ(accumulator.Accumulate(20, 28, 0, 0xFFF0, 16), 0xFFF0u);
    EXPECT_EQ(accumulator.Accumulate(20, 28, 0, 0x0010, 16), 0x10010u);
}

struct FileCase
{
    const char* mName;
    std::string mFile;
    bool mIntact;
    std::optional<std::string> mError;
    std::size_t mDelivered;
};

TEST(FitDecode, WholeFilesAndTheirDamage)
{
    const std::string base = BaseRecords().File();
    FitBytes midMessage = BaseRecords();
    midMessage.Put({0, 0xEB, 0x03}); // a data message cut after two of its bytes
    FitBytes localFive = BaseRecords();
    localFive.Data(5, {1});
    FitBytes compressedTwo = BaseRecords();
    compressedTwo.Compressed(2, 3, {});
    FitBytes archTwo;
    archTwo.Definition(1, gcRecord, {{gcHeartRate, 1, gcUint8}}, 2);
    // The file CRC comes last, so messages are delivered before it can fail: hence 3 messages next
    // to a CRC error. The protocol byte has the major version in its upper four bits and the minor
    // in the lower four: 0x1F is 1.15, still accepted, and 0x20 is 2.0. Bytes 8 to 11 hold the
    // signature, so changing byte 9 breaks it.
    const std::vector<FileCase> cases = {
        {"valid", base, true, std::nullopt, 3},
        {"flipped CRC byte", Damaged(base, base.size() - 1, base.back() ^ 0x01), false, gcCrcError,
         3},
        {"trailing bytes", base + "\x0E\x10xyz", true, std::nullopt, 3},
        {"cut before CRC", base.substr(0, base.size() - 2), false, gcEndError, 3},
        {"data size ends mid-message", midMessage.File(), false, gcStateError, 3},
        {"protocol 0x1F", BaseRecords(14, 0x1F).File(), true, std::nullopt, 3},
        {"protocol 0x20", BaseRecords(14, 0x20).File(), false,
         "FIT decode error: Protocol version 2.0 not supported.  Must be 1.15 or earlier.", 0},
        {"12-byte header", BaseRecords(12).File(), true, std::nullopt, 3},
        {"header size 0", Damaged(base, 0, 0), false, gcStateError, 0},
        {"header size 5", Damaged(base, 0, 5), false, gcSignatureError, 0},
        {"signature", Damaged(base, 9, 'f'), false, gcSignatureError, 0},
        {"undefined local type", localFive.File(), false,
         "FIT decode error: Missing FIT message definition for local message number 5.", 3},
        {"undefined compressed local type", compressedTwo.File(), false,
         "FIT decode error: Missing FIT message definition for local message number 2.", 3},
        {"architecture 2", archTwo.File(), false, "FIT decode error: Architecture 2 not supported.",
         0},
        {"data size 0", FitBytes().File(), true, std::nullopt, 0},
        {"data size 0xFFFFFFFE", BaseRecords().File(0xFFFFFFFE), false, gcEndError, 0},
        {"data size 0xFFFFFFFF", BaseRecords().File(0xFFFFFFFF), false, gcCrcError, 0},
        {"empty stream", "", false, gcEndError, 0},
    };
    for (const FileCase& fileCase : cases)
    {
        SCOPED_TRACE(fileCase.mName);
        const Outcome outcome = Decode(fileCase.mFile);
        EXPECT_EQ(outcome.mIntact, fileCase.mIntact);
        // A missing error and an unexpected one both fail here, since nullopt and a text compare
        // unequal.
        EXPECT_EQ(outcome.mError, fileCase.mError);
        EXPECT_EQ(outcome.mDelivered, fileCase.mDelivered);
    }
}

TEST(FitDecode, DeliversMessagesAndDefinitionsInFileOrder)
{
    std::istringstream in(BaseRecords().File());
    in.seekg(20); // a stream read from its middle starts over
    Collector collector;
    fit::Decode decode;
    ASSERT_TRUE(decode.Read(in, collector, collector));
    ASSERT_EQ(collector.mDefinitions.size(), 1u);
    EXPECT_EQ(collector.mDefinitions[0].GetNum(), gcRecord);
    EXPECT_EQ(collector.mDefinitions[0].GetNumFields(), 2);
    ASSERT_EQ(collector.mMesgs.size(), 3u);
    for (std::uint8_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(collector.mMesgs[i].GetNum(), gcRecord);
        EXPECT_EQ(collector.mMesgs[i].GetFieldUINT32Value(gcTimestamp), 1000u + i);
        EXPECT_EQ(collector.mMesgs[i].GetFieldUINT8Value(gcHeartRate), 100 + i);
    }
}

TEST(FitDecode, PauseStopsAfterTheCallbackAndResumeGoesOn)
{
    std::istringstream in(BaseRecords().File());
    fit::Decode decode;
    Collector collector;
    collector.mDecode = &decode;
    collector.mPauseAfter = 1;
    // Read returns false because the callback paused it. The message being delivered counts as
    // done, so Resume goes on with the second one. Resume is given no stream, so the stream and
    // the collector must still exist when it is called.
    EXPECT_FALSE(decode.Read(in, collector));
    EXPECT_EQ(collector.mMesgs.size(), 1u);
    EXPECT_TRUE(decode.Resume());
    EXPECT_EQ(collector.mMesgs.size(), 3u);
}

TEST(FitDecode, IsFitLooksAtTheHeaderOnly)
{
    const std::string base = BaseRecords().File();
    const struct
    {
        std::string mBytes;
        bool mFit;
    } cases[] = {
        {"", false},
        {base.substr(0, 14), true},
        {base.substr(0, 3), true}, // ends inside the header
        {Damaged(base, 8, 'x'), false},
        {Damaged(base, 0, 5), false},
        {Damaged(base, 1, 0x20), false},
    };
    for (const auto& fitCase : cases)
    {
        std::istringstream in(fitCase.mBytes);
        fit::Decode decode;
        EXPECT_EQ(decode.IsFIT(in), fitCase.mFit) << fitCase.mBytes.size();
    }
}

TEST(FitDecode, BigEndianDefinitionsSwapNumbersAndValues)
{
    FitBytes bytes;
    // The last argument of Definition selects big endian. The value bytes 01 02 then mean 0x0102;
    // read low byte first they would give 0x0201.
    bytes.Definition(3, gcRecord, {{gcPower, 2, gcUint16}}, 1).Data(3, {0x01, 0x02});
    const std::vector<fit::Mesg> mesgs = Decoded(bytes.File());
    ASSERT_EQ(mesgs.size(), 1u);
    EXPECT_EQ(mesgs[0].GetNum(), gcRecord);
    EXPECT_EQ(mesgs[0].GetLocalNum(), 3);
    EXPECT_EQ(mesgs[0].GetFieldUINT16Value(gcPower), 0x0102);
}

TEST(FitDecode, DefinitionsWithoutFieldsGiveOneByteMessages)
{
    FitBytes bytes;
    bytes.Definition(1, gcRecord, {}).Data(1, {}).Data(1, {});
    std::istringstream in(bytes.File());
    Collector collector;
    fit::Decode decode;
    ASSERT_TRUE(decode.Read(in, collector, collector));
    // The definition is not passed to the listener, yet the decoder keeps it: its two data
    // messages, a header byte each, still arrive.
    EXPECT_TRUE(collector.mDefinitions.empty());
    ASSERT_EQ(collector.mMesgs.size(), 2u);
    EXPECT_EQ(collector.mMesgs[0].GetNumFields(), 0);
}

TEST(FitDecode, CompressedTimestampsCountFromTheLastOne)
{
    FitBytes bytes;
    bytes.Definition(0, gcRecord, {{gcHeartRate, 1, gcUint8}});
    bytes.Compressed(0, 7, {90}); // before any timestamp: counts from 0
    bytes.Definition(1, gcRecord, {{gcTimestamp, 4, gcUint32}});
    bytes.Data(1, {0xE8, 0x03, 0, 0}); // 1000, time offset 8
    // A compressed header carries only the low five bits of the time, and the decoder adds the
    // distance from the last offset modulo 32. From offset 8 to 10 is 2 seconds: 1002. From 10 to
    // 5 is (5 - 10) mod 32 = 27: 1029.
    bytes.Compressed(0, 10, {91}).Compressed(0, 5, {92});
    const std::vector<fit::Mesg> mesgs = Decoded(bytes.File());
    ASSERT_EQ(mesgs.size(), 4u);
    EXPECT_EQ(mesgs[0].GetFieldUINT32Value(gcTimestamp), 7u);
    EXPECT_EQ(mesgs[0].GetFieldUINT8Value(gcHeartRate), 90);
    EXPECT_EQ(mesgs[2].GetFieldUINT32Value(gcTimestamp), 1002u);
    EXPECT_EQ(mesgs[3].GetFieldUINT32Value(gcTimestamp), 1029u);
}

TEST(FitDecode, CompressedTimestampWinsOverAnExplicitOne)
{
    FitBytes bytes;
    bytes.Definition(0, gcRecord, {{gcTimestamp, 4, gcUint32}});
    // The payloads hold 1000 and 1008, the headers offsets 2 and 9. The first message gets 2,
    // counted from 0, although its own field says 1000.
    bytes.Compressed(0, 2, {0xE8, 0x03, 0, 0}).Compressed(0, 9, {0xF0, 0x03, 0, 0});
    const std::vector<fit::Mesg> mesgs = Decoded(bytes.File());
    ASSERT_EQ(mesgs.size(), 2u);
    EXPECT_EQ(mesgs[0].GetFieldUINT32Value(gcTimestamp), 2u);
    // The decoder followed the explicit 1000 (offset 8): 1000 + 1.
    EXPECT_EQ(mesgs[1].GetFieldUINT32Value(gcTimestamp), 1001u);
}

TEST(FitDecode, UnknownAndInvalidFieldsAreDropped)
{
    FitBytes bytes;
    bytes.Definition(0, 0xFF00, {{0, 1, gcUint8}});
    // Dropped fields still take up their bytes, otherwise the power behind them would be read from
    // the wrong place. Dropped are the unknown field 200, the heart rate with type 0x0E, as base
    // types end at 13, and field 4 with its invalid value 0xFF. What is left is 2C 01, or 300.
    bytes.Definition(
        1, gcRecord,
        {{200, 1, gcUint8}, {gcHeartRate, 1, 0x0E}, {4, 1, gcUint8}, {gcPower, 2, gcUint16}});
    bytes.Data(0, {7}).Data(1, {1, 2, 0xFF, 0x2C, 0x01});
    const std::vector<fit::Mesg> mesgs = Decoded(bytes.File());
    ASSERT_EQ(mesgs.size(), 2u);
    EXPECT_EQ(mesgs[0].GetNum(), 0xFFFF);
    EXPECT_EQ(mesgs[0].GetNumFields(), 0);
    ASSERT_EQ(mesgs[1].GetNumFields(), 1);
    EXPECT_EQ(mesgs[1].GetFieldUINT16Value(gcPower), 300);
}

TEST(FitDecode, SizeZeroFieldsTakeNoBytes)
{
    FitBytes bytes;
    bytes.Definition(0, gcRecord,
                     {{gcHeartRate, 0, gcUint8}, {gcPower, 2, gcUint16}, {4, 0, gcUint8}});
    bytes.Definition(1, gcRecord, {{gcHeartRate, 0, gcUint8}});
    // A field of size zero does not move the read position, so 2C 01 is the power. The 301 at the
    // end shows that the decoder is still in step after a message without payload.
    bytes.Data(0, {0x2C, 0x01}).Data(1, {}).Data(0, {0x2D, 0x01});
    const std::vector<fit::Mesg> mesgs = Decoded(bytes.File());
    ASSERT_EQ(mesgs.size(), 3u);
    EXPECT_EQ(mesgs[0].GetNumFields(), 1);
    EXPECT_EQ(mesgs[0].GetFieldUINT16Value(gcPower), 300);
    EXPECT_EQ(mesgs[1].GetNumFields(), 0);
    EXPECT_EQ(mesgs[2].GetFieldUINT16Value(gcPower), 301);
}

TEST(FitDecode, CompressedSpeedDistanceExpandsAndAccumulates)
{
    FitBytes bytes;
    bytes.Definition(0, gcRecord, {{gcCompressedSpeedDistance, 3, gcByte}});
    // speed bits 0-11 (1/100 m/s), distance bits 12-23 (1/16 m, accumulated)
    bytes.Data(0, {0xE8, 0x03, 0xFA}); // speed 1000, distance 4000
    bytes.Data(0, {0xF4, 0xA1, 0xFF}); // speed 500, distance 4090
    bytes.Data(0, {0x00, 0xA0, 0x00}); // speed 0, distance 10
    const std::vector<fit::Mesg> mesgs = Decoded(bytes.File());
    ASSERT_EQ(mesgs.size(), 3u);
    // Distance is stored in 1/100 m. The running totals are 4000, 4090 and 4106 sixteenths, or
    // 250, 255.625 and 256.625 m, and the half unit left over in the last two is cut off. Speed is
    // stored in 1/1000 m/s, which turns 1000 hundredths into 10000.
    const std::uint32_t distances[] = {25000, 25562, 25662};
    const std::uint16_t speeds[] = {10000, 5000, 0};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mesgs[i].GetFieldUINT32Value(gcDistance, 0, fit::mainFieldIndex), distances[i]);
        EXPECT_EQ(mesgs[i].GetFieldUINT16Value(gcSpeed, 0, fit::mainFieldIndex), speeds[i]);
        EXPECT_TRUE(mesgs[i].HasField(gcCompressedSpeedDistance));
    }
}

TEST(FitDecode, AccumulatedPowerCountsAcrossA16BitRollover)
{
    FitBytes bytes;
    bytes.Definition(0, gcRecord, {{gcCompressedPower, 2, gcUint16}});
    // The source wraps at 65536, so 0x0010 after 0xFFF0 counts as 0x10000 + 0x10.
    bytes.Data(0, {0xF0, 0xFF}).Data(0, {0x10, 0x00});
    const std::vector<fit::Mesg> mesgs = Decoded(bytes.File());
    ASSERT_EQ(mesgs.size(), 2u);
    EXPECT_EQ(mesgs[0].GetFieldUINT32Value(gcAccumulatedPower), 0xFFF0u);
    EXPECT_EQ(mesgs[1].GetFieldUINT32Value(gcAccumulatedPower), 0x10010u);
}

TEST(FitDecode, ComponentTargetsEarlierGetAppendedLaterLoseTheirValue)
{
    FitBytes bytes;
    bytes.Definition(0, gcRecord,
                     {{gcSpeed, 2, gcUint16},
                      {gcCompressedSpeedDistance, 3, gcByte},
                      {gcDistance, 4, gcUint32}});
    // Speed is 0x1388 = 5000, the compressed field holds speed 1000 and distance 0, and the
    // explicit distance is 0x2710 = 10000. The order of the definition decides: speed already has
    // a value when the compressed field is expanded, so the expanded 10000 becomes its second one.
    bytes.Data(0, {0x88, 0x13, 0xE8, 0x03, 0x00, 0x10, 0x27, 0, 0});
    const std::vector<fit::Mesg> mesgs = Decoded(bytes.File());
    ASSERT_EQ(mesgs.size(), 1u);
    EXPECT_EQ(mesgs[0].GetFieldNumValues(gcSpeed, fit::mainFieldIndex), 2);
    EXPECT_EQ(mesgs[0].GetFieldUINT16Value(gcSpeed, 0), 5000);
    EXPECT_EQ(mesgs[0].GetFieldUINT16Value(gcSpeed, 1), 10000);
    EXPECT_EQ(mesgs[0].GetFieldUINT32Value(gcDistance), 0u); // expanded 0, explicit 10000 lost
}
} // namespace
