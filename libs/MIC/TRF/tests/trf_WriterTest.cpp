/*
 * Drives the TRF writer at three levels: single records into an in-memory stream, a whole file on
 * disk, and complete files that are encoded, damaged at chosen bytes and passed through the
 * fixture's Rewrite. Sizes and bytes are checked against hand-counted values. Failures are checked
 * by the text of the trf::Assert_t raised, which WriterMessage turns into a plain string. The
 * damage tests take their byte positions from the Layout_t that trfw::Encode fills.
 */
#include "MIC/TRF/trf_Writer.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_InfoTableRecord.h"
#include "MIC/TRF/trf_LocationRecord.h"
#include "MIC/TRF/trf_Reader.h"
#include "TST/tst_ScratchFolder.h"

#include "trf_TestFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace
{
using trf_test::TrfFileTest;

// Returns the text of the trf::Assert_t that the action raises, or a fixed string when it returns
// normally, so one EXPECT_EQ covers both a missing and a wrong assertion. An exception of another
// type passes through and fails the test.
std::string WriterMessage(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const trf::Assert_t& e)
    {
        return e.Message();
    }
    return "nothing raised";
}

TEST(TrfWriter, ARecordOfTheWrongSizeWritesNothing)
{
    bin::stringstream out;
    trf::TRF_Writer_t writer(out);
    trf_pckd_trf_hdr_type header{};
    trf_cntry_tbl_rec_type country{};
    country.count = 8;
    country.loc_rec_size = 5;
    trf::InfoTableRecord_t info;
    writer.WriteLocInfoRecord(info, header, 0, 0, 0, 0, false);
    trf::LocationRecord_t point;
    point.info = &info;
    writer.WriteLocationRecord(point, country, header);
    // One byte for the info record's flags plus the 5 of loc_rec_size: a 2-byte id, a 1-byte info
    // offset and two 8-bit positions.
    EXPECT_EQ(out.Buffer().size(), 6u);
    // Positions of 9 bits make the record one byte longer than the country says.
    country.count = 9;
    // Two 9-bit positions are 18 bits, so 3 bytes, and the record would take 2 + 1 + 3 = 6 bytes
    // against the 5 declared.
    EXPECT_EQ(WriterMessage([&] { writer.WriteLocationRecord(point, country, header); }),
              "Wrote wrong number of bits for location table record");
    // The size is unchanged, so the check comes before a single byte of the record reaches the
    // stream.
    EXPECT_EQ(out.Buffer().size(), 6u);
}

TEST(TrfWriter, MapRecordsTakeTheWidthOfTheInfoTable)
{
    bin::stringstream out;
    trf::TRF_Writer_t writer(out);
    // 70000 is above 0xFFFF and needs 3 bytes, so the offset 0x0ABCDE goes first as DE BC 0A,
    // followed by the 4-byte map id, lowest byte first.
    writer.WriteMapLocationRecord(0x01020304, 0x0ABCDE, trf::TRF_Reader_t::GetRequiredBytes(70000));
    EXPECT_EQ(out.Buffer(), (trfw::Bytes_t{0xDE, 0xBC, 0x0A, 0x04, 0x03, 0x02, 0x01}));
}

TEST(TrfWriter, TheFinalHeaderReplacesTheFirstBytesOnly)
{
    bin::stringstream out;
    trf::TRF_Writer_t writer(out);
    trf_pckd_trf_hdr_type header{};
    writer.WriteHeader(header);
    // 126 characters and the terminating zero make 127 bytes, which with the 73 of the header
    // gives 200.
    writer.WriteString(std::string(126, 'x'));
    ASSERT_EQ(writer.GetCurrentSize(), 200u);
    header.Set(trf::gcHdrLength, 2, trf::gcHeaderSize);
    // The second call goes back over the bytes of the first, so the size stays 200, byte 0 shows
    // the new length and byte 73 still holds the string.
    writer.WriteHeader(header);
    EXPECT_EQ(out.Buffer().size(), 200u);
    EXPECT_EQ(out.Buffer()[0], 73);
    EXPECT_EQ(out.Buffer()[73], 'x');
    EXPECT_EQ(out.Buffer()[199], 0);
}

TEST(TrfWriter, AFileIsReplacedOnlyWhenWrittenWhole)
{
    const tst::ScratchFolder_t folder;
    // The file exists beforehand with other content, so the first call has to replace it and not
    // merely create it.
    const std::wstring path = folder.Write("T.TRF", "old");
    // The header is written first and again at the end, over the file stream.
    trf::TRF_Writer_t::WriteFile(path,
                                 [](trf::TRF_Writer_t& writer)
                                 {
                                     trf_pckd_trf_hdr_type header{};
                                     writer.WriteHeader(header);
                                     writer.WriteString("new");
                                     header.Set(trf::gcHdrLength, 2, trf::gcHeaderSize);
                                     writer.WriteHeader(header);
                                 });
    const std::string written = folder.Read("T.TRF");
    EXPECT_EQ(written.size(), trf::gcHeaderSize + 4);
    EXPECT_EQ(written[0], 73);
    // The explicit length 4 keeps the zero byte in the expected string; without it the string
    // would end at "new".
    EXPECT_EQ(written.substr(trf::gcHeaderSize), std::string("new\0", 4));

    // The callback throws after some output. The exception must reach the caller, the earlier
    // content must survive, and the folder must hold one entry, so no partial file stays beside
    // it.
    EXPECT_THROW(trf::TRF_Writer_t::WriteFile(path,
                                              [](trf::TRF_Writer_t& writer)
                                              {
                                                  writer.WriteString("half");
                                                  throw trf::Assert_t("stop", __FILE__, __LINE__);
                                              }),
                 trf::Assert_t);
    EXPECT_EQ(folder.Read("T.TRF"), written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// The two-country fixture with one field damaged at a time: reading (or, for the label
// table, copying) raises trf::Assert_t with the message, never crashes.
TEST_F(TrfFileTest, EachDamagedFieldIsRefused)
{
    trfw::Layout_t layout;
    const trfw::Bytes_t valid = trfw::Encode(trf_test::TwoCountries(), &layout);
    // Start of the second country's record, as the records lie back to back with one common size.
    const std::uint32_t country1 = layout.countryOffset + layout.countryRecordSize;
    struct Case_t
    {
        const char* what;
        std::function<void(trfw::Bytes_t&)> damage;
        const char* message;
    };
    // Header positions are the fixed ones Encode uses. Bytes 30 and 34 are the top bytes of the
    // location table size and the label table offset, so 0x10 there adds 0x10000000. Byte 63 is
    // the low byte of the map record size, where 3 is less than the 4-byte map id alone. Country
    // byte 15 follows 3 packed bytes and four 24-bit bounds. In a location record byte 2 follows
    // the id, and in an info record byte 1 follows the flags.
    const std::vector<Case_t> cases = {
        {"location table beyond the file", [](trfw::Bytes_t& b) { b[30] = 0x10; },
         "TRF table lies outside the file"},
        {"label table offset beyond the file", [](trfw::Bytes_t& b) { b[34] = 0x10; },
         "TRF table lies outside the file"},
        {"link id width 33", [](trfw::Bytes_t& b) { b[22] = 33; },
         "Field width above 32 bits in TRF header"},
        {"map record size 3", [](trfw::Bytes_t& b) { b[63] = 3; },
         "Invalid map record size in TRF file"},
        {"areas of the first country running past the location table",
         [country1](trfw::Bytes_t& b)
         {
             // The second country's point offset ends them; it has no point records.
             b[country1 + 15] = 0xFF;
             b[country1 + 16] = 0;
             b[country1 + 17] = 0;
         },
         "Country record sub-table lies outside the location table"},
        {"point info offset beyond the info table",
         [&layout](trfw::Bytes_t& b) { b[layout.pointTables[0] + 2] = 0xFF; },
         "Offset out of range while reading info table record"},
        {"area reference beyond the areas",
         [&layout](trfw::Bytes_t& b) { b[layout.pointInfos[0][0] + 1] = 2; },
         "Record reference out of range"},
        {"label id beyond the label table",
         [&layout](trfw::Bytes_t& b) { b[layout.pointInfos[0][3] + 1] = 0xFC; },
         "Label ID beyond the label table"},
        {"no map range holds a point", [&layout](trfw::Bytes_t& b) { b[layout.mapOffset] = 0xFF; },
         "Problem locating map id by binary search"},
        {"last label without its terminator",
         [&layout](trfw::Bytes_t& b) { b[layout.infoOffset - 1] = 'x'; },
         "Label runs past the end of the label table"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy, so one case's change can't cause the message expected of
        // another.
        trfw::Bytes_t bytes = valid;
        c.damage(bytes);
        EXPECT_EQ(WriterMessage([&] { Rewrite(bytes); }), c.message);
    }
}

TEST_F(TrfFileTest, ParentRoadsAndOlderReferencesMustNameARecord)
{
    // Three roads: a parent road of bits(2) = 2 bits may say 3.
    trfw::File_t three = trf_test::TwoCountries();
    three.countries[0].roads.push_back(trfw::Road_t{});
    three.countries[0].roads.back().id = 9;
    trfw::Layout_t threeLayout;
    trfw::Bytes_t parent = trfw::Encode(three, &threeLayout);
    // After the flags, positive road, location and main list: extension flags, parent road.
    parent[threeLayout.roadInfos[0][0] + 5] |= 0x18;
    // The three extension flags fill bits 0 to 2 of that byte, so 0x18 sets both parent bits above
    // them and gives index 3, while three roads have indices 0 to 2.
    EXPECT_EQ(WriterMessage([&] { Rewrite(parent); }), "Record reference out of range");

    trfw::File_t f = trf_test::TwoCountries();
    f.olderCoding = true;
    trfw::Layout_t layout;
    const trfw::Bytes_t valid = trfw::Encode(f, &layout);
    // The older coding stores road references with 2 added, so a stored 0 or 1 is below the
    // smallest value a reference can have. Byte 1 of the info record, just after the flags, is the
    // positive road.
    for (std::uint8_t stored : {0, 1})
    {
        trfw::Bytes_t bytes = valid;
        bytes[layout.roadInfos[0][0] + 1] = stored;
        EXPECT_EQ(WriterMessage([&] { Rewrite(bytes); }), "Record reference out of range");
    }
}
} // namespace
