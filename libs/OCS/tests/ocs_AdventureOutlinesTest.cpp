// Preview tracks of search results downloaded into the cache by the adventure service's
// client, from a loopback server, and what is refused.
#include "OCS/ocs_AdventureFactory.h"

#include "DOC/doc_Output.h"
#include "OCS/tests/ocs_AdventureFactoryFixture.h"
#include "ODB/core/odb_DocInfo.h"
#include "ODB/database/odb_Database.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using namespace ocs::test;
using tst::HttpAnswer_t;
using tst::HttpServer_t;

// A preview track file of one track of the points, as the service keeps it.
std::string PreviewTrackBytes(int points)
{
    const tst::ScratchFolder_t folder;
    odb::Database_t database(odb::Name_t(L"Preview"), 32);
    odb::Track_t track;
    for (int i = 0; i < points; ++i)
        track.push_back(odb::Trackpoint_t(
            geo::Position_t(geo::Semicircle_t(100 * i), geo::Semicircle_t(-100 * i))));
    database.trk_insert(odb::TrackId_t(odb::Name_t(L"Outline"), odb::TrackType_t::UserTrack),
                        track);
    {
        doc::Output_t out(odb::DocInfo(), folder.W("preview.odb"));
        out << database;
    }
    std::ifstream in(folder.Path("preview.odb"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

glo::SmartPtr_t<adv::AdventureSummary_t> Summary(const std::string& id, const std::string& base)
{
    return ocs::SearchResponse_t(Record(id, base)).AdventureSummary();
}

// The factory with a client; outline downloads need no session of the service.
struct Outlines_t
{
    Outlines_t() : mFactory(L"https://127.0.0.1:1/unused", L"https://127.0.0.1:1/unused")
    {
        mFactory.StartSession(&mClient, {});
    }
    bool Await(std::size_t reports, std::chrono::milliseconds after = 0ms)
    {
        return AwaitFactory([&] { return mClient.mEvents.size() >= reports; }, after);
    }
    FactoryClient_t mClient;
    ocs::AdventureFactory_t mFactory;
};

TEST(AdventureOutlines, ThePreviewTrackLandsInTheCacheOnceForTwoDownloads)
{
    const std::string bytes = PreviewTrackBytes(25);
    HttpServer_t server(std::vector<HttpAnswer_t>(2, {200, {}, bytes}));
    Outlines_t o;
    const auto summary = Summary("srv-out", server.Url("/adventures/srv-out"));
    std::filesystem::remove(glo::Utf8(summary->PreviewTrackFilePath()));
    EXPECT_TRUE(o.mFactory.StartAdventureOutlineDownload(summary));
    EXPECT_TRUE(o.mFactory.StartAdventureOutlineDownload(summary));
    ASSERT_TRUE(AwaitFactory([&] { return server.Requests().size() == 2; }, 200ms));
    EXPECT_EQ(o.mClient.mEvents, std::vector<std::string>{"outline srv-out 1"});
    EXPECT_EQ(server.Requests().at(0).mTarget, "/adventures/srv-out/previewTrack.odb");
    EXPECT_EQ(summary->PreviewTrack().size(), 25u);
    const std::filesystem::path cached = std::filesystem::path(std::getenv("XDG_CACHE_HOME")) /
                                         "com.orvelt.Kelvane" / "AdventurePreviewTracks" /
                                         "srv-out.odb";
    ASSERT_TRUE(std::filesystem::is_regular_file(cached));
    EXPECT_EQ(std::filesystem::file_size(cached), bytes.size());
}

TEST(AdventureOutlines, UntrustedAddressesAndIdsDownloadNothing)
{
    HttpServer_t server(std::vector<HttpAnswer_t>(3, {200, {}, PreviewTrackBytes(2)}));
    Outlines_t o;
    const struct
    {
        std::string id;
        std::string base;
    } refused[] = {
        {"../x", server.Url("/a")},
        {"srv-file", "file:///etc"},
        {"srv-plain", "http://adventures.orvelt.example/a"},
        {"srv-user", "https://user@adventures.orvelt.example/a"},
        {"srv-relative", "/a"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(o.mFactory.StartAdventureOutlineDownload(Summary(r.id, r.base))) << r.id;
    AwaitFactory([] { return true; }, 100ms);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(o.mClient.mEvents.empty());
}

TEST(AdventureOutlines, AFailedOrOversizedDownloadIsReported)
{
    HttpAnswer_t oversized{200, {}, ""};
    oversized.mGeneratedBodySize = ocs::gcMaxPreviewTrackBytes + 1;
    HttpServer_t server({{404, {}, "gone"}, {404, {}, "gone"}, {404, {}, "gone"}, oversized});
    Outlines_t o;
    const auto missing = Summary("srv-missing", server.Url("/m"));
    const auto large = Summary("srv-large", server.Url("/l"));
    ASSERT_TRUE(o.mFactory.StartAdventureOutlineDownload(missing));
    ASSERT_TRUE(o.Await(1));
    ASSERT_TRUE(o.mFactory.StartAdventureOutlineDownload(large));
    ASSERT_TRUE(o.Await(2));
    EXPECT_EQ(o.mClient.mEvents,
              (std::vector<std::string>{"outline srv-missing 0", "outline srv-large 0"}));
    // Three attempts of the missing one.
    EXPECT_EQ(server.Requests().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(glo::Utf8(large->PreviewTrackFilePath())));
    EXPECT_TRUE(large->PreviewTrack().empty());
}
// The cap holds on the connection: an answer past it, announced or not, is broken off after
// the first bytes past the cap, and not asked again; the track in the cache stays as it was.
TEST(AdventureOutlines, AnAnswerPastTheCapLeavesTheCachedTrackByteForByte)
{
    const std::string cached = PreviewTrackBytes(5);
    HttpAnswer_t announced{200, {}, ""};
    announced.mGeneratedBodySize = 3 * ocs::gcMaxPreviewTrackBytes;
    HttpAnswer_t chunked = announced;
    chunked.mChunked = true;
    for (const HttpAnswer_t& answer : {announced, chunked})
    {
        HttpServer_t server(std::vector<HttpAnswer_t>(3, answer));
        Outlines_t o;
        const auto summary = Summary("srv-kept", server.Url("/k"));
        const std::string path = glo::Utf8(summary->PreviewTrackFilePath());
        std::ofstream(path, std::ios::binary) << cached;
        ASSERT_TRUE(o.mFactory.StartAdventureOutlineDownload(summary));
        ASSERT_TRUE(o.Await(1));
        EXPECT_EQ(o.mClient.mEvents, std::vector<std::string>{"outline srv-kept 0"})
            << answer.mChunked;
        EXPECT_EQ(server.Requests().size(), 1u) << answer.mChunked;
        // What the network may hold besides: far less than the cap again.
        EXPECT_LT(server.BodyBytesSent(), 2 * ocs::gcMaxPreviewTrackBytes) << answer.mChunked;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  cached)
            << answer.mChunked;
    }
}
} // namespace
