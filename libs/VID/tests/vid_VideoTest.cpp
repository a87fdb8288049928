// Video ids of links, the site's addresses, thumbnail downloads from a loopback https server,
// and the locale table.
#include "VID/vid_Video.h"
#include "VID/tests/vid_TestSettings.h"

#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

TEST(VideoId, OnlyLinksOfTheSiteWithAPlainIdGiveOne)
{
    const vid::test::VideoSettings_t settings;
    const struct
    {
        const wchar_t* link;
        const wchar_t* id;
    } cases[] = {
        {L"https://main.example/watch?v=abc_D-9", L"abc_D-9"},
        {L"https://www.main.example/watch?list=x&v=abc&t=5", L"abc"},
        {L"http://v.example/abc123", L"abc123"},
        {L"http://v.example/abc123?t=5", L""},
        {L"https://main.example/embed/xyz", L"xyz"},
        {L"https://main.example/", L""},
        {L"https://other.example/watch?v=abc", L""},
        {L"https://main.example.attacker.net/watch?v=abc", L""},
        {L"https://evilmain.example/watch?v=abc", L""},
        {L"https://main.example/watch?v=a%2Fb", L""},
        {L"https://main.example/watch?v=a/b", L""},
        {L"https://v.example/a%2Fb", L""},
        {L"https://main.example/watch?v=", L""},
        {L"not a link", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vid::YouTubeVideoId(c.link), c.id) << glo::Utf8(c.link);
    EXPECT_EQ(vid::YouTubeVideoId(L"https://main.example/watch?v=" + std::wstring(65, L'a')), L"");
    EXPECT_EQ(vid::YouTubeVideoId(L"https://main.example/watch?v=" + std::wstring(64, L'a')),
              std::wstring(64, L'a'));
}

TEST(VideoId, AddressesAreHttpsOnTheSettingsHosts)
{
    const vid::test::VideoSettings_t settings(8443);
    EXPECT_EQ(vid::YouTubeEmbedUrl(L"abc"), L"https://embed.example/embed/abc");
    EXPECT_EQ(vid::YouTubeThumbnailUrl(L"http://v.example/abc"),
              L"https://127.0.0.1:8443/vi/abc/default.jpg");
    EXPECT_EQ(vid::YouTubeThumbnailUrl(L"https://other.example/abc"), L"");
}

TEST(VideoId, TheLocaleTable)
{
    const struct
    {
        const wchar_t* language;
        const wchar_t* locale;
    } cases[] = {{L"de", L"de-DE"}, {L"zh", L"zh-TW"}, {L"pt", L"pt-BR"}, {L"en", L"en-US"},
                 {L"sl", L"sl-SI"}, {L"tr", L"en-US"}, {L"", L"en-US"}};
    for (const auto& c : cases)
        EXPECT_EQ(vid::YouTubeVideoCategoryLangId(c.language), c.locale) << glo::Utf8(c.language);
    const std::wstring own = vid::YouTubeVideoCategoryLangId();
    EXPECT_EQ(own.size(), 5U);
}

std::string Jpeg()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(0x336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string Read(const fs::path& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

TEST(VideoThumbnail, OnlyAVerifiedPictureWithinTheLimitIsKept)
{
    const tst::TestCertificates_t trusted = tst::TestCertificates_t::Make(false);
    const std::string jpeg = Jpeg();
    struct Case_t
    {
        const char* name;
        tst::HttpAnswer_t answer;
        bool kept;
    };
    tst::HttpAnswer_t large{200, {}, ""};
    large.mGeneratedBodySize = 1024 * 1024 + 1;
    const std::vector<Case_t> cases = {
        {"picture", {200, {}, jpeg}, true},
        {"not found", {404, {}, jpeg}, false},
        {"not a picture", {200, {}, "<html>"}, false},
        {"too large", large, false},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        tst::HttpServer_t server({c.answer}, trusted);
        const vid::test::VideoSettings_t settings(server.Port(), trusted.mCaCertificate);
        const tst::ScratchFolder_t folder;
        const fs::path target = folder.Path("thumb.jpg");
        folder.Write("thumb.jpg", "old");
        vid::DownloadYouTubeVideoThumbnail(win::WidePath(target), L"https://main.example/w?v=abc");
        EXPECT_EQ(fs::exists(target), c.kept);
        if (c.kept)
        {
            EXPECT_EQ(Read(target), jpeg);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("")), fs::directory_iterator()),
                  c.kept ? 1 : 0);
        ASSERT_EQ(server.Requests().size(), 1U);
        EXPECT_EQ(server.Requests().front().mTarget, "/vi/abc/default.jpg");
    }
}

TEST(VideoThumbnail, AStallingServerIsLeftWithinTheTimeGivenAndLeavesNoFile)
{
    using namespace std::chrono_literals;
    const tst::TestCertificates_t trusted = tst::TestCertificates_t::Make(false);
    const std::string jpeg = Jpeg();
    tst::HttpAnswer_t silent{200, {}, jpeg};
    silent.mDelay = 20s;
    tst::HttpAnswer_t headerOnly{200, {}, jpeg};
    headerOnly.mBodyDelay = 20s;
    for (const tst::HttpAnswer_t& answer : {silent, headerOnly})
    {
        tst::HttpServer_t server({answer}, trusted);
        const vid::test::VideoSettings_t settings(server.Port(), trusted.mCaCertificate);
        const tst::ScratchFolder_t folder;
        const fs::path target = folder.Path("thumb.jpg");
        const auto start = std::chrono::steady_clock::now();
        vid::DownloadYouTubeVideoThumbnail(win::WidePath(target), L"https://main.example/w?v=abc",
                                           1s);
        // Well before the server would have answered, and far from its 20 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(server.Requests().size(), 1U);
    }
}

TEST(VideoThumbnail, AServerOutsideTheTrustedAuthoritiesOrALinkWithoutIdFetchesNothing)
{
    const tst::TestCertificates_t trusted = tst::TestCertificates_t::Make(false);
    const tst::TestCertificates_t selfSigned = tst::TestCertificates_t::Make(true);
    tst::HttpServer_t server({{200, {}, Jpeg()}}, selfSigned);
    const vid::test::VideoSettings_t settings(server.Port(), trusted.mCaCertificate);
    const tst::ScratchFolder_t folder;
    const fs::path target = folder.Path("thumb.jpg");
    vid::DownloadYouTubeVideoThumbnail(win::WidePath(target), L"https://main.example/w?v=abc");
    EXPECT_FALSE(fs::exists(target));

    folder.Write("thumb.jpg", "kept");
    vid::DownloadYouTubeVideoThumbnail(win::WidePath(target), L"https://other.example/w?v=abc");
    EXPECT_EQ(Read(target), "kept");
}
} // namespace
