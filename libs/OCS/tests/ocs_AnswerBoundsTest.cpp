// The bounds of reading an answer: records and their bytes at their caps, and what a hostile
// answer would make the parse allocate, measured as the peak of the heap that operator new
// hands out (tst_PeakHeap.h: this program's operator new and delete count it).
#include "OCS/ocs_AnswerBounds.h"

#include "OCS/ocs_Envelope.h"
#include "OCS/tests/ocs_AdventureFactoryFixture.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"
#include "TST/tst_PeakHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using namespace ocs::test;
using tst::PeakHeapOf;
using VIZ::Proto::TransactionResponse;

// A length-delimited field.
std::string Field(std::uint32_t number, const std::string& bytes)
{
    return Varint(number << 3 | 2) + Varint(bytes.size()) + bytes;
}

std::string Times(const std::string& piece, std::size_t count)
{
    std::string bytes;
    bytes.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        bytes += piece;
    return bytes;
}

// A transaction response of one service response whose adventure response holds the bytes.
std::string InAdventureResponse(const std::string& adventureResponse)
{
    return Field(3, Field(95, adventureResponse));
}

// A search answer of the records' bytes (each a field 1 of a search response).
std::string Search(const std::string& records)
{
    return InAdventureResponse(Field(3, records));
}

// A record as the service writes one: every field a search result shows, and two reviews.
std::string FullRecord(int i)
{
    pa::Metadata metadata = Record("9f1c2e3d-4b5a-6978-" + std::to_string(100000 + i));
    metadata.set_rating(3.5f);
    metadata.set_rating_count(12);
    metadata.set_display_name("Trail Walker " + std::to_string(i));
    metadata.set_create_timestamp(1300000000 + i);
    pa::MMetadata& editable = *metadata.mutable_mod_metadata();
    editable.set_name("Along the ridge to the lake, day " + std::to_string(i));
    editable.set_description(std::string(300, 'd'));
    editable.set_activity_type("Hiking");
    editable.set_cover_art("cover.jpg");
    editable.add_tags("lake");
    editable.add_tags("ridge");
    for (int r = 0; r < 2; ++r)
    {
        VIZ::Proto::Common::Review& review = *metadata.add_reviews();
        review.set_reviewer("HIKER" + std::to_string(r));
        review.set_text_short("A fine walk");
        review.set_text_long(std::string(120, 'w'));
    }
    return Field(1, metadata.SerializeAsString());
}

// The adventure records of every search and retrieval answer of the response.
std::size_t Records(const TransactionResponse& response)
{
    std::size_t count = 0;
    for (const auto& service : response.service_response())
        count += static_cast<std::size_t>(
            service.adventures_response().search_response().metadata_size() +
            service.adventures_response().metadata_retrieve_response().metadata_size());
    return count;
}

// An answer of 4.7 million minimal search records: some 48 KB of gzip that passes the body's
// limits, and that a parse of every record would take some 1.75 GB to hold.
TEST(AnswerBounds, AManyRecordGzipAnswerIsRefusedWithinFourTimesItsBody)
{
    const std::string body = Search(Times(Field(1, ""), 4'700'000));
    tst::HttpServer_t server({{200, {{"Content-Encoding", "gzip"}}, Gzip(body)}}, Certificates());
    Factory_t f(server);
    f.Anonymous();
    const std::int64_t peak = PeakHeapOf(
        [&]
        {
            ASSERT_TRUE(f.mFactory.StartRequestSearch(ocs::SearchRequest_t(
                L"", L"", geo::Box_t(), {}, {}, {}, {}, {}, {}, ocs::eOrderByName, 15, 0)));
            ASSERT_TRUE(f.Await(1));
        });
    EXPECT_EQ(f.mClient.mEvents, std::vector<std::string>{"search 20"});
    EXPECT_LE(peak, 4 * static_cast<std::int64_t>(body.size()));
    EXPECT_NE(DebugLog().find("more than 1000 adventure records"), std::string::npos);
}

// Records of searches and retrievals alike, counted over the whole answer.
TEST(AnswerBounds, RecordsAndTheBytesOfEachStopAtTheirCaps)
{
    // A record of exactly the bytes given, its description filling what the rest leaves.
    const auto recordOf = [](std::size_t bytes)
    {
        pa::Metadata metadata = Record("srv-long");
        metadata.mutable_mod_metadata()->set_description(std::string(bytes, 'd'));
        const std::size_t over = metadata.ByteSizeLong() - bytes;
        metadata.mutable_mod_metadata()->set_description(std::string(bytes - over, 'd'));
        return Field(1, metadata.SerializeAsString());
    };
    const std::string one = Field(1, Record("srv").SerializeAsString());
    const std::string retrieval = InAdventureResponse(Field(4, Times(one, 400)));
    const struct
    {
        const char* what;
        std::string body;
        std::size_t records;
    } cases[] = {
        {"records at the cap", Search(Times(one, ocs::gcMaxAnswerRecords)), 1000},
        {"one record more", Search(Times(one, ocs::gcMaxAnswerRecords + 1)), 0},
        {"at the cap in two answers", retrieval + Search(Times(one, 600)), 1000},
        {"past it in two answers", retrieval + Search(Times(one, 601)), 0},
        {"a record of the most bytes", Search(recordOf(ocs::gcMaxRecordBytes)), 1},
        {"a byte more", Search(recordOf(ocs::gcMaxRecordBytes + 1)), 0},
    };
    for (const auto& c : cases)
    {
        TransactionResponse response;
        EXPECT_EQ(ocs::ParseResponse(c.body, response), c.records != 0) << c.what;
        EXPECT_EQ(Records(response), c.records) << c.what;
    }
    EXPECT_NE(DebugLog().find("An adventure record of the answer holds more than 262144 bytes"),
              std::string::npos);
}

// Whatever its shape, the parse holds at most four times the body: an answer that would take
// more is refused before anything of it is made; one of full records at the cap is read.
TEST(AnswerBounds, TheParseHoldsAtMostFourTimesTheBody)
{
    std::string fullRecords;
    for (std::size_t i = 0; i < ocs::gcMaxAnswerRecords; ++i)
        fullRecords += FullRecord(static_cast<int>(i));
    // A record whose editable metadata ends in the bytes given.
    const auto recordEndingIn = [](const std::string& editableTail)
    {
        pa::Metadata metadata = Record("srv");
        const std::string editable = metadata.mod_metadata().SerializeAsString() + editableTail;
        metadata.clear_mod_metadata();
        return Search(Field(1, metadata.SerializePartialAsString() + Field(1, editable)));
    };
    const struct
    {
        const char* what;
        std::string body;
        bool read;
    } cases[] = {
        {"full records at the cap", Search(fullRecords), true},
        {"a record of empty reviews",
         Search(Field(1, Record("srv").SerializeAsString() + Times(Field(3, ""), 100'000))), false},
        {"a record of empty tags", recordEndingIn(Times(Field(8, ""), 100'000)), false},
        {"empty service responses", Times(Field(3, ""), 1'000'000), false},
        // Field 200, a varint: a member the service might add.
        {"unknown fields", Times("\xc0\x0c\x01", 1'000'000), false},
    };
    for (const auto& c : cases)
    {
        bool read = false;
        const std::int64_t peak = PeakHeapOf(
            [&]
            {
                TransactionResponse response;
                read = ocs::ParseResponse(c.body, response);
            });
        EXPECT_EQ(read, c.read) << c.what;
        EXPECT_LE(peak, 4 * static_cast<std::int64_t>(c.body.size())) << c.what;
    }
    EXPECT_NE(DebugLog().find("The answer would take more than"), std::string::npos);
}

// Folders of the file share nested that many deep: each inside the one before, written from
// the outside in without copying.
std::string Folders(std::size_t depth)
{
    std::vector<std::string> tags(depth);
    std::size_t inner = 0;
    for (std::size_t i = depth; i-- > 1;)
    {
        tags[i] = Varint(100 << 3 | 2) + Varint(inner);
        inner += tags[i].size();
    }
    tags[0] = Varint(2 << 3 | 2) + Varint(inner);
    std::string bytes;
    for (const std::string& tag : tags)
        bytes += tag;
    return bytes;
}

// The nesting the parse takes, walked with a stack rather than by recursion: a folder tree as
// deep as the parse goes is read, one deeper is not, nor one 10^5 deep.
TEST(AnswerBounds, NestingIsReadAsFarAsTheParseGoes)
{
    for (const std::size_t depth : {std::size_t{98}, std::size_t{99}, std::size_t{100'000}})
    {
        // The transaction response, its service response, the list response and the folders.
        const std::string body = Field(3, Field(96, Folders(depth)));
        TransactionResponse bare;
        TransactionResponse response;
        EXPECT_EQ(ocs::ParseResponse(body, response), bare.ParseFromString(body)) << depth;
    }
}
} // namespace
