/*
 * Runs the connected-services helpers against real files, a test HTTP server and the debug log,
 * and checks what they leave behind. Response decoding is judged by its result and its output text
 * together, uploads by the list entry and then by the request a server receives, and the airline
 * list by writing a file and loading it again. Cases that touch the application's own folders call
 * TestTree() first. What a case moves aside or blocks there, it restores or removes before it
 * ends.
 */
#include "OCS/ocs_Utilities.h"

#include "GLO/glo_String.h"
#include "NET/net_BinaryDownloader.h"
#include "NET/net_Download.h"
#include "NET/net_MultipartFormPost.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_HttpServer.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
std::string Contents(const std::filesystem::path& path)
{
    // Binary mode keeps line ends and UTF-8 bytes as stored, so a comparison is exact. A file that
    // cannot be opened gives an empty text.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The header must match exactly, upper-case name and lower-case value. Any other spelling in the
// table counts as no encoding: the call succeeds and hands the gzip bytes through unchanged.
TEST(UnencodeResponse, InflatesOnlyExactGzipWithinTheLimits)
{
    win::test::TestTree();
    const std::string text = "a body that is not a message";
    const std::string gzip = ocs::test::Gzip(text);
    std::string damaged = gzip;
    // A gzip stream ends with a four-byte checksum and a four-byte length, so the fifth byte from
    // the end is the checksum's last. The compressed data stays intact and the checksum alone
    // gives the damage away.
    damaged[damaged.size() - 5] = static_cast<char>(damaged[damaged.size() - 5] ^ 0x55);
    // A run of one letter compresses to a small fraction of its length, so this input is short as
    // received and one byte too long once inflated.
    const std::string tooMuch = ocs::test::Gzip(std::string(ocs::gcMaxDecodedBody + 1, 'x'));
    const std::string tooLong(ocs::gcMaxResponseBody + 1, 'x');
    const struct
    {
        const char* what;
        std::map<std::wstring, std::wstring> headers;
        std::string bytes;
        bool decoded;
        std::string body;
    } cases[] = {
        {"no content encoding", {}, text, true, text},
        {"gzip", {{L"CONTENT-ENCODING", L"gzip"}}, gzip, true, text},
        {"GZIP", {{L"CONTENT-ENCODING", L"GZIP"}}, gzip, true, gzip},
        {"x-gzip", {{L"CONTENT-ENCODING", L"x-gzip"}}, gzip, true, gzip},
        {"a header name not upper-cased", {{L"Content-Encoding", L"gzip"}}, gzip, true, gzip},
        {"damaged gzip", {{L"CONTENT-ENCODING", L"gzip"}}, damaged, false, "before"},
        {"gzip past the decoded limit", {{L"CONTENT-ENCODING", L"gzip"}}, tooMuch, false, "before"},
        {"bytes past the limit", {}, tooLong, false, "before"},
        {"gzip bytes past the limit", {{L"CONTENT-ENCODING", L"gzip"}}, tooLong, false, "before"},
    };
    for (const auto& c : cases)
    {
        // The marker text shows two things: a refused body leaves the output as it was, and a
        // decoded one replaces it instead of being appended.
        std::string body = "before";
        EXPECT_EQ(ocs::UnencodeResponse(c.headers, Bytes(c.bytes), body), c.decoded) << c.what;
        EXPECT_EQ(body, c.body) << c.what;
    }
}

// Token answers hold secrets: no part of an answer is ever written to a file, so decoding
// works with no temporary folder to write in.
TEST(UnencodeResponse, InflatesInMemory)
{
    win::test::TestTree();
    const std::string text(200000, 't');
    const std::vector<unsigned char> gzip = Bytes(ocs::test::Gzip(text));
    const std::filesystem::path temp = glo::Utf8(win::AppTempPath());
    // This relies on the temporary path ending in a separator: for "/t/app/", parent_path() is
    // "/t/app", the folder itself and not the one above it. The folder is then set aside as
    // "/t/app.aside".
    const std::filesystem::path aside = temp.parent_path().string() + ".aside";
    std::filesystem::rename(temp, aside);
    // A plain file under the folder's name keeps the folder from being created again, so an
    // attempt to write inside it must fail. The unnamed stream closes the file at the end of the
    // statement.
    std::ofstream(temp.parent_path()) << "no folder";
    std::string body;
    const bool decoded = ocs::UnencodeResponse({{L"CONTENT-ENCODING", L"gzip"}}, gzip, body);
    // The plain file has to go first, since a folder cannot be renamed onto it. Both steps come
    // before the checks, so the tree is whole again whether decoding succeeded or not.
    std::filesystem::remove(temp.parent_path());
    std::filesystem::rename(aside, temp);
    EXPECT_TRUE(decoded);
    // Comparing inside EXPECT_TRUE keeps a failure from printing 200000 characters.
    EXPECT_TRUE(body == text);
}

// The fields of a form as (name, text or file name).
std::vector<std::pair<std::wstring, std::wstring>> Fields(const net::Download_t& upload)
{
    std::vector<std::pair<std::wstring, std::wstring>> fields;
    // The upload must carry a form. A field without a known text is the file field, and its file
    // name stands in for the text.
    for (const auto& field : upload.mForm.Value().mFields)
        fields.emplace_back(field.mName,
                            field.mText.IsKnown() ? field.mText.Value() : field.mFileName);
    return fields;
}

// Four calls leave three entries. The second call repeats the URL and local file of the first and
// is dropped, although its remote name and credentials differ; the first entry keeps its own
// values. The same local file with another URL is a new entry.
TEST(AddUpload, DescribesTheFormOnceForEachUrlAndFile)
{
    std::vector<net::Download_t> list;
    ocs::AddUpload(L"/home/u/track.gpx", L"/Adventures/Trip1/track.gpx", L"https://a.example/up",
                   list, std::wstring(L"user"), std::wstring(L"password"));
    ocs::AddUpload(L"/home/u/track.gpx", L"/Adventures/Trip1/other.gpx", L"https://a.example/up",
                   list, {}, {});
    ocs::AddUpload(L"/home/u/track.gpx", L"track.gpx", L"https://b.example/up", list, {}, {});
    ocs::AddUpload(L"/home/u/root.gpx", L"/root.gpx", L"https://b.example/up", list, {}, {});
    // Stops the test here on a wrong count, because the lines below index the list.
    ASSERT_EQ(list.size(), 3u);
    using Fields_t = std::vector<std::pair<std::wstring, std::wstring>>;
    EXPECT_EQ(Fields(list[0]), (Fields_t{{L"output", L"html"},
                                         {L"file1", L"track.gpx"},
                                         {L"path_to_filename1", L"/Adventures/Trip1"},
                                         {L"SUBMIT", L"UploadFiles"}}));
    // The folder is what precedes the last slash of the remote path: "track.gpx" has none and
    // gives an empty text, while "/root.gpx" gives "/" and not an empty text.
    EXPECT_EQ(Fields(list[1])[2].second, L"");
    EXPECT_EQ(Fields(list[2])[2].second, L"/");

    const net::Download_t& upload = list[0];
    const auto& file = upload.mForm.Value().mFields[1];
    EXPECT_EQ(file.mFilePath.Value(), L"/home/u/track.gpx");
    EXPECT_EQ(file.mContentType.Value(), L"application/octet-stream");
    EXPECT_EQ(file.mTransferEncoding, L"binary");
    EXPECT_EQ(upload.mUrl, L"https://a.example/up");
    EXPECT_EQ(upload.mLocalPath.Value(), L"/home/u/track.gpx");
    EXPECT_EQ(upload.mAttempts, 1u);
    EXPECT_EQ(upload.mUser.Value(), L"user");
    EXPECT_EQ(upload.mPassword.Value(), L"password");
    EXPECT_EQ(upload.mConnectionTimeout.Value(), 30000u);
    EXPECT_EQ(upload.mSendReceiveTimeout.Value(), 300000u);
    EXPECT_FALSE(list[1].mUser.IsKnown());
}

// Credentials go only where the one rule lets them (https, or http to a loopback address);
// an upload that would carry them elsewhere is not added, and says so in the debug log.
TEST(AddUpload, TakesCredentialsOnlyToASafeAddress)
{
    // The same plain http address appears with and without credentials, so it is the credentials
    // that get it refused and not the scheme. A user name inside the URL is refused even over
    // https.
    const struct
    {
        const wchar_t* url;
        bool withCredentials;
        bool added;
    } cases[] = {
        {L"http://files.orvelt.example/up", true, false},
        {L"https://user@files.orvelt.example/up", true, false},
        {L"ftp://files.orvelt.example/up", true, false},
        {L"http://files.orvelt.example/up", false, true},
        {L"https://files.orvelt.example/up", true, true},
        {L"http://127.0.0.1:8080/up", true, true},
        {L"http://[::1]:8080/up", true, true},
    };
    for (const auto& c : cases)
    {
        std::vector<net::Download_t> list;
        // One optional serves as both user and password, so a row has both or neither.
        const glo::Optional_t<std::wstring> user = c.withCredentials
                                                       ? glo::Optional_t<std::wstring>(L"u")
                                                       : glo::Optional_t<std::wstring>();
        ocs::AddUpload(L"/home/u/track.gpx", L"/track.gpx", c.url, list, user, user);
        EXPECT_EQ(list.size(), c.added ? 1u : 0u) << glo::Utf8(c.url);
    }
    // Looked up once after the loop: one refused row is enough to put the message in the log.
    EXPECT_NE(ocs::test::DebugLog().find("  Refused: credentials go only over https"),
              std::string::npos);
}

// The upload as the download list posts it.
TEST(AddUpload, TheDownloadListPostsTheFourFieldsInOrder)
{
    const win::test::ScratchFolder_t folder;
    folder.Write("track.gpx", "<gpx/>");
    tst::HttpServer_t server({{200, {}, "ok"}});
    std::vector<net::Download_t> list;
    ocs::AddUpload(folder.W("track.gpx"), L"/Adventures/track.gpx",
                   glo::FromUtf8(server.Url("/upload")), list, std::wstring(L"u"),
                   std::wstring(L"p"));
    net::BinaryDownloader_t downloader(list);
    const thr::CancelRequestedFunctor_t never(nullptr);
    downloader.RetrieveDownloads(never, nullptr, {});
    // The request is taken by index next, so a missing one must end the test.
    ASSERT_EQ(server.Requests().size(), 1u);
    // A copy of the request, which the body reference below points into.
    const tst::HttpRequest_t request = server.Requests()[0];
    EXPECT_EQ(request.Header("Authorization"), ocs::test::BasicAuthorization("u", "p"));
    const std::string& body = request.mBody;
    const std::size_t output = body.find("name=\"output\"\r\n\r\nhtml\r\n");
    // The file name goes as an encoded word: "track.gpx" in Base64.
    const std::size_t file = body.find("name=\"file1\"; filename=\"=?UTF-8?B?dHJhY2suZ3B4?=\"");
    // The blank line ends the part's headers, so this finds the file's bytes sent as they are,
    // with no Base64 or other coding.
    const std::size_t content = body.find("\r\n\r\n<gpx/>\r\n");
    const std::size_t path = body.find("name=\"path_to_filename1\"\r\n\r\n/Adventures\r\n");
    const std::size_t submit = body.find("name=\"SUBMIT\"\r\n\r\nUploadFiles\r\n");
    // A text that is not found gives npos, the largest size. If one of the first four is missing,
    // the strict comparison after it fails; the last has no comparison after it and needs its own
    // check.
    EXPECT_TRUE(output < file && file < content && content < path && path < submit &&
                submit != std::string::npos)
        << body;
}

TEST(AirlineList, WritesKnownAirlinesOnePerLineAndReadsThemBack)
{
    win::test::TestTree();
    using ocs::flt::AirlineInfo_t;
    // Two of the four records can be written: the second lacks a name and the fourth a code. The
    // third loses its line breaks, which would split the record, and the "=" in its code, where a
    // reader would cut the line: "L\nF=" becomes "LF".
    const std::vector<AirlineInfo_t> airlines = {
        {std::wstring(L"OA"), std::wstring(L"Orvelt Air"), 12u},
        {std::wstring(L"XX"), {}, {}},
        {std::wstring(L"L\nF="), std::wstring(L"Line\r\nFeed Ä"), {}},
        {{}, std::wstring(L"No code"), {}},
    };
    ocs::WriteAirlineListToFile(airlines);
    const std::filesystem::path file = win::FsPath(ocs::AirlineListPath());
    EXPECT_EQ(file.filename(), "AirlineList.txt");
    EXPECT_EQ(Contents(file), "OA=Orvelt Air\nLF=LineFeed \xc3\x84\n");
    EXPECT_NE(ocs::test::DebugLog().find("WriteAirlineListToFile Finish wrote: 2 records. \n"),
              std::string::npos);

    // Loading adds to the map without clearing it and returns the number of lines taken, here 2
    // with three entries in the map. The map runs from name to code, the reverse of the file's
    // order. With no path given, the file just written is read.
    std::map<std::wstring, std::wstring> read = {{L"Kept", L"K1"}};
    EXPECT_EQ(ocs::LoadAirlineList(read, {}), 2);
    EXPECT_EQ(read, (std::map<std::wstring, std::wstring>{
                        {L"Kept", L"K1"}, {L"Orvelt Air", L"OA"}, {L"LineFeed \u00c4", L"LF"}}));

    // A write that fails leaves what is there and says so.
    std::filesystem::remove(file);
    // A folder in the file's place makes the write fail without depending on access rights.
    std::filesystem::create_directory(file);
    ocs::WriteAirlineListToFile(airlines);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_NE(
        ocs::test::DebugLog().find("Log: WriteAirlineListToFile failed to write " + file.string()),
        std::string::npos);
    // Removes the folder, which would otherwise block the list file from being written later.
    std::filesystem::remove(file);
}

TEST(AirlineList, ReadsLinesWithAnEqualsSignAndSkipsWhatItCannotRead)
{
    const win::test::ScratchFolder_t folder;
    // A line is cut at its first "=", so the first name keeps its second one. "no sign" is skipped
    // but still counts as a line, which makes the invalid UTF-8 line number 5. Both "Twice" lines
    // are counted and the later code wins: 4 lines read, 3 entries. The last line needs no line
    // end.
    folder.Write("list.txt", "AB=Some Air=Lines\nno sign\nC1=Twice\nC2=Twice\nbad=\xff\nD=Last");
    std::map<std::wstring, std::wstring> read;
    EXPECT_EQ(ocs::LoadAirlineList(read, folder.W("list.txt")), 4);
    EXPECT_EQ(read, (std::map<std::wstring, std::wstring>{
                        {L"Some Air=Lines", L"AB"}, {L"Twice", L"C2"}, {L"Last", L"D"}}));
    EXPECT_NE(ocs::test::DebugLog().find("LoadAirlineList cannot read line 5 of " +
                                         glo::Utf8(folder.W("list.txt"))),
              std::string::npos);

    // The link leads to the readable list above, so a result of 0 shows that links are not
    // followed.
    std::filesystem::create_symlink(folder.Path("list.txt"), folder.Path("link.txt"));
    std::filesystem::create_directory(folder.Path("folder.txt"));
    for (const char* name : {"missing.txt", "link.txt", "folder.txt"})
    {
        std::map<std::wstring, std::wstring> none;
        EXPECT_EQ(ocs::LoadAirlineList(none, folder.W(name)), 0) << name;
        EXPECT_TRUE(none.empty()) << name;
    }
    EXPECT_NE(ocs::test::DebugLog().find("LoadAirlineList file does not exist: " +
                                         glo::Utf8(folder.W("missing.txt"))),
              std::string::npos);
}
} // namespace
