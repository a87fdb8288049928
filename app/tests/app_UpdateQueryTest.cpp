// The update service's question over the update client, against a loopback server.

#include "app_UpdateQuery.h"

#include "UPD/tests/upd_TestSupport.h"

#include "NET/net_Exception.h"
#include "NET/net_Utilities.h"
#include "TST/tst_HttpServer.h"
#include "USG/usg_AppUsageReportController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace
{
using upd::test::PcAnswer;
using upd::test::PcResponse;
using upd::test::PcUpdate;

// Four different digits, so a part written into the wrong element shows up in the posted document:
// 2 is the major version, 5 the minor, 1 the build major and 3 the build minor.
const win::Version_t gcRunning = win::StringToVersion(L"2.5.1.3");

// The request document as posted, without the blanks between its elements.
std::string Posted(const tst::HttpRequest_t& request)
{
    // EXPECT and not ASSERT here: gtest's fatal checks compile only in functions returning void,
    // and this one returns the document.
    EXPECT_EQ(request.mTarget, "/support/PCSoftwareUpdate.jsp");
    EXPECT_EQ(request.mBody.rfind("req=", 0), 0U);
    // Drops the four characters of "req=" and decodes before the pattern runs, since it looks for
    // literal angle brackets. Only blanks between a closing and an opening bracket go; text inside
    // an element keeps its own.
    return std::regex_replace(net::UrlDecodeString(request.mBody.substr(4)), std::regex(">\\s+<"),
                              "><");
}

TEST(UpdateQuery, TheFirstResponseGivesTheUpdates)
{
    const std::string listing =
        PcResponse("ABC-12345-06", PcUpdate(2, 6, 0, 1, "Release", 100) +
                                       PcUpdate(3, 0, 0, 0, "Beta", 200, "Preview")) +
        PcResponse("ABC-12345-00", PcUpdate(9, 9, 9, 9, "Release", 1));
    tst::HttpServer_t server({{200, {}, PcAnswer(listing)}});
    app::UpdateQuery_t query(L"127.0.0.1", server.Port());

    const auto updates = query.FirstResponseUpdates({L"ABC-12345-06", L"ABC-12345-00"}, gcRunning);

    ASSERT_TRUE(updates);
    ASSERT_EQ(updates->size(), 2U);
    EXPECT_EQ((*updates)[0].mVersion.Str(), L"2.6.0.1");
    EXPECT_EQ((*updates)[0].mBuildType, L"Release");
    EXPECT_EQ((*updates)[1].mVersion.Str(), L"3.0.0.0");
    EXPECT_EQ((*updates)[1].mBuildType, L"Beta");
    // One request per part number in order, at the running version as a release, language 0.
    const auto requests = server.Requests();
    // Both part numbers travel in one post. The check is fatal because the next line indexes the
    // list.
    ASSERT_EQ(requests.size(), 1U);
    const std::string request = Posted(requests[0]);
    const std::string version = "<Version><VersionMajor>2</VersionMajor><VersionMinor>5"
                                "</VersionMinor><BuildMajor>1</BuildMajor><BuildMinor>3"
                                "</BuildMinor><BuildType>Release</BuildType></Version>"
                                "<LanguageID>0</LanguageID>";
    // Searching for the part number joined to the version also proves that they are adjacent, so
    // each part number has its own copy of the version and language.
    const std::size_t first = request.find("<PartNumber>ABC-12345-06</PartNumber>" + version);
    const std::size_t second = request.find("<PartNumber>ABC-12345-00</PartNumber>" + version);
    ASSERT_NE(first, std::string::npos) << request;
    ASSERT_NE(second, std::string::npos) << request;
    EXPECT_LT(first, second);
}

TEST(UpdateQuery, AnAnswerWithoutResponsesIsNoAnswerAndAResponseWithoutUpdatesListsNone)
{
    // The answers are served in order, one per question: first a document with no response, then a
    // response with no updates.
    tst::HttpServer_t server(
        {{200, {}, PcAnswer("")}, {200, {}, PcAnswer(PcResponse("ABC-12345-00", ""))}});
    app::UpdateQuery_t query(L"127.0.0.1", server.Port());

    // A false result means no answer, while a true one holding an empty list means no updates;
    // callers can tell the two apart.
    EXPECT_FALSE(query.FirstResponseUpdates({L"ABC-12345-00"}, gcRunning));
    const auto updates = query.FirstResponseUpdates({L"ABC-12345-00"}, gcRunning);
    ASSERT_TRUE(updates);
    EXPECT_TRUE(updates->empty());
}

TEST(UpdateQuery, FailuresThrow)
{
    std::uint16_t closedPort = 0;
    {
        // Lives only for this block: once it is destroyed, nothing listens on the port it had,
        // which gives the "no server" case its refused connection.
        const tst::HttpServer_t gone(std::vector<tst::HttpAnswer_t>{});
        closedPort = gone.Port();
    }
    // Two answers for three cases: the first two cases use them up in this order, and the third
    // goes to the closed port. Reordering the cases means reordering these.
    tst::HttpServer_t server(
        {{500, {}, "Internal Server Error"}, {200, {}, "<html><body>Maintenance</body></html>"}});
    const struct
    {
        const char* name;
        std::uint16_t port;
    } cases[] = {
        {"error answer", server.Port()}, {"no document", server.Port()}, {"no server", closedPort}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        app::UpdateQuery_t query(L"127.0.0.1", c.port, std::chrono::milliseconds(500));
        EXPECT_THROW(query.FirstResponseUpdates({L"ABC-12345-00"}, gcRunning), glo::Exception_t);
    }
}

TEST(UpdateQuery, ASlowServerEndsTheQuestionAsATimeOut)
{
    // Without the delay this answer would give an empty result and no exception, so the throw
    // expected below can come only from the wait of 200 ms running out before the second has
    // passed.
    tst::HttpAnswer_t slow{200, {}, PcAnswer("")};
    slow.mDelay = std::chrono::seconds(1);
    tst::HttpServer_t server({slow});
    app::UpdateQuery_t query(L"127.0.0.1", server.Port(), std::chrono::milliseconds(200));
    // The answer would come after the wait: the question is cancelled before.
    EXPECT_THROW(query.FirstResponseUpdates({L"ABC-12345-00"}, gcRunning),
                 net::ConnectionTimeout_t);
}

// The usage-reporting permission asks through the installed query: allowed only when the
// service answers and lists no update.
TEST(UpdateQuery, TheInstalledQueryDecidesTheUsagePermission)
{
    const struct
    {
        const char* name;
        int status;
        std::string answer;
        bool allowed;
    } cases[] = {{"no update", 200, PcAnswer(PcResponse("AAA-00000-00", "")), true},
                 {"an update", 200,
                  PcAnswer(PcResponse("AAA-00000-00", PcUpdate(9, 0, 0, 0, "Release", 1))), false},
                 {"no response", 200, PcAnswer(""), false},
                 {"error", 500, "busy", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tst::HttpServer_t server({{c.status, {}, c.answer}});
        app::UpdateQuery_t query(L"127.0.0.1", server.Port());
        // The query is installed by address and lives for one pass of the loop, so it is taken out
        // again below before it is destroyed. The check between is an EXPECT, which lets a failing
        // case still reach that reset.
        pv::SetUpdateQuery(&query);
        usg::AppUsageReportController_t permission;
        EXPECT_EQ(permission.AllowAppAnalytics(), c.allowed);
        pv::SetUpdateQuery(nullptr);
    }
}
} // namespace
