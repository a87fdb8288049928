#include "NET/net_Utilities.h"

#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace
{
// The same question asked another way: IPv4 addresses through SIOCGIFCONF, IPv6 ones from
// /proc/net/if_inet6, the flags through SIOCGIFFLAGS.
bool AnInterfaceBesideLoopbackIsUp()
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0)
        return false;
    std::set<std::string> names;
    char buffer[16384];
    ifconf conf{};
    conf.ifc_len = sizeof buffer;
    conf.ifc_buf = buffer;
    if (::ioctl(probe, SIOCGIFCONF, &conf) == 0)
        for (int at = 0; at + static_cast<int>(sizeof(ifreq)) <= conf.ifc_len;
             at += static_cast<int>(sizeof(ifreq)))
            names.insert(reinterpret_cast<const ifreq*>(buffer + at)->ifr_name);
    std::ifstream inet6("/proc/net/if_inet6");
    std::string address, index, length, scope, flags, name;
    while (inet6 >> address >> index >> length >> scope >> flags >> name)
        names.insert(name);
    bool up = false;
    for (const std::string& interface : names)
    {
        ifreq request{};
        std::strncpy(request.ifr_name, interface.c_str(), IFNAMSIZ - 1);
        if (::ioctl(probe, SIOCGIFFLAGS, &request) != 0)
            continue;
        const unsigned bits = static_cast<unsigned short>(request.ifr_flags);
        up =
            up || ((bits & IFF_UP) != 0 && (bits & IFF_RUNNING) != 0 && (bits & IFF_LOOPBACK) == 0);
    }
    ::close(probe);
    return up;
}

TEST(CrackUrl, SplitsEveryPartAndEncodesTheFileAgain)
{
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 1;
    std::wstring path;
    std::wstring file;
    std::wstring query = L"kept";
    ASSERT_TRUE(net::CrackUrl(L"http://h.example:8080/dir/my%20file.png?x=1", scheme, host, port,
                              path, file, query));
    EXPECT_EQ(scheme, L"http");
    EXPECT_EQ(host, L"h.example");
    EXPECT_EQ(port, 8080);
    EXPECT_EQ(path, L"/dir/");
    EXPECT_EQ(file, L"my%20file.png");
    EXPECT_EQ(query, L"x=1");
}

TEST(CrackUrl, TellsCompleteUrlsFromOthers)
{
    struct Case_t
    {
        const wchar_t* mUrl;
        bool mComplete;
        std::uint16_t mPort;
        const wchar_t* mPath;
        const wchar_t* mFile;
    };
    const Case_t cases[] = {
        {L"https://h/a", true, 0, L"/", L"a"},
        {L"http://h", true, 0, L"", L""},
        {L"http://user@[::1]:81/x/", true, 81, L"/x/", L""},
        {L"/status", false, 0, L"", L""},
        {L"status", false, 0, L"", L""},
        {L"http:///nohost", false, 0, L"", L""},
        {L"http://h/a b", false, 0, L"", L""},
        {L"http://h/%zz", false, 0, L"", L""},
        {L"http://h:99999/", false, 0, L"", L""},
        {L"http://h/%ff", false, 0, L"", L""},
        {L"file:///tmp/x.gpx", true, 0, L"/tmp/", L"x.gpx"},
    };
    for (const Case_t& c : cases)
    {
        std::wstring scheme;
        std::wstring host = L"before";
        std::uint16_t port = 7;
        std::wstring path;
        std::wstring file;
        std::wstring query = L"q";
        EXPECT_EQ(net::CrackUrl(c.mUrl, scheme, host, port, path, file, query), c.mComplete)
            << c.mUrl;
        EXPECT_EQ(port, c.mPort) << c.mUrl;
        EXPECT_EQ(query, L"q") << c.mUrl;
        if (c.mComplete)
        {
            EXPECT_EQ(path, c.mPath) << c.mUrl;
            EXPECT_EQ(file, c.mFile) << c.mUrl;
        }
    }
    std::wstring host = L"kept";
    std::wstring path;
    std::wstring file;
    ASSERT_TRUE(net::CrackUrl(L"file:///a/b.txt", host, path, file));
    EXPECT_EQ(host, L"kept");
}

TEST(MayCarryCredentials, HttpsWithAHostOrHttpToALoopbackAddressWithoutAUser)
{
    const struct
    {
        const wchar_t* url;
        bool safe;
    } cases[] = {
        {L"https://adventures.orvelt.example/ocs-adventures/protected/create", true},
        {L"HTTPS://Adventures.Orvelt.Example:8443/p?q=1#f", true},
        {L"http://127.0.0.1:8080/p", true},
        {L"http://127.255.0.9/p", true},
        {L"http://[::1]:8080/p", true},
        {L"http://[0:0:0:0:0:0:0:1]/p", true},
        {L"http://adventures.orvelt.example/p", false},
        {L"http://localhost:8080/p", false},
        {L"http://128.0.0.1/p", false},
        {L"http://[::2]/p", false},
        {L"http://127.0.0.%31/p", false},
        {L"https://user@adventures.orvelt.example/p", false},
        {L"https://user:password@adventures.orvelt.example/p", false},
        {L"http://127.0.0.1@adventures.orvelt.example/p", false},
        {L"http://127.0.0.1#@adventures.orvelt.example/p", true},
        {L"ftp://adventures.orvelt.example/p", false},
        {L"file:///etc/passwd", false},
        {L"https:///p", false},
        {L"/ocs-adventures/search", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::MayCarryCredentials(c.url), c.safe) << glo::Utf8(c.url);
}

TEST(UrlEncodeString, NarrowKeepsLettersAndDigitsOnlyWideKeepsUrlMarks)
{
    EXPECT_EQ(net::UrlEncodeString(std::string("a b/AZaz09-\xc3\xa9")), "a%20b%2fAZaz09%2d%c3%a9");
    EXPECT_EQ(net::UrlEncodeString(std::wstring(L"a b&c/d.e?f=g+h%\u00e9")),
              L"a%20b%26c/d.e%3Ff%3Dg%2Bh%25%C3%A9");
}

TEST(UrlDecodeString, DecodesEscapesThenPlusSigns)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a+b%2Bc", "a b c"},   {"%ZZ+x%41", "%ZZ x%41"}, {"50%", "50%"},
        {"%c3%a9", "\xc3\xa9"}, {"%ff", "%ff"},
    };
    for (const auto& [in, out] : cases)
    {
        EXPECT_EQ(net::UrlDecodeString(std::string(in)), out) << in;
    }
    EXPECT_EQ(net::UrlDecodeString(std::wstring(L"%C3%A9+")), L"\u00e9 ");
}

TEST(UrlDecodeString, IntoBytesSkipsWhiteSpaceAndKeepsPlus)
{
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"%41%42", {0x41, 0x42}}, {"A B+", {'A', 'B', '+'}}, {"%4", {0x04}},
        {"%zz", {0x00}},          {"% 4 1x", {0x41, 'x'}},
    };
    for (const auto& [in, out] : cases)
    {
        std::vector<std::uint8_t> bytes{9};
        net::UrlDecodeString(in, bytes);
        EXPECT_EQ(bytes, out) << in;
    }
}

TEST(ResolveRelativePath, WalksDotsAndStopsAtTheRoot)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"../c.png", L"http://h.example/a/c.png"},
        {L"./c.png", L"http://h.example/a/b/c.png"},
        {L"c.png", L"http://h.example/a/b/c.png"},
        {L"../../../../c.png", L"http://h.example/c.png"},
    };
    for (const auto& [relative, result] : cases)
    {
        EXPECT_EQ(net::ResolveRelativePath(L"http://h.example:81/a/b/index.html", relative), result)
            << relative;
    }
    EXPECT_THROW(net::ResolveRelativePath(L"http://h.example/a/b/x.html", L"images"),
                 net::InvalidFileUrl_t);
    EXPECT_THROW(net::ResolveRelativePath(L"http://h.example/a/", L".hidden"),
                 net::InvalidFileUrl_t);
}

TEST(ResolveRelativePath, FileUrlsResolveInTheirFolder)
{
    EXPECT_EQ(net::ResolveRelativePath(L"file:///home/u/doc.kml", L"../img/a.png"),
              L"file:///home/img/a.png");
    EXPECT_EQ(net::ResolveLocalFileUrlRelativePath(L"file:///home/u/doc.kml", L"a.png"),
              L"file:///home/u/a.png");
    try
    {
        net::ResolveLocalFileUrlRelativePath(L"file:///x/doc.kml", L"noext");
        FAIL();
    }
    catch (const net::InvalidFileUrl_t& e)
    {
        EXPECT_EQ(e.Subject(), L"file:///x/doc.kml");
        EXPECT_EQ(e.Reason(), L"Not a valid file url.");
    }
}
TEST(IsInternetAvailable, AgreesWithTheInterfacesThatAreUpAndAddressed)
{
    EXPECT_EQ(net::IsInternetAvailable(), AnInterfaceBesideLoopbackIsUp());
    EXPECT_EQ(net::IsInternetConnectionAvailable(), net::IsInternetAvailable());
}

// xdg-open replaced, through PATH, by a script that notes its arguments.
class OpenBrowserTest : public ::testing::Test
{
protected:
    OpenBrowserTest() : mPath(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        const std::filesystem::path script = mFolder.Path("bin/xdg-open");
        mFolder.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" +
                                          mFolder.Path("opened").string() + "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", mFolder.Path("bin").c_str(), 1);
    }
    ~OpenBrowserTest() override { ::setenv("PATH", mPath.c_str(), 1); }

    // What the script was given once it has written its whole line, or what it had written
    // after ten seconds. The file exists before its line is in it: the shell opens it first.
    std::string Opened() const
    {
        std::string opened;
        for (int i = 0; i < 500; ++i)
        {
            if (std::filesystem::exists(mFolder.Path("opened")))
                opened = mFolder.Read("opened");
            if (!opened.empty() && opened.back() == '\n')
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return opened;
    }

    tst::ScratchFolder_t mFolder;
    std::string mPath;
};

TEST_F(OpenBrowserTest, OpensOnlyWebAddressesAsOneArgument)
{
    for (const wchar_t* ignored :
         {L"file:///etc/passwd", L"javascript:alert(1)", L"ftp://orvelt.example/x", L"not a url"})
        net::OpenBrowser(ignored);
    // Shell syntax in the address stays text: no shell sees it. The file a shell would make
    // is named through the environment, since its folder's name is no text an address holds.
    ::setenv("KELVANE_TOUCHED", mFolder.Path("x").c_str(), 1);
    const std::string url = "HTTPS://orvelt.example/a;$(touch$IFS$KELVANE_TOUCHED)&b='1'";
    net::OpenBrowser(glo::FromUtf8(url));
    EXPECT_EQ(Opened(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("x")));
    ::unsetenv("KELVANE_TOUCHED");
}
} // namespace
