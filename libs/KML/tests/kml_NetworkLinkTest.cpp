/*
 * The tests serve small KML and KMZ answers from local HTTP servers, import a top file that links
 * to them, and check the warnings and the number of ground overlays that result. The top file
 * brings one overlay of its own, so a count of 1 means that the link added nothing and each linked
 * document that is read adds one more. A server given a list hands out its answers in order, while
 * one given a function computes them and can describe an endless graph of links. The last test
 * skips the import and calls DownloadFile directly.
 */
#include "KML/kml_Utilities.h"
#include "KML/tests/kml_TestSupport.h"

#include "ODB/database/odb_Database.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "TST/tst_HttpServer.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kml
{
namespace
{
using test::gcBox;
using test::Kml;
using test::Overlay;
using tst::HttpServer_t;

std::string Link(const std::string& href)
{
    // The href goes in without XML escaping, so it must not hold characters such as & or <.
    return "<NetworkLink><Link><href>" + href + "</href></Link></NetworkLink>";
}

std::string Bytes(const std::wstring& path)
{
    // Binary mode matters for KMZ bytes: text mode on Windows would translate line ends and
    // corrupt the archive.
    std::ifstream in(win::FsPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class NetworkLink : public ::testing::Test
{
protected:
    // Imports a KML with one ground overlay of its own and the link.
    ImportFileSuccessStatus_t ImportWithLink(const std::string& href)
    {
        // The file sits in top/, so images that arrive with a linked KMZ are expected under
        // top/files/, where the tests look for them.
        const std::wstring path =
            mFolder.Write("top/top.kml", Kml(Overlay("<name>own</name>" + gcBox) + Link(href)));
        return ImportImagery(path, L"KmlOverlays", mDatabase, mFolder.W("unzip/"), {});
    }

    // Reads the first overlay entry of the database, so an import must have stored one before the
    // call.
    std::size_t GroundOverlayCount() const
    {
        return mDatabase.kovl_begin()->second.GroundOverlayIds().size();
    }

    win::test::ScratchFolder_t mFolder;
    odb::Database_t mDatabase{odb::Name_t(L"test"), 30};
};

TEST_F(NetworkLink, AddsTheGroundOverlaysOfALinkedKml)
{
    HttpServer_t server({{200, {}, Kml(Overlay("<name>linked</name>" + gcBox))}});
    const ImportFileSuccessStatus_t status = ImportWithLink(server.Url("/linked.kml"));
    EXPECT_TRUE(status.Warnings().empty());
    EXPECT_EQ(GroundOverlayCount(), 2U);
}

TEST_F(NetworkLink, AddsALinkedKmzWithItsImages)
{
    const win::test::ScratchFolder_t staging;
    const std::wstring kmz =
        test::Kmz(staging, "linked.kmz",
                  {{"doc.kml", Kml(Overlay(gcBox + "<Icon><href>files/b.png</href></Icon>"))},
                   {"files/b.png", test::Png()}});
    HttpServer_t server({{200, {}, Bytes(kmz)}});
    const ImportFileSuccessStatus_t status = ImportWithLink(server.Url("/linked.kmz"));
    EXPECT_TRUE(status.Warnings().empty());
    EXPECT_EQ(GroundOverlayCount(), 2U);
    EXPECT_EQ(mFolder.Read("top/files/b.png"), test::Png());
}

// A link named ".kmz" unpacks into a folder of its own, not into the overlays folder.
TEST_F(NetworkLink, UnpacksEachLinkedKmzIntoAFolderOfItsOwn)
{
    // The served name "/.kmz" has nothing before its extension, so a folder path built from it
    // could end up as the overlays folder itself. The extra file shows whether that folder was
    // emptied on the way.
    const std::wstring sentinel = odb::KmlFilesPath() + L"keep.kml";
    std::filesystem::create_directories(win::FsPath(odb::KmlFilesPath()));
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // import starts.
    std::ofstream(win::FsPath(sentinel)) << "k";
    const win::test::ScratchFolder_t staging;
    const std::wstring kmz = test::Kmz(staging, "linked.kmz", {{"doc.kml", Kml(Overlay(gcBox))}});
    HttpServer_t server({{200, {}, Bytes(kmz)}});
    EXPECT_TRUE(ImportWithLink(server.Url("/.kmz")).Warnings().empty());
    EXPECT_EQ(GroundOverlayCount(), 2U);
    EXPECT_TRUE(std::filesystem::exists(win::FsPath(sentinel)));
}

// Each failure is one warning naming the href; nothing else is fetched.
TEST_F(NetworkLink, WarnsOfLinksThatCannotBeRead)
{
    // One server answers 200 with a body that is not KML, the other 404, so a bad body and a bad
    // status are both covered.
    HttpServer_t notKml({{200, {}, "<html>no</html>"}});
    HttpServer_t missing({{404, {}, "gone"}});
    const std::vector<std::string> hrefs{notKml.Url("/page.kml"), missing.Url("/m.kml"),
                                         "file:///etc/passwd", "http://127.0.0.1:1/..",
                                         "relative/doc.kml"};
    for (const std::string& href : hrefs)
    {
        // Each pass imports into the same database; without clearing, the count could come from
        // the entry of an earlier pass.
        mDatabase.kovl_clear();
        const ImportFileSuccessStatus_t status = ImportWithLink(href);
        // Comparing the whole list also proves that there is just one warning. Widening the href
        // char by char works because these hrefs are plain ASCII.
        EXPECT_EQ(status.Warnings(),
                  std::vector<std::wstring>{L"Unable to load NetworkLink: " +
                                            std::wstring(href.begin(), href.end())})
            << href;
        EXPECT_EQ(GroundOverlayCount(), 1U) << href;
    }
    EXPECT_EQ(notKml.Requests().size(), 1U);
}

// A chain of links is followed gcMaxNetworkLinkDepth deep; the next link is a warning.
TEST_F(NetworkLink, StopsALongChainOfLinks)
{
    // Built from the innermost document outwards, since a server must exist before its URL can be
    // written into the document that links to it. With a depth limit of 3 the loop makes four
    // servers: chain[3], chain[2] and chain[1] are fetched, and chain[0] is the link too many,
    // which leaves 1 + 3 overlays.
    std::vector<std::unique_ptr<HttpServer_t>> chain;
    std::string next = Kml(Overlay(gcBox));
    for (unsigned i = 0; i <= gcMaxNetworkLinkDepth; ++i)
    {
        chain.push_back(
            std::make_unique<HttpServer_t>(std::vector<tst::HttpAnswer_t>{{200, {}, next}}));
        next = Kml(Overlay(gcBox) + Link(chain.back()->Url("/next.kml")));
    }
    const std::string first = chain.back()->Url("/next.kml");
    const ImportFileSuccessStatus_t status = ImportWithLink(first);
    const std::string stopped = chain[0]->Url("/next.kml");
    EXPECT_EQ(status.Warnings(),
              std::vector<std::wstring>{L"Unable to load NetworkLink: " +
                                        std::wstring(stopped.begin(), stopped.end())});
    EXPECT_EQ(GroundOverlayCount(), 1U + gcMaxNetworkLinkDepth);
    // The link past the limit must be refused before a request is sent, not after its answer
    // arrives.
    EXPECT_TRUE(chain[0]->Requests().empty());
}

// Every document links three new ones and itself: one budget and one visited set for the
// whole import stop the fan-out.
TEST_F(NetworkLink, LinksFanningOutStopAtTheImportsBudget)
{
    std::atomic<int> served{0};
    // Declared before it is filled because the handler captures it by reference to build URLs; no
    // request arrives until the import below, when the pointer is set.
    std::unique_ptr<HttpServer_t> server;
    server = std::make_unique<HttpServer_t>(
        [&](const tst::HttpRequest_t& request)
        {
            // The running number keeps the link names unique: the first request links to /1-0.kml,
            // /1-1.kml and /1-2.kml, the second to /2-0.kml and so on. Only the link to the
            // request's own target repeats.
            const int n = ++served;
            std::string links = Link(server->Url(request.mTarget));
            for (int k = 0; k < 3; ++k)
                links +=
                    Link(server->Url("/" + std::to_string(n) + "-" + std::to_string(k) + ".kml"));
            return tst::HttpAnswer_t{200, {}, Kml(Overlay(gcBox) + links)};
        });
    const ImportFileSuccessStatus_t status = ImportWithLink(server->Url("/first.kml"));
    // An exact count shows that self links cost no further request and that the budget is shared
    // by all branches rather than renewed for each document.
    EXPECT_EQ(server->Requests().size(), gcMaxNetworkLinks);
    EXPECT_EQ(GroundOverlayCount(), 1U + gcMaxNetworkLinks);
    EXPECT_FALSE(status.Warnings().empty());
}

// A linked KMZ's images join those beside a plain KML without replacing any, and its
// unpacked folder goes.
TEST_F(NetworkLink, LinkedImagesReplaceNothingAndTheirUnpackedFolderGoes)
{
    // The archive below also holds a files/c.png, with other bytes, so the import meets a name
    // that is already taken.
    mFolder.Write("top/files/c.png", "mine");
    const win::test::ScratchFolder_t staging;
    const std::wstring kmz =
        test::Kmz(staging, "linked.kmz",
                  {{"doc.kml", Kml(Overlay(gcBox + "<Icon><href>files/b.png</href></Icon>"))},
                   {"files/b.png", test::Png()},
                   {"files/c.png", test::Png()}});
    HttpServer_t server({{200, {}, Bytes(kmz)}});
    std::filesystem::create_directories(win::FsPath(odb::KmlFilesPath()));
    // A default-built directory iterator is the end, so the distance is the number of entries. The
    // folder is created first because iterating a missing one throws.
    const auto before =
        std::distance(std::filesystem::directory_iterator(win::FsPath(odb::KmlFilesPath())), {});
    EXPECT_TRUE(ImportWithLink(server.Url("/linked.kmz")).Warnings().empty());
    EXPECT_EQ(mFolder.Read("top/files/b.png"), test::Png());
    EXPECT_EQ(mFolder.Read("top/files/c.png"), "mine");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(win::FsPath(odb::KmlFilesPath())), {}),
        before);
}

TEST(DownloadFile, StoresOnlyASuccessfulAnswer)
{
    const win::test::ScratchFolder_t folder;
    HttpServer_t server({{200, {}, "body"}, {500, {}, "error"}});
    const std::wstring path = folder.Write("f", "old");
    // A file URL sends nothing to the server, so the total of two requests at the end belongs to
    // the two HTTP calls below.
    DownloadFile(std::wstring(L"file://") + path, path);
    EXPECT_EQ(folder.Read("f"), "old");
    const std::string url = server.Url("/f");
    DownloadFile(std::wstring(url.begin(), url.end()), path);
    EXPECT_EQ(folder.Read("f"), "body");
    // The same URL now gets the server's second answer, the 500, whose body must not replace what
    // the first one stored.
    DownloadFile(std::wstring(url.begin(), url.end()), path);
    EXPECT_EQ(folder.Read("f"), "body");
    EXPECT_EQ(server.Requests().size(), 2U);
}
} // namespace
} // namespace kml
