// The adventure service's client against a loopback HTTPS server: when requests go out and
// what they carry, publishing with its retries, search results, community data, the display
// name, and every way a request ends.
#include "OCS/ocs_AdventureFactory.h"

#include "OCS/tests/ocs_AdventureFactoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using namespace ocs::test;
using ocs::AdventureFactory_t;
using tst::HttpAnswer_t;
using tst::HttpServer_t;

std::vector<HttpAnswer_t> Answers(std::size_t count)
{
    return std::vector<HttpAnswer_t>(count, Answer([](pa::AdventureResponse&) {}));
}

// Each start kind on a factory, with the adventure given.
struct StartKind_t
{
    const char* name;
    std::function<bool(AdventureFactory_t&, const glo::SmartPtr_t<adv::Adventure_t>&)> start;
};

const std::vector<StartKind_t>& StartKinds()
{
    static const std::vector<StartKind_t> kinds = {
        {"create", [](auto& f, const auto& a) { return f.StartRequestMetadataCreate(a); }},
        {"update", [](auto& f, const auto& a) { return f.StartRequestMetadataUpdate(a); }},
        {"search",
         [](auto& f, const auto&)
         {
             return f.StartRequestSearch(ocs::SearchRequest_t(
                 L"x", L"", geo::Box_t(), {}, {}, {}, {}, {}, {}, ocs::eOrderByRating, 15, 15));
         }},
        {"featured", [](auto& f, const auto&)
         { return f.StartRequestFeatured(ocs::MetadataRetrieveRequest_t()); }},
        {"retrieve", [](auto& f, const auto& a) { return f.StartRequestMetadataRetrieve(a); }},
        {"community",
         [](auto& f, const auto& a) { return f.StartRequestCommunityDataRetrieve(a); }},
        {"review", [](auto& f, const auto& a) { return f.StartRequestReviewCreate(a, {}, 3.0f); }},
        {"state", [](auto& f, const auto& a)
         { return f.StartRequestServerStateUpdate(a, adv::ServerState_t::Archived); }},
        {"count", [](auto& f, const auto& a) { return f.StartRequestIncDownloadCount(a); }},
        {"rating", [](auto& f, const auto& a) { return f.StartRequestUserRatingRetrieve(a); }},
        {"name set", [](auto& f, const auto&) { return f.StartRequestDisplayNameCreate(L"J"); }},
        {"name", [](auto& f, const auto&) { return f.StartRequestDisplayNameRetrieve(); }},
    };
    return kinds;
}

TEST(AdventureFactory, StartsAreRefusedWithoutSessionWhilePendingAndWithoutCredentials)
{
    HttpServer_t server(Answers(20), Certificates());
    Factory_t f(server);
    // Published by another user: the user may review and rate it but not change it. Each
    // kind gets one of its own, since a create publishes it anew.
    const auto theirs = [](const StartKind_t& kind)
    {
        std::string id = std::string("adv-") + kind.name;
        std::replace(id.begin(), id.end(), ' ', '-');
        return Adventure(id, L"OTHER", "srv-theirs");
    };
    for (const StartKind_t& kind : StartKinds())
        EXPECT_FALSE(kind.start(f.mFactory, theirs(kind))) << kind.name << " without session";

    const struct
    {
        bool signedIn;
        std::vector<std::string> sent;
    } sessions[] = {
        {false, {"search", "featured", "retrieve", "community", "count", "name set", "name"}},
        {true,
         {"create", "search", "featured", "retrieve", "community", "review", "count", "rating",
          "name set", "name"}},
    };
    std::size_t posted = 0;
    for (const auto& session : sessions)
    {
        session.signedIn ? f.SignIn() : f.Anonymous();
        std::vector<std::string> sent;
        for (const StartKind_t& kind : StartKinds())
        {
            const std::size_t before = f.mClient.mEvents.size();
            if (!kind.start(f.mFactory, theirs(kind)))
            {
                EXPECT_EQ(f.mFactory.State(), AdventureFactory_t::eReady) << kind.name;
                continue;
            }
            sent.push_back(kind.name);
            ++posted;
            // Nothing else starts while it is pending.
            for (const StartKind_t& other : StartKinds())
                EXPECT_FALSE(other.start(f.mFactory, theirs(other)))
                    << other.name << " during " << kind.name;
            ASSERT_TRUE(f.Await(before + 1)) << kind.name;
        }
        EXPECT_EQ(sent, session.sent) << "signed in " << session.signedIn;
    }
    EXPECT_EQ(server.Requests().size(), posted);

    // Anonymous requests go to the search address, signed-in ones to the other with the
    // token pair.
    const std::vector<tst::HttpRequest_t> requests = server.Requests();
    EXPECT_EQ(requests.front().mTarget, "/search");
    EXPECT_EQ(requests.front().Header("Authorization"), "");
    EXPECT_EQ(requests.back().mTarget, "/protected/create");
    EXPECT_EQ(requests.back().Header("Authorization"),
              BasicAuthorization("token-user", "token-secret"));
}

TEST(AdventureFactory, RequestsCarryTheAdventureAndTheUser)
{
    HttpServer_t server(Answers(6), Certificates());
    Factory_t f(server);
    f.SignIn(L"JÖRG");
    const auto theirs = Adventure("adv-carry", L"JANE", "srv-carry");
    const std::function<bool()> starts[] = {
        [&] { return f.mFactory.StartRequestMetadataRetrieve(theirs); },
        [&] { return f.mFactory.StartRequestCommunityDataRetrieve(theirs); },
        [&] { return f.mFactory.StartRequestIncDownloadCount(theirs); },
        [&] { return f.mFactory.StartRequestUserRatingRetrieve(theirs); },
        [&] { return f.mFactory.StartRequestDisplayNameCreate(L"Jörg the Hiker"); },
        [&] { return f.mFactory.StartRequestDisplayNameRetrieve(); },
    };
    for (std::size_t i = 0; i < std::size(starts); ++i)
    {
        ASSERT_TRUE(starts[i]()) << i;
        ASSERT_TRUE(f.Await(i + 1)) << i;
    }
    const std::vector<tst::HttpRequest_t> requests = server.Requests();
    ASSERT_EQ(requests.size(), 6u);
    const pa::AdventureRequest retrieve = Received(requests[0]);
    EXPECT_EQ(retrieve.metadata_retrieve_request().unique_ids(0), "srv-carry");
    EXPECT_EQ(retrieve.metadata_retrieve_request().max_review(), 0u);
    EXPECT_TRUE(retrieve.metadata_retrieve_request().has_max_review());
    EXPECT_EQ(Received(requests[1]).metadata_retrieve_request().max_review(), 100u);
    EXPECT_EQ(Received(requests[2]).download_count_request().unique_id(), "srv-carry");
    EXPECT_EQ(Received(requests[3]).retrieve_user_rating_request().owner(), glo::Utf8(L"JÖRG"));
    EXPECT_EQ(Received(requests[3]).retrieve_user_rating_request().unique_id(), "srv-carry");
    EXPECT_EQ(Received(requests[4]).set_display_name_request().displayname(),
              glo::Utf8(L"Jörg the Hiker"));
    EXPECT_TRUE(Received(requests[5]).has_get_display_name_request());
    EXPECT_EQ(f.mFactory.Username().Value(), L"JÖRG");
}

TEST(AdventureFactory, AnAuthorMayChangeOnlyTheirOwnAdventure)
{
    HttpServer_t server(Answers(2), Certificates());
    Factory_t f(server);
    f.SignIn();
    const auto theirs = Adventure("adv-other", L"OTHER", "srv-other");
    EXPECT_FALSE(f.mFactory.StartRequestMetadataUpdate(theirs));
    EXPECT_FALSE(f.mFactory.StartRequestServerStateUpdate(theirs, adv::ServerState_t::Archived));
    EXPECT_EQ(f.mFactory.State(), AdventureFactory_t::eReady);

    // The state is taken once the service answered, whatever the answer holds.
    const auto mine = Adventure("adv-mine", L"JANE", "srv-mine");
    ASSERT_TRUE(f.mFactory.StartRequestServerStateUpdate(mine, adv::ServerState_t::Archived));
    EXPECT_FALSE(mine->ServerState().IsKnown());
    ASSERT_TRUE(f.Await(1));
    EXPECT_EQ(f.mClient.mEvents, std::vector<std::string>{"state 0"});
    EXPECT_TRUE(mine->ServerState().Value() == adv::ServerState_t::Archived);
    const pa::MetadataUpdateRequest sent =
        Received(server.Requests().at(0)).metadata_update_request();
    EXPECT_EQ(sent.unique_id(), "srv-mine");
    EXPECT_EQ(sent.metadata().state(), pa::ARCHIVED);
}

TEST(AdventureFactory, ReviewsNeedARatingFromOneToFiveAndNotByTheAuthor)
{
    HttpServer_t server(Answers(10), Certificates());
    Factory_t f(server);
    f.SignIn();
    adv::Comment_t comment;
    comment.Title(L"Title sent whole: ü");
    const auto theirs = Adventure("adv-review", L"OTHER", "srv-review");
    const auto mine = Adventure("adv-own", L"JANE", "srv-own");
    const auto unpublished = Adventure("adv-draft", L"OTHER");
    const auto anonymous = Adventure("adv-anon", L"", "srv-anon");
    const struct
    {
        const char* what;
        glo::SmartPtr_t<adv::Adventure_t> adventure;
        glo::Optional_t<adv::Comment_t> comment;
        glo::Optional_t<float> rating;
        bool sent;
    } cases[] = {
        {"0.5", theirs, {}, 0.5f, false},
        {"5.5", theirs, {}, 5.5f, false},
        {"1.0", theirs, {}, 1.0f, true},
        {"5.0", theirs, {}, 5.0f, true},
        {"author rating", mine, {}, 4.0f, false},
        {"author comment", mine, comment, {}, true},
        {"nothing", theirs, {}, {}, false},
        {"unpublished", unpublished, comment, {}, false},
        {"no author", anonymous, comment, {}, false},
    };
    std::size_t sent = 0;
    for (const auto& c : cases)
    {
        EXPECT_EQ(f.mFactory.StartRequestReviewCreate(c.adventure, c.comment, c.rating), c.sent)
            << c.what;
        if (c.sent)
        {
            ASSERT_TRUE(f.Await(++sent)) << c.what;
        }
    }
    EXPECT_EQ(f.mClient.mEvents, std::vector<std::string>(sent, "review 0"));

    // A text of 1500 bytes is cut to at most 1000 without splitting a character: 666
    // characters make 999 bytes, and the next one takes two.
    std::wstring text;
    for (int i = 0; i < 500; ++i)
        text += L"éa";
    comment.Text(text);
    ASSERT_TRUE(f.mFactory.StartRequestReviewCreate(theirs, comment, 2.0f));
    ASSERT_TRUE(f.Await(sent + 1));
    const VIZ::Proto::Common::Review review =
        Received(server.Requests().back()).metadata_review_request().review();
    EXPECT_EQ(review.text_long().size(), 999u);
    EXPECT_EQ(glo::FromUtf8(review.text_long()), text.substr(0, 666));
    EXPECT_EQ(review.text_short(), glo::Utf8(L"Title sent whole: ü"));
    EXPECT_EQ(review.reviewer(), "JANE");
    EXPECT_FLOAT_EQ(review.rating(), 2.0f);
    EXPECT_EQ(Received(server.Requests().back()).metadata_review_request().unique_id(),
              "srv-review");
}

TEST(AdventureFactory, ARefusedReviewReachesTheClientAsItsText)
{
    HttpServer_t server({Answer(
                            [](pa::AdventureResponse& r)
                            {
                                r.mutable_metadata_review_response()->set_result(false);
                                r.mutable_metadata_review_response()->set_error_code(
                                    pa::INVALID_REVIEW_ID);
                            })},
                        Certificates());
    Factory_t f(server);
    f.SignIn();
    ASSERT_TRUE(
        f.mFactory.StartRequestReviewCreate(Adventure("adv-r", L"OTHER", "srv-r"), {}, 3.0f));
    ASSERT_TRUE(f.Await(1));
    EXPECT_EQ(f.mClient.mEvents, std::vector<std::string>{"error Invalid review Id specified."});
}

// Publishing: the answers the service gives in turn, and what the adventure and the client
// end with.
struct Publication_t
{
    const char* what;
    bool update;
    std::vector<HttpAnswer_t> answers;
    std::vector<std::string> events;
    std::string serverId;
    bool draft;
};

HttpAnswer_t CreateAnswer(const std::string& id, int error = 0)
{
    return Answer(
        [=](pa::AdventureResponse& r)
        {
            pa::MetadataCreateResponse& create = *r.mutable_metadata_create_response();
            if (!id.empty())
                create.set_unique_id(id);
            if (error != 0)
                create.set_error_code(static_cast<pa::ErrorCodes>(error));
        });
}

HttpAnswer_t UpdateAnswer(bool result, int error = 0)
{
    return Answer(
        [=](pa::AdventureResponse& r)
        {
            pa::MetadataUpdateResponse& update = *r.mutable_metadata_update_response();
            update.set_result(result);
            if (error != 0)
                update.set_error_code(static_cast<pa::ErrorCodes>(error));
        });
}

TEST(AdventureFactory, PublishingRetriesOnceInTheOtherDirection)
{
    const HttpAnswer_t empty = Answer([](pa::AdventureResponse&) {});
    const Publication_t cases[] = {
        {"created", false, {CreateAnswer("srv-new")}, {"create 0"}, "srv-new", true},
        {"refused",
         false,
         {CreateAnswer("", pa::VALIDATION_EXCEPTION)},
         {"error User input field has exceeded the limit."},
         "",
         false},
        {"duplicate, then not this one",
         false,
         {CreateAnswer("", pa::DUPLICATE_ADVENTURE_EXCEPTION),
          UpdateAnswer(false, pa::INVALID_ADVENTURE_ID_EXCEPTION)},
         {"error User has already published an adventure with this title."},
         "",
         false},
        {"duplicate, then updated",
         false,
         {CreateAnswer("", pa::DUPLICATE_ADVENTURE_EXCEPTION), UpdateAnswer(true)},
         {"create 0"},
         "OWN",
         true},
        {"no create answer, update not done",
         false,
         {empty, UpdateAnswer(false)},
         {"error Unknown adventure error."},
         "",
         false},
        {"updated", true, {UpdateAnswer(true)}, {"update 0"}, "OWN", true},
        {"update not done",
         true,
         {UpdateAnswer(false)},
         {"error Unknown adventure error."},
         "srv-old",
         false},
        {"update refused",
         true,
         {UpdateAnswer(false, pa::INVALID_OWNER_EXCEPTION)},
         {"error Adventure does not belong to this user."},
         "",
         false},
        {"missing, then duplicate",
         true,
         {UpdateAnswer(false, pa::INVALID_ADVENTURE_ID_EXCEPTION),
          CreateAnswer("", pa::DUPLICATE_ADVENTURE_EXCEPTION)},
         {"error User has tried to update an adventure that does not exist."},
         "",
         false},
        {"missing, then created",
         true,
         {empty, CreateAnswer("srv-again")},
         {"update 0"},
         "srv-again",
         true},
    };
    // The cases follow each other on one server.
    std::vector<HttpAnswer_t> script;
    for (const Publication_t& c : cases)
        script.insert(script.end(), c.answers.begin(), c.answers.end());
    HttpServer_t server(script, Certificates());
    Factory_t f(server);
    f.SignIn();
    int n = 0;
    for (const Publication_t& c : cases)
    {
        f.mClient.mEvents.clear();
        const std::size_t before = server.Requests().size();
        const std::string id = "adv-pub-" + std::to_string(++n);
        const auto adventure = Adventure(id, L"JANE", c.update ? "srv-old" : "");
        std::filesystem::remove(glo::Utf8(adventure->AdvFilePath()));
        ASSERT_TRUE(c.update ? f.mFactory.StartRequestMetadataUpdate(adventure)
                             : f.mFactory.StartRequestMetadataCreate(adventure))
            << c.what;
        ASSERT_TRUE(f.Await(1, 20ms)) << c.what;
        EXPECT_EQ(f.mClient.mEvents, c.events) << c.what;
        const std::vector<tst::HttpRequest_t> requests = server.Requests();
        EXPECT_EQ(requests.size() - before, c.answers.size()) << c.what;
        EXPECT_EQ(adventure->ServerId(), c.serverId == "OWN" ? id : c.serverId) << c.what;
        EXPECT_EQ(adventure->ServerState().IsKnown(), c.draft) << c.what;
        EXPECT_EQ(f.mFactory.State(), AdventureFactory_t::eReady) << c.what;
        // Every outcome but an update the service did not do writes the metadata file.
        EXPECT_EQ(std::filesystem::exists(glo::Utf8(adventure->AdvFilePath())),
                  std::string(c.what) != "update not done")
            << c.what;
        if (c.answers.size() == 2)
        {
            // The retry goes under the adventure's own id, or as a new publication.
            const pa::AdventureRequest retry = Received(requests.at(before + 1));
            EXPECT_EQ(retry.has_metadata_update_request(), !c.update) << c.what;
            if (!c.update)
            {
                EXPECT_EQ(retry.metadata_update_request().unique_id(), id) << c.what;
            }
        }
    }
}

TEST(AdventureFactory, ARetryThatCannotBeSentStillEndsThePublication)
{
    HttpServer_t server({CreateAnswer("", pa::DUPLICATE_ADVENTURE_EXCEPTION)}, Certificates());
    Factory_t f(server);
    f.SignIn();
    // Published under another author's name: the retry, an update, is not the user's to send.
    const auto adventure = Adventure("adv-noretry", L"OTHER");
    ASSERT_TRUE(f.mFactory.StartRequestMetadataCreate(adventure));
    ASSERT_TRUE(f.Await(1, 100ms));
    EXPECT_EQ(f.mClient.mEvents, std::vector<std::string>{"create 7"});
    EXPECT_EQ(adventure->ServerId(), "");
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(f.mFactory.State(), AdventureFactory_t::eReady);
}

TEST(AdventureFactory, SearchAndFeaturedResultsSkipACorruptedEntry)
{
    auto three = [](auto list)
    {
        return Answer(
            [=](pa::AdventureResponse& r)
            {
                auto* results = list(r);
                *results->Add() = Record("srv-1");
                pa::Metadata bad = Record("srv-2");
                bad.clear_baseurl();
                *results->Add() = bad;
                *results->Add() = Record("srv-3");
            });
    };
    HttpServer_t server(
        {three([](pa::AdventureResponse& r)
               { return r.mutable_search_response()->mutable_metadata(); }),
         three([](pa::AdventureResponse& r)
               { return r.mutable_metadata_retrieve_response()->mutable_metadata(); })},
        Certificates());
    Factory_t f(server);
    f.Anonymous();
    ASSERT_TRUE(f.mFactory.StartRequestSearch(ocs::SearchRequest_t(
        L"lake", L"", geo::Box_t(), {}, {}, {}, {}, {}, {}, ocs::eOrderByName, 3, 0)));
    ASSERT_TRUE(f.Await(3));
    ASSERT_TRUE(f.mFactory.StartRequestFeatured(ocs::MetadataRetrieveRequest_t()));
    ASSERT_TRUE(f.Await(6));
    const std::vector<std::string> list = {"found srv-1", "found srv-3", "search 0"};
    std::vector<std::string> both = list;
    both.insert(both.end(), list.begin(), list.end());
    EXPECT_EQ(f.mClient.mEvents, both);
    EXPECT_EQ(f.mClient.mResults.at(1)->BaseUrl(), L"https://s.example/files");
    EXPECT_EQ(Received(server.Requests().at(0)).search_request().search_term(), "lake");
    EXPECT_TRUE(Received(server.Requests().at(1)).metadata_retrieve_request().featured_only());
}

TEST(AdventureFactory, CommunityDataFillsTheAdventure)
{
    HttpServer_t server(
        {Answer(
            [](pa::AdventureResponse& r)
            {
                pa::Metadata& m = *r.mutable_metadata_retrieve_response()->add_metadata();
                m = Record("srv-c");
                m.mutable_mod_metadata()->set_state(pa::ACTIVE);
                m.mutable_mod_metadata()->set_owner("mary");
                m.set_rating(4.25f);
                m.set_rating_count(9);
                m.set_display_name(glo::Utf8(L"Märy"));
                m.mutable_attribution()->set_icon_url("https://brand.example/i.png");
                m.mutable_attribution()->set_url("https://brand.example/");
                VIZ::Proto::Common::Review& kept = *m.add_reviews();
                kept.set_reviewer("BOB");
                kept.set_text_short("Fine");
                kept.set_timestamp_ms_epoch(1300000000000);
                kept.set_url("https://s.example/r/1");
                VIZ::Proto::Common::Review& empty = *m.add_reviews();
                empty.set_reviewer("EVE");
                empty.set_text_short("");
                VIZ::Proto::Common::Review& late = *m.add_reviews();
                late.set_text_long("In 2100");
                late.set_timestamp_ms_epoch(4102444800000);
                // Only the first record counts.
                *r.mutable_metadata_retrieve_response()->add_metadata() = Record("srv-other");
            })},
        Certificates());
    Factory_t f(server);
    f.Anonymous();
    const auto adventure = Adventure("adv-community", L"JANE", "srv-c");
    adventure->Dirty(false);
    ASSERT_TRUE(f.mFactory.StartRequestCommunityDataRetrieve(adventure));
    ASSERT_TRUE(f.Await(1));
    EXPECT_EQ(f.mClient.mEvents, std::vector<std::string>{"community 0"});
    EXPECT_TRUE(adventure->ServerState().Value() == adv::ServerState_t::Active);
    EXPECT_EQ(adventure->AuthorId(), L"MARY");
    EXPECT_EQ(adventure->WebPreviewUrl(), L"https://s.example/view/srv-c");
    EXPECT_FLOAT_EQ(adventure->OverallRating().Value(), 4.25f);
    EXPECT_EQ(adventure->RatingsCount(), 9u);
    EXPECT_EQ(adventure->AuthorDisplayName(), L"Märy");
    EXPECT_EQ(adventure->BrandedIconUrl(), L"https://brand.example/i.png");
    EXPECT_EQ(adventure->BrandedLinkUrl(), L"https://brand.example/");
    ASSERT_EQ(adventure->Comments().size(), 2u);
    const adv::Comment_t& kept = adventure->Comments()[0];
    EXPECT_EQ(kept.Reviewer(), L"BOB");
    EXPECT_EQ(kept.Title(), L"Fine");
    EXPECT_EQ(kept.URL(), L"https://s.example/r/1");
    EXPECT_EQ(kept.TimeStamp().Value().Get(), 1300000000);
    EXPECT_EQ(adventure->Comments()[1].Text(), L"In 2100");
    EXPECT_FALSE(adventure->Comments()[1].TimeStamp().IsKnown());
    EXPECT_TRUE(adventure->Dirty());
    EXPECT_EQ(adventure->ServerId(), "srv-c");
}

TEST(AdventureFactory, RetrievedMetadataCountsAndRatingsGoIntoTheAdventure)
{
    HttpServer_t server(
        {Answer(
             [](pa::AdventureResponse& r)
             {
                 pa::Metadata& m = *r.mutable_metadata_retrieve_response()->add_metadata();
                 m = Record("srv-m");
                 m.mutable_mod_metadata()->set_name("From the service");
             }),
         Answer(
             [](pa::AdventureResponse& r)
             {
                 r.mutable_download_count_response()->set_unique_id("srv-m");
                 r.mutable_download_count_response()->set_download_count(41);
             }),
         Answer([](pa::AdventureResponse& r)
                { r.mutable_retrieve_user_rating_response()->set_rating(2.5f); }),
         Answer([](pa::AdventureResponse& r) { r.mutable_retrieve_user_rating_response(); })},
        Certificates());
    Factory_t f(server);
    f.SignIn();
    const auto adventure = Adventure("adv-meta", L"JANE", "srv-m");
    ASSERT_TRUE(f.mFactory.StartRequestMetadataRetrieve(adventure));
    ASSERT_TRUE(f.Await(1));
    EXPECT_EQ(adventure->Title(), L"From the service");
    ASSERT_TRUE(f.mFactory.StartRequestIncDownloadCount(adventure));
    ASSERT_TRUE(f.Await(2));
    EXPECT_EQ(adventure->DownloadCount().Value(), 41u);
    ASSERT_TRUE(f.mFactory.StartRequestUserRatingRetrieve(adventure));
    ASSERT_TRUE(f.Await(3));
    EXPECT_FLOAT_EQ(adventure->UserRating().Value(), 2.5f);
    ASSERT_TRUE(f.mFactory.StartRequestUserRatingRetrieve(adventure));
    ASSERT_TRUE(f.Await(4));
    EXPECT_FALSE(adventure->UserRating().IsKnown());
    EXPECT_EQ(f.mClient.mEvents,
              (std::vector<std::string>{"retrieve 0", "count 0", "rating 0", "rating 0"}));
}

TEST(AdventureFactory, DisplayNamesAreFetchedAndSet)
{
    auto setAnswer = [](pa::DisplayNameStatus status)
    {
        return Answer([=](pa::AdventureResponse& r)
                      { r.mutable_set_display_name_response()->set_result(status); });
    };
    HttpServer_t server(
        {Answer([](pa::AdventureResponse& r)
                { r.mutable_get_display_name_response()->set_displayname(glo::Utf8(L"Jäne")); }),
         Answer([](pa::AdventureResponse& r) { r.mutable_get_display_name_response(); }),
         setAnswer(pa::SUCCESS), setAnswer(pa::INVALID_DISPLAYNAME),
         setAnswer(pa::DISPLAYNAME_ALREADY_TAKEN), setAnswer(pa::OTHER_EXCEPTION),
         Answer([](pa::AdventureResponse&) {})},
        Certificates());
    Factory_t f(server);
    f.SignIn();
    ASSERT_TRUE(f.mFactory.StartRequestDisplayNameRetrieve());
    ASSERT_TRUE(f.Await(1));
    ASSERT_TRUE(f.mFactory.StartRequestDisplayNameRetrieve());
    ASSERT_TRUE(f.Await(2));
    for (std::size_t i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(f.mFactory.StartRequestDisplayNameCreate(L"Jäne"));
        ASSERT_TRUE(f.Await(3 + i));
    }
    EXPECT_EQ(f.mClient.mEvents,
              (std::vector<std::string>{"display name Jäne", "display name ", "name set 0",
                                        "name set 1", "name set 2", "name set 3", "name set 3"}));
}

TEST(AdventureFactory, FailedRequestsEndWithTheirOwnCompletion)
{
    VIZ::Proto::TransactionResponse noService;
    VIZ::Proto::TransactionResponse noAdventures;
    noAdventures.add_service_response()->set_service_status(VIZ::Proto::Service::OK);
    VIZ::Proto::TransactionResponse refused;
    refused.add_service_response()->set_service_status(VIZ::Proto::Service::DATA_UNAVAILABLE);
    HttpServer_t server({{200, {}, noService.SerializeAsString()},
                         {200, {}, noAdventures.SerializeAsString()},
                         {200, {}, refused.SerializeAsString()},
                         {500, {}, "broken"},
                         {500, {}, "broken"},
                         {200, {}, "not a transaction"}},
                        Certificates());
    Factory_t f(server);
    f.SignIn();
    const auto adventure = Adventure("adv-fail", L"OTHER", "srv-fail");
    const std::function<bool()> starts[] = {
        [&] { return f.mFactory.StartRequestUserRatingRetrieve(adventure); },
        [&] { return f.mFactory.StartRequestCommunityDataRetrieve(adventure); },
        [&] { return f.mFactory.StartRequestIncDownloadCount(adventure); },
        [&] { return f.mFactory.StartRequestDisplayNameRetrieve(); },
        [&] { return f.mFactory.StartRequestDisplayNameCreate(L"x"); },
        [&] { return f.mFactory.StartRequestReviewCreate(adventure, {}, 3.0f); },
    };
    for (std::size_t i = 0; i < std::size(starts); ++i)
    {
        ASSERT_TRUE(starts[i]()) << i;
        ASSERT_TRUE(f.Await(i + 1)) << i;
    }
    EXPECT_EQ(f.mClient.mEvents,
              (std::vector<std::string>{"rating 20", "community 7", "count 6", "display name ",
                                        "name set 3", "review 20"}));
    EXPECT_FALSE(adventure->UserRating().IsKnown());
}

TEST(AdventureFactory, AFailedConnectionIsReportedOnce)
{
    std::string url;
    {
        const HttpServer_t gone({}, Certificates());
        url = gone.Url("/protected/create");
    }
    ocs::AdventureFactory_t factory(glo::FromUtf8(url), glo::FromUtf8(url));
    TrustTestAuthority(factory.Connection());
    FactoryClient_t client;
    factory.StartSession(&client, Account());
    ASSERT_TRUE(factory.StartRequestDisplayNameCreate(L"J"));
    AwaitFactory([&] { return !client.mEvents.empty(); }, 200ms);
    EXPECT_EQ(client.mEvents, std::vector<std::string>{"connection failed"});
    EXPECT_EQ(factory.State(), AdventureFactory_t::eReady);
}

TEST(AdventureFactory, ATimedOutRequestStaysUntilItsCancel)
{
    HttpAnswer_t late = Answer([](pa::AdventureResponse&) {});
    late.mDelay = 700ms;
    HttpServer_t server({late, Answer([](pa::AdventureResponse&) {})}, Certificates());
    Factory_t f(server);
    net::Limits_t limits = f.mFactory.Connection().Limits();
    limits.mOpenWait = 200ms;
    f.mFactory.Connection().Limits(limits);
    f.Anonymous();
    ASSERT_TRUE(f.mFactory.StartRequestDisplayNameRetrieve());
    ASSERT_TRUE(f.Await(1));
    EXPECT_EQ(f.mClient.mEvents, std::vector<std::string>{"timed out"});
    EXPECT_FALSE(f.mFactory.StartRequestDisplayNameRetrieve());
    EXPECT_FALSE(f.mFactory.CancelRequestDisplayNameCreate());
    EXPECT_TRUE(f.mFactory.CancelRequestDisplayNameRetrieve());
    EXPECT_EQ(f.mClient.mEvents, (std::vector<std::string>{"timed out", "cancelled"}));
    EXPECT_FALSE(f.mFactory.CancelRequestDisplayNameRetrieve());
    // The late answer reaches nobody; the next request goes.
    limits.mOpenWait = 5s;
    f.mFactory.Connection().Limits(limits);
    ASSERT_TRUE(f.mFactory.StartRequestDisplayNameRetrieve());
    ASSERT_TRUE(f.Await(3, 600ms));
    EXPECT_EQ(f.mClient.mEvents,
              (std::vector<std::string>{"timed out", "cancelled", "display name "}));
}

TEST(AdventureFactory, ACancelledRequestIsConfirmedAndItsAnswerDropped)
{
    HttpAnswer_t late = Answer([](pa::AdventureResponse& r)
                               { r.mutable_get_display_name_response()->set_displayname("x"); });
    late.mDelay = 150ms;
    HttpServer_t server({late}, Certificates());
    Factory_t f(server);
    f.Anonymous();
    ASSERT_TRUE(f.mFactory.StartRequestDisplayNameRetrieve());
    EXPECT_FALSE(f.mFactory.CancelRequestSearch());
    EXPECT_TRUE(f.mFactory.CancelRequestDisplayNameRetrieve());
    AwaitFactory([] { return true; }, 350ms);
    EXPECT_EQ(f.mClient.mEvents, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(f.mFactory.State(), AdventureFactory_t::eReady);

    // After the session ends nothing reaches the client.
    HttpServer_t other({late}, Certificates());
    Factory_t g(other);
    g.Anonymous();
    ASSERT_TRUE(g.mFactory.StartRequestDisplayNameRetrieve());
    g.mFactory.EndSession();
    AwaitFactory([] { return true; }, 350ms);
    EXPECT_TRUE(g.mClient.mEvents.empty());
    EXPECT_FALSE(g.mFactory.StartRequestDisplayNameRetrieve());
}

TEST(AdventureFactory, ASendThatThrowsLeavesTheFactoryReady)
{
    // Basic credentials never go to a plain http host: the request cannot be made.
    ocs::AdventureFactory_t factory(L"http://adventures.orvelt.example/protected/create",
                                    L"https://adventures.orvelt.example/search");
    FactoryClient_t client;
    factory.StartSession(&client, Account());
    EXPECT_THROW(factory.StartRequestDisplayNameRetrieve(), glo::Exception_t);
    EXPECT_EQ(factory.State(), AdventureFactory_t::eReady);
    EXPECT_THROW(factory.StartRequestDisplayNameRetrieve(), glo::Exception_t);
    EXPECT_TRUE(client.mEvents.empty());
}

TEST(AdventureFactory, ErrorTextsOfTheService)
{
    const struct
    {
        int code;
        const wchar_t* text;
    } cases[] = {{1, L"User has already published an adventure with this title."},
                 {2, L"User input field has exceeded the limit."},
                 {3, L"User has tried to update an adventure that does not exist."},
                 {4, L"Required user input fields missing."},
                 {5, L"Adventure does not belong to this user."},
                 {6, L"Invalid review Id specified."},
                 {20, L"Unknown adventure error."},
                 {0, L"Unknown adventure error."},
                 {7, L"Unknown adventure error."}};
    for (const auto& c : cases)
        EXPECT_EQ(AdventureFactory_t::LocalizedErrorMessage(c.code), c.text) << c.code;
}
} // namespace
