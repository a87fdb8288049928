// The usage reporter: the opt-in question, the upload with its rule for deleting the
// database, the opt-out notice, the start-up work and the computer's description.

#include "Pentavel/pv_AnalyticsReporter.h"

#include "Pentavel/pv_AppUsageDBManager.h"
#include "Pentavel/pv_AppUsageUtility.h"
#include "Pentavel/pv_FormPost.h"

#include "AFX/afx_DontShowAgainMsgController.h"
#include "GLO/glo_Base64.h"
#include "GLO/glo_String.h"
#include "NET/net_PercentCoding.h"
#include "SQL/sql_DBManager.h"
#include "SQL/sql_Database.h"
#include "TST/tst_HttpServer.h"
#include "USG/usg_AnalyticsCollector.h"
#include "USG/usg_AppUsageDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_QueryQueueManager.h"
#include "USG/usg_Settings.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegValue.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>

namespace
{
using pv::PVAnalyticsReporter;

// The service's reply in the form the reporter reads; with status 200, code "0" is the one that
// lets it delete the database.
std::string Ok(const std::string& code)
{
    return "<Response><ResponseCode>" + code + "</ResponseCode></Response>";
}

// The fields of a form body, decoded.
std::map<std::string, std::string> Fields(const std::string& body)
{
    // A name that comes twice overwrites its earlier value, so the size of the map counts distinct
    // names.
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    // For "a=1&b=2" the first pass takes positions 0 to 2 and sets start to 4; the second finds no
    // '&', so end is the size, 7, and start becomes 8, which ends the loop.
    while (start <= body.size())
    {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string field = body.substr(start, end - start);
        const std::size_t equals = field.find('=');
        std::string value;
        // In a field without '=', equals is npos and equals + 1 wraps to 0, so the whole field is
        // taken as both name and value.
        EXPECT_TRUE(net::PercentDecode(field.substr(equals + 1), value)) << field;
        fields[field.substr(0, equals)] = value;
        start = end + 1;
    }
    return fields;
}

// Takes the place of the user: notes what the dialog shows, then presses the button named by
// click. No event loop runs here, so whatever a test wants from the dialog has to happen before
// Run returns.
class Runner_t : public afx::DialogRunnerIntf_t
{
public:
    void Run(QDialog& dialog) override
    {
        ++runs;
        link = dialog.findChild<QLabel*>(QStringLiteral("mOptMessage"))->text().toStdString();
        // Nothing is stored before the answer.
        const win::ConstRegValue_t<std::wstring> stored(win::SettingsKey(),
                                                        L"AppAnalyticsAppVersion");
        // A missing value and an empty one both read as "" here, so a test can compare with "" in
        // either state.
        answeredFor = stored.IsKnown() ? stored.Get() : std::wstring();
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isDefault())
                defaultButton = button->objectName().toStdString();
        if (click == nullptr)
        {
            // Stands for closing the window. The return keeps a null name out of the button lookup
            // below.
            dialog.reject();
            return;
        }
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(click));
        // A failed ASSERT leaves just Run, not the test, which goes on with the dialog unanswered.
        ASSERT_NE(button, nullptr) << click;
        button->click();
    }
    // Tests compare this count to tell whether a question was repeated.
    int runs = 0;
    // None: the window is closed without an answer.
    const char* click = "mAllowBtn";
    std::wstring answeredFor;
    std::string link;
    // The button that Return presses.
    std::string defaultButton;
};

// Each test starts with reporting allowed by both switches, no answered version and no database.
// The reporter, the usage manager and the settings outlive a single test, so the constructor sets
// the starting state again instead of relying on the test before.
class AnalyticsReporter : public testing::Test
{
protected:
    AnalyticsReporter()
    {
        win::test::TestTree();
        usg::AppUsageReportController()->SetAllowAppAnalytics(true);
        usg::AppAnalyticsReg().Set(true);
        // With no stored version the question is due even though the switch above is on; the first
        // question in several tests depends on this.
        usg::AppAnalyticsAppVersion().Set(L"");
        afx::SetDialogRunner(&runner);
        RemoveDatabase();
    }
    ~AnalyticsReporter() override
    {
        // The runner is a member and dies right after this body, so the dialog code must not keep
        // its address.
        afx::SetDialogRunner(nullptr);
        // Comes before RemoveDatabase, whose wait for an empty queue needs a running worker.
        pv::PVAppUsageDBManager::sharedInstance().ensureStart();
        usg::AppAnalyticsReg().Set(true);
        RemoveDatabase();
    }
    static void RemoveDatabase()
    {
        // The order counts: waiting entries are applied first, then the database is closed, then
        // the file is removed. An entry applied after the removal could bring the file back. The
        // result of the wait is ignored, so after ten seconds the removal goes ahead anyway.
        usg::QueryQueueManager().WaitUntilEmpty(std::chrono::steady_clock::now() +
                                                std::chrono::seconds(10));
        usg::AppUsageDatabase()->Close();
        // A file that does not exist is no error for remove, so this also serves tests that never
        // made a database.
        std::filesystem::remove(win::FsPath(usg::DatabaseFilePath()));
    }
    // Points the reporter at a test server through the setting it takes its upload address from.
    // Each server has its own address, so this is called again for every new one.
    static void ServeAt(const tst::HttpServer_t& server)
    {
        win::RegValue_t<std::wstring> url(usg::AnalyticsKey(), L"UsageReportServiceUrl",
                                          std::wstring());
        const std::string address = server.Url("/emailDispatch/servlet/EmailDispatch");
        // Widens char by char, which is right for plain ASCII text such as this address.
        url.Set(std::wstring(address.begin(), address.end()));
        url.Flush();
    }
    // A database with one setting row; its bytes.
    static std::string MakeDatabase()
    {
        usg::SystemSettingsData_t setting(L"app_store", L"FALSE", {});
        // The save waits for the worker, so a result of 1 means that the row has been applied and
        // not merely queued.
        EXPECT_EQ(pv::PVAppUsageDBManager::sharedInstance().saveSystemSettingData(setting), 1);
        // Closed before the read, so that the bytes taken are those of the finished file that the
        // upload will send.
        usg::AppUsageDatabase()->Close();
        std::ifstream file(win::FsPath(usg::DatabaseFilePath()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static bool DatabaseExists()
    {
        return std::filesystem::exists(win::FsPath(usg::DatabaseFilePath()));
    }

    // The sandbox first: the reporter's paths are fixed when it is made.
    const win::test::TestTree_t& tree = win::test::TestTree();
    PVAnalyticsReporter& reporter = PVAnalyticsReporter::sharedInstance();
    Runner_t runner;
};

// Follows the data all the way round: a row goes into the file, the file as base64 into a form
// field, and the field is decoded back and compared byte for byte. A fault in either encoding
// shows in that last comparison.
TEST_F(AnalyticsReporter, TheWholeDatabaseIsPostedEncodedInEveryField)
{
    tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>{{200, {}, Ok("0")}});
    ServeAt(server);
    const std::string bytes = MakeDatabase();
    // The server is read right after this call, so with true it must not return before the post is
    // done.
    reporter.sendUsageReportIfExistsWithWait(true);

    const std::vector<tst::HttpRequest_t> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const tst::HttpRequest_t& request = requests[0];
    EXPECT_EQ(request.mMethod, "POST");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Header("Content-Length"), std::to_string(request.mBody.size()));
    // Base64 text can hold '+', which a form decoder reads as a space, so it has to arrive as a
    // %XX escape. The set is narrow: even the '.' and '-' of the begin line must be escaped, while
    // '=' and '&' are let through as separators.
    EXPECT_EQ(request.mBody.find_first_not_of(
                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789%=&"),
              std::string::npos);
    const auto fields = Fields(request.mBody);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields.at("subject"),
              glo::string(win::AppMetaData().ProductName(), win::Utf8Encoding()) +
                  " AppUsage Report");
    EXPECT_EQ(fields.at("toEmail"), "appanalytics@orvelt.example");
    // With a start position of 0, rfind can match at the front alone, which makes this a prefix
    // test.
    EXPECT_EQ(fields.at("body").rfind("begin-base64 644 data.xml.gz\n", 0), 0u);
    std::vector<std::uint8_t> decoded;
    // The decoder gets the whole field, begin line included, and has to leave that line out of the
    // bytes.
    ASSERT_TRUE(glo::Base64Decode(fields.at("body"), decoded));
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), bytes);
    EXPECT_FALSE(DatabaseExists());
    EXPECT_TRUE(usg::QueryQueueManager().IsRunning()) << "the paused worker runs again";
}

// Deleting the database loses the collected rows for good, so the status and the response code
// must both be good. The server error case carries code 0 with status 500 to show that the code
// alone is not enough.
TEST_F(AnalyticsReporter, OnlyAGoodAnswerDeletesTheDatabase)
{
    struct Case_t
    {
        const char* name;
        tst::HttpAnswer_t answer;
        bool deleted;
    };
    tst::HttpAnswer_t closed{200, {}, Ok("0")};
    // The server closes the connection without sending anything back. The request has still
    // arrived by then, so the count of one below holds for this case too.
    closed.mCloseAfter = 0;
    const Case_t cases[] = {
        {"response code 0", {200, {}, Ok("0")}, true},
        {"another response code", {200, {}, Ok("2")}, false},
        {"a server error", {500, {}, Ok("0")}, false},
        {"no response code", {200, {}, "<html>thanks</html>"}, false},
        {"no answer", closed, false},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>{c.answer});
        ServeAt(server);
        MakeDatabase();
        reporter.sendUsageReportIfExistsWithWait(true);
        EXPECT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(!DatabaseExists(), c.deleted);
        // Cases that keep the database would otherwise hand their row on to the next case.
        RemoveDatabase();
    }
}

// The server has no answers ready and its connections are counted, not its requests, so even a
// connection opened without a post would fail the test.
TEST_F(AnalyticsReporter, NothingIsPostedWithoutADatabaseOrPermission)
{
    tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>{});
    ServeAt(server);
    // First there is permission but no database, further down a database but no permission.
    reporter.sendUsageReportIfExistsWithWait(true);
    MakeDatabase();
    // Turned off after MakeDatabase, because a save is refused while reporting is not allowed.
    usg::AppAnalyticsReg().Set(false);
    reporter.onAppTerminate();
    reporter.sendUsageReportIfExistsWithWait(true);
    EXPECT_EQ(server.Connections(), 0u);
    EXPECT_TRUE(DatabaseExists());
}

// Walks through the stored pair of switch and version: asked with no version stored, silent for
// the same version after a refusal, asked again when the stored version differs, and silent once
// allowed.
TEST_F(AnalyticsReporter, TheQuestionIsAskedOncePerVersionUntilAllowed)
{
    tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>{{200, {}, Ok("0")}});
    ServeAt(server);
    MakeDatabase();
    runner.click = "mDontAllowBtn";
    reporter.displayAnonymousReportingOptMessage();
    ASSERT_EQ(runner.runs, 1);
    // The notice and the deletion run on their own thread; the requests and the file can be judged
    // only after this wait.
    reporter.waitForOptOut();
    EXPECT_EQ(runner.defaultButton, "mDontAllowBtn") << "Return shares nothing";
    EXPECT_NE(runner.link.find("<a href=\"" +
                               glo::string(usg::LocalizedPrivacyPolicyUrl(), win::Utf8Encoding()) +
                               "\">Products and Applications Privacy Statement</a>"),
              std::string::npos)
        << runner.link;
    EXPECT_FALSE(usg::AppAnalyticsReg().Get());
    EXPECT_EQ(usg::AppAnalyticsAppVersion().Get(), win::AppMetaData().FormattedVersion());
    // The opt-out notice, without the machine identifier; the database is gone.
    const std::vector<tst::HttpRequest_t> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto fields = Fields(requests[0].mBody);
    EXPECT_EQ(fields.at("body").find("machine_uid"), std::string::npos);
    EXPECT_NE(fields.at("body").find("app_version="), std::string::npos);
    EXPECT_NE(fields.at("subject").find(" AppAnalytics OptOut"), std::string::npos);
    EXPECT_FALSE(DatabaseExists());

    reporter.displayAnonymousReportingOptMessage();
    EXPECT_EQ(runner.runs, 1) << "not again for this version";

    // Looks like a refusal given to another version; the switch is still off from the first
    // answer.
    usg::AppAnalyticsAppVersion().Set(L"0.9");
    runner.click = "mAllowBtn";
    reporter.displayAnonymousReportingOptMessage();
    EXPECT_EQ(runner.runs, 2) << "again for a new version";
    EXPECT_TRUE(usg::AppAnalyticsReg().Get());
    reporter.displayAnonymousReportingOptMessage();
    EXPECT_EQ(runner.runs, 2) << "never again once allowed";
}

// Closing the window is neither yes nor no: the switch and the version stay as they were, so the
// next launch has to ask again, and until then nothing may be collected.
TEST_F(AnalyticsReporter, AnUnansweredQuestionAsksAgainAndNothingIsCollectedOrSent)
{
    tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>{});
    ServeAt(server);
    // The fixture turned the switch on, so both values go back to their defaults here, the state
    // before any answer. The switch then reads false.
    usg::AppAnalyticsReg().SetToDefault();
    usg::AppAnalyticsAppVersion().SetToDefault();
    runner.click = nullptr;
    // Each pass stands for one launch, and the run count must equal its number: 1 after the first,
    // 2 after the second.
    for (int launch = 1; launch <= 2; ++launch)
    {
        SCOPED_TRACE(launch);
        ASSERT_TRUE(reporter.isOptMessageNeeded());
        reporter.displayAnonymousReportingOptMessage();
        EXPECT_EQ(runner.runs, launch);
        EXPECT_EQ(runner.answeredFor, L"");
        EXPECT_FALSE(usg::AppAnalyticsReg().Get());
        EXPECT_EQ(usg::AppAnalyticsAppVersion().Get(), L"");
    }
    usg::SystemSettingsData_t setting(L"app_store", L"FALSE", {});
    // A result of -1 says that the row was refused, so no database file is made for it.
    EXPECT_EQ(pv::PVAppUsageDBManager::sharedInstance().saveSystemSettingData(setting), -1);
    EXPECT_FALSE(usg::AnalyticsCollector_t::ShouldCollectInfo());
    // Start-up would record rows and termination might send them; with no answer stored, both must
    // leave file and server alone.
    reporter.onAppStartup();
    reporter.onAppTerminate();
    EXPECT_FALSE(DatabaseExists());
    EXPECT_EQ(server.Connections(), 0u);

    // An answer, even a late one, is what counts.
    runner.click = "mAllowBtn";
    reporter.displayAnonymousReportingOptMessage();
    EXPECT_TRUE(usg::AppAnalyticsReg().Get());
    EXPECT_EQ(usg::AppAnalyticsAppVersion().Get(), win::AppMetaData().FormattedVersion());
    EXPECT_FALSE(reporter.isOptMessageNeeded());
}

// The deletion depends on the user's answer alone, while the notice also needs the permission set
// by SetAllowAppAnalytics. With that permission off, nothing is sent but the file still goes.
TEST_F(AnalyticsReporter, DontAllowDeletesTheDatabaseWhateverTheUpdateServiceSays)
{
    tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>{});
    ServeAt(server);
    MakeDatabase();
    // Must follow MakeDatabase, which can save its row only while both switches are on.
    usg::AppUsageReportController()->SetAllowAppAnalytics(false);
    runner.click = "mDontAllowBtn";
    reporter.displayAnonymousReportingOptMessage();
    reporter.waitForOptOut();
    EXPECT_FALSE(DatabaseExists());
    EXPECT_EQ(server.Connections(), 0u) << "no notice without the service's permission";
    EXPECT_FALSE(usg::AppAnalyticsReg().Get());
}

// The server holds its answer back until the promise is fulfilled, which freezes the moment
// between the user's click and the end of the notice so that it can be checked.
TEST_F(AnalyticsReporter, TheQuestionEndsWhileTheOptOutNoticeIsStillOnItsWay)
{
    std::promise<void> release;
    // A shared_future can be copied, so the lambda that captures it can be copied into the
    // responder.
    const std::shared_future<void> released = release.get_future().share();
    tst::HttpServer_t server{tst::HttpResponder_t(
        [released](const tst::HttpRequest_t&)
        {
            released.wait();
            return tst::HttpAnswer_t{200, {}, Ok("0")};
        })};
    ServeAt(server);
    MakeDatabase();
    runner.click = "mDontAllowBtn";
    reporter.displayAnonymousReportingOptMessage();
    // Getting here at all shows that the question did not wait for the server, which has not
    // answered yet.
    EXPECT_TRUE(DatabaseExists()) << "the notice, then the deletion, run on their own thread";
    // Has to come before waitForOptOut, which would otherwise wait on an answer that the server is
    // holding back.
    release.set_value();
    reporter.waitForOptOut();
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(DatabaseExists());
}

// The old database must be posted and deleted before the new rows are written. In the other order,
// the crash and the computer would be sent and deleted together with the old rows.
TEST_F(AnalyticsReporter, StartUpSendsThenRecordsTheCrashAndTheComputer)
{
    tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>{{200, {}, Ok("0")}});
    ServeAt(server);
    MakeDatabase();
    reporter.setHasCrashed(true);
    reporter.onAppStartup();
    // The flag lives in the shared reporter; left on, it would make a later start-up record a
    // crash as well.
    reporter.setHasCrashed(false);
    EXPECT_EQ(server.Requests().size(), 1u);
    // The new rows may still be in the queue when onAppStartup returns, and the queries below read
    // the file directly.
    ASSERT_TRUE(usg::QueryQueueManager().WaitUntilEmpty(std::chrono::steady_clock::now() +
                                                        std::chrono::seconds(10)));
    sql::Database_t database(usg::DatabaseFilePath());
    auto crash = database.MakeQuery("select event_info from usage_history where "
                                    "event_name='crash_time'");
    ASSERT_TRUE(crash->GotoNextRow());
    EXPECT_EQ(crash->GetString(0), L"detected_on_startup");
    auto computer = database.MakeQuery("select machine_uid, machine_platform from system_info");
    ASSERT_TRUE(computer->GotoNextRow());
    EXPECT_EQ(computer->GetString(0), reporter.MachineUid());
    EXPECT_EQ(computer->GetString(1), L"Linux");
    auto settings = database.MakeQuery("select count(*) from system_settings");
    ASSERT_TRUE(settings->GotoNextRow());
    EXPECT_EQ(settings->GetString(0), L"0") << "the posted rows went with the old file";
}

TEST(ComputerDescription, Texts)
{
    using R = PVAnalyticsReporter;
    // The text from the last '@' on is dropped, the ends are trimmed and runs of blanks become
    // one. A text without '@' keeps all its words, and with two of them just the last part goes.
    EXPECT_EQ(R::CpuTypeText(L" Intel(R) Core(TM)  i7-8550U CPU @ 1.80GHz"),
              L"Intel(R) Core(TM) i7-8550U CPU");
    EXPECT_EQ(R::CpuTypeText(L"A B  C"), L"A B C");
    EXPECT_EQ(R::CpuTypeText(L"AMD Ryzen 7 @ x @ 3GHz"), L"AMD Ryzen 7 @ x");
    // The amount is in kilobytes: 8 << 20 is 8388608 KB, exactly 8 GB. One less gives 7 GB,
    // because the division cuts and does not round.
    EXPECT_EQ(R::MemoryText(8ull << 20), L"8 GB");
    EXPECT_EQ(R::MemoryText((8ull << 20) - 1), L"7 GB");

    const std::vector<pv::RightsNotice_t> orvelt = {
        {false, L"© Someone"}, {true, L"hidden orvelt"}, {false, L"Data by orvelt"}};
    EXPECT_EQ(R::getMapOrigin(orvelt), L"Orvelt");
    EXPECT_EQ(R::getMapOrigin({{true, L"orvelt"}, {false, L"© Maps Inc"}, {false, L"© Other"}}),
              L"© Maps Inc");
    EXPECT_EQ(R::getMapOrigin({{false, L"Orvelt"}}), L"Unknown");
}

// The identifier must stay the same for the same file, yet show neither the machine id itself nor
// its plain digest.
TEST(ComputerDescription, TheMachineIdentifierIsAKeyedHashOfTheMachineId)
{
    const win::test::ScratchFolder_t folder;
    const std::filesystem::path file = folder.Path() / "machine-id";
    std::ofstream(file) << "0123456789abcdef0123456789abcdef\n";
    const std::wstring id = PVAnalyticsReporter::MachineIdentifier(file.string());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos);
    EXPECT_EQ(PVAnalyticsReporter::MachineIdentifier(file.string()), id);
    EXPECT_NE(id, L"0123456789ABCDEF0123456789ABCDEF");
    EXPECT_NE(id, *pv::PVAppUsageUtility::uuidForString(L"0123456789abcdef0123456789abcdef", true))
        << "keyed, not the plain digest";
    // Without a machine id: the hardware address's digest or a random UUID.
    const std::wstring fallback =
        PVAnalyticsReporter::MachineIdentifier((folder.Path() / "none").string());
    // A digest has 32 hex digits and a UUID the same number plus four hyphens. Which of them comes
    // depends on the computer that runs the test, so both lengths are accepted.
    EXPECT_TRUE(fallback.size() == 32u || fallback.size() == 36u) << fallback;
}

TEST(UsageUtility, DigestsAndHardwareAddress)
{
    using U = pv::PVAppUsageUtility;
    EXPECT_EQ(U::uuidForString(std::wstring(), true), L"D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(U::uuidForString(std::wstring(), false), L"d41d8cd98f00b204e9800998ecf8427e");
    // A missing string gives no digest, whereas an empty one, as above, is hashed like any other.
    EXPECT_FALSE(U::uuidForString(std::nullopt, true));
    EXPECT_EQ(U::GetUUID().size(), 36u);
    EXPECT_NE(U::GetUUID(), U::GetUUID());

    const std::string header =
        "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    // The argument is the text of the Linux routing table. Destination 0 with flags 0003, up plus
    // gateway, marks the default route, and the address of its interface is returned. The loopback
    // interface has an all-zero address, so the result is the same on every computer.
    EXPECT_EQ(
        U::getMacAddress(header + "lo\t00000000\t0100007F\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"),
        L"00:00:00:00:00:00");
    EXPECT_FALSE(U::getMacAddress(header));
    // Flags 0001 lack the gateway bit and the destination is not 0, so this is no default route
    // and gives no address.
    EXPECT_FALSE(
        U::getMacAddress(header + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n"));
    // A proper default route, but through an interface that does not exist, so there is no address
    // to read.
    EXPECT_FALSE(
        U::getMacAddress(header + "nosuch0\t00000000\t00000000\t0003\t0\t0\t0\t0\t0\t0\t0\n"));
}
} // namespace
