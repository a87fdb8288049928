// The builder's whole road: listing, the build on the worker thread, its one final callback,
// cancellation and the temporary file.

#include "poi_TestFixtures.h"

#include "GLO/glo_String.h"
#include "GLO/tests/glo_ReportedErrors.h"
#include "POI/poi_OpfFileBuilder.h"
#include "POI/poi_OpfFormat.h"
#include "POI/poi_Registry.h"
#include "THR/thr_RunLoop.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "TST/tst_Threads.h"
#include "WIN/tests/win_TestResources.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

// While armed, the standard library's canonical() throws, as no test folder could make it
// do, for a companion bitmap, which only the build's worker reads.
std::atomic<bool> gCanonicalThrowsForBitmaps{false};

// Defined in the program itself, this takes the place of the shared library's function of the same
// signature for the whole process. While it is not armed, it must therefore behave exactly like
// the real one.
std::filesystem::path std::filesystem::canonical(const std::filesystem::path& path,
                                                 std::error_code& error)
{
    using Canonical_t = std::filesystem::path (*)(const std::filesystem::path&, std::error_code&);
    // RTLD_NEXT asks for the next definition after this program's own, which is the library's. A
    // plain lookup could find this function again and recurse without end. The name is the mangled
    // form of this very signature and must match it exactly. Being static, the lookup is made
    // once, even when several threads call.
    static const auto real = reinterpret_cast<Canonical_t>(
        ::dlsym(RTLD_NEXT, "_ZNSt10filesystem9canonicalERKNS_7__cxx114pathERSt10error_code"));
    if (real == nullptr)
    {
        std::fputs("the standard library's canonical() cannot be found\n", stderr);
        // Without the real function no call could be answered, so the process ends with a message
        // instead of calling through a null pointer.
        std::abort();
    }
    // The flag is set on the test's thread and read on the worker's, hence the atomic. Only the
    // extension .bmp is hit, so other paths are still resolved. The overload with an error code
    // normally reports a failure through that code, so a caller may not expect this exception.
    if (gCanonicalThrowsForBitmaps && path.extension() == ".bmp")
        throw std::filesystem::filesystem_error("cannot make canonical path", path,
                                                std::make_error_code(std::errc::permission_denied));
    return real(path, error);
}

namespace
{
using namespace poi;
using namespace poi::test;

// Records what the builder tells its client. Success, failure and cancellation go into one list in
// the order they arrive, so comparing that list with a single entry also proves that no second
// final callback came.
class Client_t : public OpfFileBuilderBridge_t
{
public:
    void CreateOpfSucceeded(const std::vector<std::wstring>& texts) override
    {
        ends.push_back(L"succeeded");
        sounds = texts;
    }
    void CreateOpfFailed(const std::wstring& message) override
    {
        ends.push_back(L"failed: " + message);
    }
    void ProgressPhaseChange(const std::wstring& phase) override { phases.push_back(phase); }
    void ProgressPercentChange(int percent, const std::wstring&) override
    {
        percents.push_back(percent);
    }
    void Cancelled() override { ends.push_back(L"cancelled"); }

    std::vector<std::wstring> ends;
    std::vector<std::wstring> sounds;
    std::vector<std::wstring> phases;
    std::vector<int> percents;
};

// Serves the loop until the builder is idle (at most 30 s).
void Serve(const OpfFileBuilder_t& builder)
{
    // The loop is served in slices of at most 10 ms, so the end of the build is noticed soon. If
    // the 30 seconds pass first, this returns with the build still running, and it is left to the
    // test's own expectations to fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (builder.IsBuilding() && std::chrono::steady_clock::now() < deadline)
        thr::ProcessMessageUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    // Serves once more after the builder has gone idle, so a message still waiting in the queue is
    // delivered before the test looks at its client.
    thr::ProcessMessageWithNoWait();
}

// Temporary POI files of this process.
std::size_t TempFiles()
{
    // The process's number in the prefix keeps the files of other test processes in the same
    // folder out of the count.
    const std::string prefix = "opf" + std::to_string(::getpid());
    std::size_t count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(win::FsPath(win::SmartTempFile_t::RootPath())))
        count += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// Keeps the Directory setting as it was.
class BuilderTest : public testing::Test
{
protected:
    BuilderTest() : mDirectory(Registry().mDirectory.Get()) {}
    ~BuilderTest() override
    {
        // InitializeOpfFile() stores the folder it is given in this setting, so without the
        // restore a scratch folder that no longer exists would stay in it.
        Registry().mDirectory.Set(mDirectory);
        Registry().mDirectory.Flush();
    }

    // First made, last gone: the builder's worker thread has ended before the next test (and
    // before the process exits, which would otherwise find its thread-local state).
    tst::ThreadsEnd_t mThreadsEnd;
    tst::ScratchFolder_t mFolder;
    // The builders hold a reference to this client. Those made in a test's body are gone before
    // it, and a fixture derived from this one destroys its own members first.
    Client_t mClient;

private:
    std::wstring mDirectory;
};

TEST_F(BuilderTest, BuildsOneCategoryPerSourceWithAlertsSymbolsAndSounds)
{
    const std::string bmp = Bmp2x2();
    const std::string wav = Wav(1, 2, 8);
    // A header line, a row of three fields and one of four: a row may be shorter than the header,
    // and the header must not become a point.
    mFolder.Write("Cameras_50kmh.csv", "lon,lat,name,note\n13.4,52.5,A\n13.5,52.6,B,note\n");
    // Symbols and sounds are found by the full name of the source without its extension, here with
    // the "_50kmh" that is not part of the category's name.
    mFolder.Write("Cameras_50kmh.bmp", bmp);
    mFolder.Write("Cameras_50kmh.wav", wav);
    mFolder.Write("Quiet.csv", "1,2,Q\n");
    mFolder.Write("Quiet.wav", Wav(1, 1, 16));
    mFolder.Write("sub/Schools_300m.csv", "3,4,S\n");
    const std::wstring root = win::WidePath(mFolder.Path());

    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(root);
    ASSERT_EQ(builder.Files().size(), 3u);
    EXPECT_EQ(Registry().mDirectory.Get(), root);
    // Files() is walked with iterators, not indexed. The sub-folder's file comes after the files
    // of the folder itself.
    auto schools = std::next(builder.Files().begin(), 2);
    EXPECT_EQ(schools->mPath, root + L"/sub/Schools_300m.csv");
    // Changes the entry in the builder's own list, which the build then uses. It drops the alert
    // that "_300m" gave, not the source: the category and its point are still expected below.
    schools->mIgnore = true;

    builder.CreateOpfFile();
    Serve(builder);
    ASSERT_EQ(mClient.ends, std::vector<std::wstring>{L"succeeded"});
    // Only the first sound is told as one that may not play; the one made for Quiet.csv with other
    // arguments is not. The list passed to the client is the one the file object keeps.
    EXPECT_EQ(mClient.sounds, std::vector<std::wstring>{root + L"/Cameras_50kmh.wav"});
    EXPECT_EQ(builder.OpfFile().SoundsThatMayNotPlay(), mClient.sounds);
    // Two points of Cameras, one of Quiet and one of Schools.
    EXPECT_EQ(builder.OpfFile().NumPointsTransferred(), 4u);
    EXPECT_EQ(mClient.phases,
              (std::vector<std::wstring>{L"Reading source files...", L"Writing POI file..."}));
    EXPECT_EQ(mClient.percents.back(), 100);

    // The result is read from the builder's temporary file while the builder is still alive.
    const OpfContents_t read = ReadOpfFile(builder.OpfFile().TempFileName(), false);
    EXPECT_EQ(read.mHeader.mPointCount, 4u);
    ASSERT_EQ(read.mCategories.size(), 3u);
    EXPECT_EQ(read.mCategories[0].mName, L"Cameras");
    EXPECT_EQ(read.mCategories[0].mAlert, (Alert_t{true, eAlertBySpeed, 50 / 3.6, 0.0}));
    EXPECT_EQ(read.mCategories[0].mPoints->Count(), 2u);
    EXPECT_EQ(read.mCategories[0].mSymbol.Value(), Bytes_t(bmp.begin(), bmp.end()));
    EXPECT_EQ(read.mCategories[0].mSound.Value(), Bytes_t(wav.begin(), wav.end()));
    EXPECT_EQ(read.mCategories[1].mName, L"Quiet");
    EXPECT_FALSE(read.mCategories[1].mSymbol.IsKnown());
    EXPECT_EQ(read.mCategories[2].mName, L"Schools");
    // Equal to a default alert, although the name asks for one at 300 m: this is the effect of
    // mIgnore set above.
    EXPECT_EQ(read.mCategories[2].mAlert, Alert_t());
    EXPECT_EQ(read.mCategories[2].mPoints->Count(), 1u);

    // A second build replaces the first file.
    builder.CreateOpfFile();
    Serve(builder);
    EXPECT_EQ(mClient.ends.size(), 2u);
    // Two builds and one file: the temporary file of the first build is gone once the second has
    // succeeded.
    EXPECT_EQ(TempFiles(), 1u);
}

TEST_F(BuilderTest, GpxSourcesBuildBesideCsvSources)
{
    mFolder.Write("Cafes.csv", "13.4,52.5,Cafe\n13.5,52.6,Cafe\n");
    mFolder.Write("Towers.gpx", TwoWaypoints());
    mFolder.Write("sub/Huts.csv", "3,4,Hut\n");
    const std::wstring root = win::WidePath(mFolder.Path());

    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(root);
    ASSERT_EQ(builder.Files().size(), 3u);
    // The two files of the folder come first, in the order of their names, and the sub-folder
    // last, whatever their types.
    EXPECT_EQ(std::next(builder.Files().begin())->mPath, root + L"/Towers.gpx");
    builder.CreateOpfFile();
    Serve(builder);
    ASSERT_EQ(mClient.ends, std::vector<std::wstring>{L"succeeded"});
    EXPECT_EQ(builder.OpfFile().NumPointsTransferred(), 5u);

    const OpfContents_t read = ReadOpfFile(builder.OpfFile().TempFileName(), false);
    ASSERT_EQ(read.mCategories.size(), 3u);
    EXPECT_EQ(read.mCategories[1].mName, L"Towers");
    std::vector<std::wstring> names;
    read.mCategories[1].mPoints->ForEach([&](const Point_t& point)
                                         { names.push_back(point.mName); });
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Gate", L"Tower"}));
    names.clear();
    read.mCategories[0].mPoints->ForEach([&](const Point_t& point)
                                         { names.push_back(point.mName); });
    // Two points of one category may not share a name: the second "Cafe" gets a number. The
    // waypoints above have different names and keep them.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Cafe", L"Cafe1"}));
}

// A bad line sinks neither its file nor the build: it is skipped and listed with its file and
// line beside the points loaded; a file none of whose lines can be read is left out with its
// first bad line. The lists cross the worker's thread with the build's result.
TEST_F(BuilderTest, ABadLineIsSkippedAndListedWithItsFileAndLine)
{
    mFolder.Write("a.csv", "1,2,A\n");
    const std::wstring bad = mFolder.Write("b.csv", "1,2,B\n3,91,C\n,,,\n5,6,\"D\"x\n7,8,E\n");
    const std::wstring none = mFolder.Write("c.csv", "lon,lat\n1,\n2,x\n");
    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(win::WidePath(mFolder.Path()));
    builder.CreateOpfFile();
    Serve(builder);
    ASSERT_EQ(mClient.ends, std::vector<std::wstring>{L"succeeded"});
    EXPECT_EQ(builder.OpfFile().NumPointsTransferred(), 3u);
    EXPECT_EQ(builder.OpfFile().LinesSkipped(),
              (std::vector<std::wstring>{bad + L":2: the latitude 91 is outside -90 to 90",
                                         bad + L":4: text after a closing quote"}));
    EXPECT_EQ(builder.OpfFile().NumLinesSkipped(), 2u);
    // Both data lines of c.csv are bad, but only the first is told, and here instead of among the
    // skipped lines. That is why the count above stays at the two lines of b.csv.
    EXPECT_EQ(builder.OpfFile().SourcesLeftOut(),
              std::vector<std::wstring>{none + L":2: the latitude is empty"});
    const OpfContents_t read = ReadOpfFile(builder.OpfFile().TempFileName(), false);
    ASSERT_EQ(read.mCategories.size(), 2u);
    EXPECT_EQ(read.mCategories[1].mPoints->Count(), 2u);
}

// A folder as people keep one: good sources beside GPX files other programs wrote, one that
// is not well-formed, empty sources, a link to nothing and a pipe named like a source.
TEST_F(BuilderTest, OneBadFileDoesNotSinkTheFolder)
{
    const std::string gpx = "<gpx xmlns=\"" + U8(gpxex::gcGpx11Namespace) + "\" version=\"1.1\">\n";
    // Semicolons between the fields and commas as decimal marks, with the latitude first: the
    // header decides which column is the longitude, so the first point must have longitude 13.4.
    mFolder.Write("good.csv", "lat;lon;name\n52,5;13,4;A\n52,6;13,5;B\n");
    mFolder.Write("Loose.gpx", gpx + "<wpt lat=\"1\" lon=\"2\"><sym>Flag</sym><time>2020-01-01"
                                     "T00:00:00Z</time><name>L</name></wpt></gpx>");
    mFolder.Write("Stray.gpx", gpx + "<wpt lat=\"3\" lon=\"4\"><name>S</name><extensions>text"
                                     "</extensions></wpt></gpx>");
    mFolder.Write("Broken.gpx", gpx + "<wpt lat=\"1\" lon=\"2\">\n<name>X</wpt></gpx>");
    mFolder.Write("Tracks.gpx", gpx + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>"
                                      "</gpx>");
    mFolder.Write("Route.gpx", gpx + "<rte><name>R</name><rtept lat=\"1\" lon=\"2\"/><rtept "
                                     "lat=\"3\" lon=\"4\"/></rte></gpx>");
    mFolder.Write("Empty.csv", "");
    mFolder.Write("Empty.gpx", "");
    mFolder.Write("HeaderOnly.csv", "lon,lat,name\r\n");
    std::filesystem::create_symlink(mFolder.Path("missing.csv"), mFolder.Path("Gone.csv"));
    ASSERT_EQ(::mkfifo(mFolder.Path("Pipe.csv").c_str(), 0600), 0);
    const std::wstring root = win::WidePath(mFolder.Path());

    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(root);
    // All eleven are listed, the empty files, the dangling link and the pipe included. Whether a
    // source can be used is found out by the build, not by the listing.
    ASSERT_EQ(builder.Files().size(), 11u);
    builder.CreateOpfFile();
    Serve(builder);
    ASSERT_EQ(mClient.ends, std::vector<std::wstring>{L"succeeded"});
    // Eight sources are left out, and the other three give 2 + 1 + 1 points.
    EXPECT_EQ(builder.OpfFile().NumPointsTransferred(), 4u);
    const std::vector<std::wstring>& leftOut = builder.OpfFile().SourcesLeftOut();
    ASSERT_EQ(leftOut.size(), 8u);
    // Compared up to the opening parenthesis only, because what follows is the parser's own
    // wording.
    EXPECT_EQ(leftOut[0].rfind(root + L"/Broken.gpx:3: the XML is not well-formed (", 0), 0u)
        << leftOut[0];
    EXPECT_EQ(leftOut[1], root + L"/Empty.csv is empty");
    EXPECT_EQ(leftOut[2], root + L"/Empty.gpx is empty");
    EXPECT_EQ(leftOut[3], root + L"/Gone.csv: the file does not exist (or is a link to nothing)");
    EXPECT_EQ(leftOut[4], root + L"/HeaderOnly.csv: no points");
    EXPECT_EQ(leftOut[5], root + L"/Pipe.csv: not a file");
    EXPECT_EQ(leftOut[6], root + L"/Route.gpx: holds a route (2 points) but no waypoints");
    EXPECT_EQ(leftOut[7], root + L"/Tracks.gpx: holds a track but no waypoints");

    const OpfContents_t read = ReadOpfFile(builder.OpfFile().TempFileName(), false);
    ASSERT_EQ(read.mCategories.size(), 3u);
    // Capitals sort before small letters, so "good" comes after "Stray".
    EXPECT_EQ(read.mCategories[0].mName, L"Loose");
    EXPECT_EQ(read.mCategories[1].mName, L"Stray");
    EXPECT_EQ(read.mCategories[2].mName, L"good");
    std::vector<double> lons;
    read.mCategories[2].mPoints->ForEach([&](const Point_t& point)
                                         { lons.push_back(point.mPosition.LonDegrees()); });
    ASSERT_EQ(lons.size(), 2u);
    EXPECT_NEAR(lons[0], 13.4, 1e-7);
}

// Sources read whole that hold no point are told so; once one of them cannot be used at all,
// the lead says that instead.
TEST_F(BuilderTest, NoSourceWithAPointFailsSayingWhy)
{
    // The file holds a UTF-8 byte order mark and nothing else. It has bytes, so it is told as
    // holding no points and not as being empty.
    mFolder.Write("Empty.csv", "\xEF\xBB\xBF");
    mFolder.Write("Tracks.gpx", "<gpx><trk/></gpx>");
    const std::wstring root = win::WidePath(mFolder.Path());
    const std::wstring held =
        root + L"/Empty.csv: no points\n" + root + L"/Tracks.gpx: holds a track but no waypoints";
    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(root);
    builder.CreateOpfFile();
    Serve(builder);
    EXPECT_EQ(mClient.ends, std::vector<std::wstring>{
                                L"failed: None of the source files holds a point:\n" + held});
    EXPECT_EQ(TempFiles(), 0u);

    // A file with another root element cannot be used at all, unlike the two that are valid but
    // hold no point. The folder is listed again below, as the file was added after the first
    // listing.
    mFolder.Write("Wrong.gpx", "<kml/>");
    builder.InitializeOpfFile(root);
    builder.CreateOpfFile();
    Serve(builder);
    ASSERT_EQ(mClient.ends.size(), 2u);
    EXPECT_EQ(mClient.ends[1], L"failed: None of the source files can be used:\n" + held + L"\n" +
                                   root +
                                   L"/Wrong.gpx:1: not a GPX file (its root element is <kml>)");
    EXPECT_EQ(TempFiles(), 0u);

    // Past the tenth the others are counted.
    for (int i = 0; i < 10; ++i)
        mFolder.Write("Route" + std::to_string(i) + ".gpx", "<gpx><rte/></gpx>");
    builder.InitializeOpfFile(root);
    builder.CreateOpfFile();
    Serve(builder);
    ASSERT_EQ(mClient.ends.size(), 3u);
    // From the last line break on, which is the last line of the message.
    EXPECT_EQ(mClient.ends[2].substr(mClient.ends[2].rfind(L'\n')), L"\nand 3 more");
}

// A pipe never blocks the build: the category goes without the sound, which is named.
TEST_F(BuilderTest, APipeNamedLikeACompanionIsLeftOutAndNamed)
{
    mFolder.Write("Cafes.csv", "1,2,A\n");
    ASSERT_EQ(::mkfifo(mFolder.Path("Cafes.wav").c_str(), 0600), 0);
    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(win::WidePath(mFolder.Path()));
    builder.CreateOpfFile();
    Serve(builder);
    // A sound that cannot be used is no failure of the build, so the client hears of success; the
    // reason is kept in CompanionsLeftOut().
    EXPECT_EQ(mClient.ends, std::vector<std::wstring>{L"succeeded"});
    EXPECT_EQ(builder.OpfFile().CompanionsLeftOut(),
              std::vector<std::wstring>{win::WidePath(mFolder.Path()) + L"/Cafes.wav: not a file"});
    const OpfContents_t read = ReadOpfFile(builder.OpfFile().TempFileName(), false);
    ASSERT_EQ(read.mCategories.size(), 1u);
    EXPECT_FALSE(read.mCategories[0].mSound.IsKnown());
}

TEST_F(BuilderTest, AnExceptionOfAnotherFamilyInTheWorkerFailsTheBuildWithItsReason)
{
    mFolder.Write("Cafes.csv", "1,2,A\n");
    // The bitmap is what leads the worker into the throwing canonical(); without a symbol beside
    // the source the build would succeed.
    mFolder.Write("Cafes.bmp", Bmp2x2());
    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(win::WidePath(mFolder.Path()));
    const glo::test::ReportedErrors_t reports;
    // Armed after the sources were listed, so that the exception can arise only in the build, and
    // disarmed when the build has ended, so that the second build meets the real function.
    gCanonicalThrowsForBitmaps = true;
    builder.CreateOpfFile();
    Serve(builder);
    gCanonicalThrowsForBitmaps = false;
    EXPECT_FALSE(builder.IsBuilding());
    // This is the text the standard library makes of the exception: its message, the words for the
    // error code and the path in brackets. It must reach the client whole behind the builder's own
    // lead.
    const std::wstring what = L"filesystem error: cannot make canonical path: Permission denied [" +
                              mFolder.W() + L"Cafes.bmp]";
    EXPECT_EQ(mClient.ends,
              std::vector<std::wstring>{L"failed: The POI file could not be made: " + what});
    // The log has the reason too.
    const std::vector<std::string> lines = reports.Get();
    // The line of the log also holds a place in the source file that changes with each edit, so
    // only its start, the file's name and its end are compared.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line)
                            {
                                return line.starts_with("Exception caught at ") &&
                                       line.find("poi_OpfFileBuilder.cpp, ") != line.npos &&
                                       line.ends_with(": " + glo::Utf8(what));
                            }))
        << testing::PrintToString(lines);
    EXPECT_EQ(TempFiles(), 0u);
    // The worker serves the next build.
    builder.CreateOpfFile();
    Serve(builder);
    EXPECT_EQ(mClient.ends.back(), L"succeeded");
}

// The Source page saw the source; it went before the build listed it again.
TEST_F(BuilderTest, ASourceGoneBeforeTheBuildIsToldAsGone)
{
    for (const std::string name : {"folder", "file.csv"})
    {
        SCOPED_TRACE(name);
        mClient.ends.clear();
        // For the folder, the comma expression writes a file inside it, to make it exist, and
        // yields the path of the folder itself. For the file, Write() already answers with the
        // path wanted.
        const std::wstring source = name == "folder" ? mFolder.Write("folder/a.csv", "1,2,A\n"),
                           mFolder.W(name)           : mFolder.Write(name, "1,2,A\n");
        // From here on the path names nothing. That must be told apart from a folder that is there
        // but holds no sources.
        std::filesystem::remove_all(mFolder.Path(name));
        OpfFileBuilder_t builder(mClient);
        builder.InitializeOpfFile(source);
        builder.CreateOpfFile();
        Serve(builder);
        EXPECT_EQ(mClient.ends, std::vector<std::wstring>{
                                    L"failed: The source " + source +
                                    L" is gone: it was moved, renamed or removed after it was "
                                    L"chosen."});
        EXPECT_EQ(TempFiles(), 0u);
    }
}

TEST_F(BuilderTest, ASourceWhoseEveryEntryIsLeftOutFailsNamingThem)
{
    // The byte E9 followed by "s" is not valid UTF-8. The file is made through a stream with the
    // narrow path, as its name has no wide form.
    std::ofstream(mFolder.Path("Caf\xE9s.csv")) << "1,2,A\n";
    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(mFolder.W());
    builder.CreateOpfFile();
    Serve(builder);
    // The message spells the bad byte out as the four characters \xE9, so the user can recognise
    // the file whose name cannot be shown.
    EXPECT_EQ(mClient.ends,
              std::vector<std::wstring>{
                  L"failed: None of the sources can be loaded:\n" + mFolder.W() +
                  L"Caf\\xE9s.csv: the name is not UTF-8 text, as names made on another "
                  L"system can be; rename the file to load it"});
}

// The builder's own texts come from the POI string table, each value put in its place as it
// stands, a placeholder in a name among them.
TEST_F(BuilderTest, TheBuildersTextsComeFromTheStringTable)
{
    const win::test::TestResources_t german("de_DE.UTF-8");
    // The English text with its placeholder is the key. The table has no line for the reason a
    // name cannot be read, so that part of the message is expected in English.
    german.Write("strings/de/POI.txt",
                 "The source %1$@ is gone: it was moved, renamed or removed after it was "
                 "chosen.\tDie Quelle %1$@ ist fort.\n"
                 "None of the sources can be loaded:\tKeine der Quellen kann geladen werden:\n"
                 "No CSV or GPX files were found.\tKeine CSV- oder GPX-Dateien gefunden.\n");
    std::filesystem::create_directories(mFolder.Path("Left"));
    std::filesystem::create_directories(mFolder.Path("Empty"));
    std::ofstream(mFolder.Path("Left/Caf\xE9s.csv")) << "1,2,A\n";
    const std::wstring why = L"\\xE9s.csv: the name is not UTF-8 text, as names made on another "
                             L"system can be; rename the file to load it";
    // Three ways to have nothing to build, each with its own message: a source that does not
    // exist, a folder whose only source has an unreadable name, and an empty folder. The first has
    // the placeholder %1$@ in its own name; it must come out unchanged, not be filled in a second
    // time.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {mFolder.W("Gone %1$@.csv"), L"Die Quelle " + mFolder.W("Gone %1$@.csv") + L" ist fort."},
        {mFolder.W("Left"),
         L"Keine der Quellen kann geladen werden:\n" + mFolder.W("Left/Caf") + why},
        {mFolder.W("Empty"), L"Keine CSV- oder GPX-Dateien gefunden."},
    };
    for (const auto& [source, told] : cases)
    {
        mClient.ends.clear();
        OpfFileBuilder_t builder(mClient);
        builder.InitializeOpfFile(source);
        builder.CreateOpfFile();
        Serve(builder);
        EXPECT_EQ(mClient.ends, std::vector<std::wstring>{L"failed: " + told});
    }
}

// The ways the temporary folder goes bad after the start checked it: as root, the folder is
// another user's once the build runs as the ordinary user; for everyone, a file takes its
// place.
enum class BadTemp_t
{
    eOtherOwner,
    eFileAtItsName
};

class BadTemporaryFolder : public BuilderTest, public ::testing::WithParamInterface<BadTemp_t>
{
};

TEST_P(BadTemporaryFolder, FailsTheBuildSayingWhy)
{
    mFolder.Write("Cafes.csv", "1,2,A\n");
    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(mFolder.W());
    const std::wstring temp = win::AppTempPath();
    // CreateOpfFile() has to report this failure before it returns: the loop is not served here,
    // yet the message must be there and the builder idle. The checks are EXPECTs, so the code
    // after a call still runs when one fails.
    const auto build = [&](const std::wstring& why)
    {
        builder.CreateOpfFile();
        EXPECT_EQ(mClient.ends, std::vector<std::wstring>{L"failed: The POI file cannot be made: "
                                                          L"its temporary folder " +
                                                          temp + L" cannot be used. " + why});
        EXPECT_FALSE(builder.IsBuilding());
    };
    if (GetParam() == BadTemp_t::eOtherOwner)
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the tests run as an ordinary user: their temporary folder is theirs";
        // Told as another user's only to whom the way to it is open.
        const std::filesystem::path folder = win::FsPath(temp.substr(0, temp.size() - 1));
        if (const std::string why = tst::WhyTheOrdinaryUserCannotReach(folder.parent_path());
            !why.empty())
            GTEST_SKIP() << why;
        // The folder belongs to root, who runs the tests, so it is another user's for the build
        // run as the ordinary user.
        tst::AsOrdinaryUser([&] { build(temp + L" belongs to another user."); });
        return;
    }
    // The process's folder set aside for the test and put back after it.
    const std::wstring named = temp.substr(0, temp.size() - 1);
    const std::filesystem::path folder = win::FsPath(named);
    // += adds the suffix to the name itself without a separator, so the folder moves to a sibling
    // on the same file system, where a rename keeps its content as it is.
    std::filesystem::path aside = folder;
    aside += ".aside";
    std::filesystem::rename(folder, aside);
    std::ofstream(folder) << "not a folder";
    build(named + L" is a file, not a folder.");
    // The file must go first, as a folder cannot be renamed onto it. The process's later tests
    // need the folder back at its old name.
    std::filesystem::remove(folder);
    std::filesystem::rename(aside, folder);
}

INSTANTIATE_TEST_SUITE_P(Causes, BadTemporaryFolder,
                         ::testing::Values(BadTemp_t::eOtherOwner, BadTemp_t::eFileAtItsName),
                         [](const auto& info) {
                             // Gives the test a readable name for each cause; names of
                             // parameterised tests may hold only letters, digits and underscores.
                             return info.param == BadTemp_t::eOtherOwner ? "OtherOwner"
                                                                         : "FileAtItsName";
                         });

TEST_F(BuilderTest, NothingToBuildFails)
{
    OpfFileBuilder_t builder(mClient);
    const std::wstring before = Registry().mDirectory.Get();
    builder.InitializeOpfFile(win::WidePath(mFolder.Path()));
    EXPECT_TRUE(builder.Files().empty());
    // A folder without any source is not remembered in the setting, while one with sources is.
    EXPECT_EQ(Registry().mDirectory.Get(), before);
    builder.CreateOpfFile();
    Serve(builder);
    EXPECT_EQ(mClient.ends, std::vector<std::wstring>{L"failed: No CSV or GPX files were found."});
}

// A small source: a build that runs to its end is all this needs, and the 100,000 points of
// the cancel tests take longer than Serve waits under the sanitizers.
TEST_F(BuilderTest, ACancelWhileIdleDoesNothing)
{
    mFolder.Write("Cafes.csv", "13.4,52.5,A\n13.5,52.6,B\n");
    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(win::WidePath(mFolder.Path()));
    // No build is running, so the request must have no effect and no callback, neither at once nor
    // after the loop has been served.
    builder.CancelRequest();
    thr::ProcessMessageWithNoWait();
    EXPECT_TRUE(mClient.ends.empty());
    // Nor does it stop the next build.
    builder.CreateOpfFile();
    Serve(builder);
    // A cancel after the end must not add a second final callback to the success.
    builder.CancelRequest();
    EXPECT_EQ(mClient.ends, std::vector<std::wstring>{L"succeeded"});
}

// What one build of the source made of each category: its alert, symbol and points.
struct Built_t
{
    Alert_t mAlert;
    glo::Optional_t<Bytes_t> mSymbol;
    // Name, comment, longitude and latitude of each point, in the order of the file. Tuples can be
    // compared as a whole, so two builds are equal when their lists are.
    std::vector<std::tuple<std::wstring, std::wstring, double, double>> mPoints;
};

std::map<std::wstring, Built_t> BuildOf(Client_t& client, const std::wstring& source)
{
    OpfFileBuilder_t builder(client);
    builder.InitializeOpfFile(source);
    builder.CreateOpfFile();
    Serve(builder);
    std::map<std::wstring, Built_t> built;
    // No file was made, so there is nothing to read. The caller gets an empty map and sees the
    // failure as a wrong number of categories.
    if (builder.OpfFile().TempFileName().empty())
        return built;
    const OpfContents_t read = ReadOpfFile(builder.OpfFile().TempFileName(), false);
    for (const Category_t& category : read.mCategories)
    {
        // Keyed by the category's name, so two categories of the same name would share one entry
        // and their points would be joined; the callers use different names within a source.
        Built_t& one = built[category.mName];
        one.mAlert = category.mAlert;
        one.mSymbol = category.mSymbol;
        // The file is read and copied into plain values here, while the builder that owns the
        // temporary file still exists.
        category.mPoints->ForEach(
            [&](const Point_t& point)
            {
                one.mPoints.emplace_back(point.mName, point.mComment, point.mPosition.LonDegrees(),
                                         point.mPosition.LatDegrees());
            });
    }
    return built;
}

// Folders and files named as people name them build what their ASCII twins build, each
// category under its file's own name.
TEST_F(BuilderTest, SourcesNamedOutsideAsciiBuildAsTheirAsciiTwins)
{
    struct File_t
    {
        std::string name; // below the scratch folder, as people name it
        std::wstring category;
        std::string twin; // the same in ASCII
        std::wstring twinCategory;
    };
    // The source given to the builder, which may be a folder or a single file, its ASCII twin, and
    // the files to write for both.
    struct Case_t
    {
        const char* what;
        std::string source;
        std::string twinSource;
        std::vector<File_t> files;
    };
    const std::string trip = "Reise 2026 \u2013 \u00fcbersicht";
    const Case_t cases[] = {
        {"an accented folder",
         trip,
         "Trip",
         {{trip + "/Caf\u00e9s_0.25mi.csv", L"Caf\u00e9s", "Trip/Cafes_0.25mi.csv", L"Cafes"},
          {trip + "/\u010cevapi ob poti.gpx", L"\u010cevapi ob poti", "Trip/Cevapi.gpx",
           L"Cevapi"}}},
        {"an accented file in an ASCII folder",
         "Trip",
         "Trip",
         {{"Trip/Caf\u00e9s_0.25mi.csv", L"Caf\u00e9s", "Trip/Cafes_0.25mi.csv", L"Cafes"}}},
        {"an accented sub-folder",
         "Trip",
         "Trip",
         {{"Trip/Fotos_\u00fc/Huts.csv", L"Huts", "Trip/Fotos/Huts.csv", L"Huts"}}},
        {"an accented file as the source",
         "Trip/Caf\u00e9s_0.25mi.csv",
         "Trip/Cafes_0.25mi.csv",
         {{"Trip/Caf\u00e9s_0.25mi.csv", L"Caf\u00e9s", "Trip/Cafes_0.25mi.csv", L"Cafes"}}},
        {"names in other scripts",
         "\u6771\u4eac",
         "Tokyo",
         {{"\u6771\u4eac/\u30ab\u30d5\u30a7_300m.csv", L"\u30ab\u30d5\u30a7", "Tokyo/Cafe_300m.csv",
           L"Cafe"},
          {"\u6771\u4eac/\u0645\u0642\u0647\u0649.gpx", L"\u0645\u0642\u0647\u0649",
           "Tokyo/Maqha.gpx", L"Maqha"}}},
        {"a name with an emoji",
         "Trip",
         "Trip",
         {{"Trip/Pizza \U0001F355.csv", L"Pizza \U0001F355", "Trip/Pizza.csv", L"Pizza"}}},
    };
    const std::string csv = "13.4,52.5,Caf\u00e9 \u00dcmit,Stra\u00dfe 1\n13.5,52.6,B\n";
    for (const Case_t& c : cases)
    {
        // Each of the two sets gets a folder of its own, because some cases use the same folder
        // name in both and their files would otherwise be built together.
        const tst::ScratchFolder_t named;
        const tst::ScratchFolder_t twin;
        for (const File_t& file : c.files)
        {
            const std::string& text = file.name.ends_with(".gpx") ? TwoWaypoints() : csv;
            named.Write(file.name, text);
            twin.Write(file.twin, text);
            // A symbol beside each, found by the source's name.
            named.Write(file.name.substr(0, file.name.size() - 4) + ".bmp", Bmp2x2());
            // The last four characters are the extension, ".csv" or ".gpx". Cutting a fixed number
            // leaves other dots alone: "Cafes_0.25mi.csv" becomes "Cafes_0.25mi.bmp".
            twin.Write(file.twin.substr(0, file.twin.size() - 4) + ".bmp", Bmp2x2());
        }
        const std::map<std::wstring, Built_t> built = BuildOf(mClient, named.W(c.source));
        const std::map<std::wstring, Built_t> expected = BuildOf(mClient, twin.W(c.twinSource));
        ASSERT_EQ(built.size(), c.files.size()) << c.what;
        ASSERT_EQ(expected.size(), c.files.size()) << c.what;
        for (const File_t& file : c.files)
        {
            // Stops here with the case's name when the category is missing, as at() would throw
            // below.
            ASSERT_EQ(built.count(file.category), 1u) << c.what << ": " << named.Path(file.name);
            const Built_t& one = built.at(file.category);
            const Built_t& other = expected.at(file.twinCategory);
            // The alert comes from the file's name, so the equality shows that "_0.25mi" or
            // "_300m" is understood after letters outside ASCII just as after plain ones. Symbols
            // and points come from the same content in both sets.
            EXPECT_EQ(one.mAlert, other.mAlert) << c.what;
            EXPECT_EQ(one.mSymbol.Value(), other.mSymbol.Value()) << c.what;
            EXPECT_EQ(one.mPoints, other.mPoints) << c.what;
            EXPECT_EQ(one.mPoints.size(), 2u) << c.what;
        }
    }
    // Each case builds twice with the same client, so there must be two successes for each and no
    // other end.
    EXPECT_EQ(mClient.ends, std::vector<std::wstring>(2 * std::size(cases), L"succeeded"));
}

// Bytes from another system (Latin-1 here) name no wide path: such a source is left out and
// named, the rest builds.
TEST_F(BuilderTest, ASourceNamedInBytesThatAreNotUtf8IsLeftOutAndNamed)
{
    // Written by bytes: the scratch folder's own Write() answers with the wide path.
    const auto write = [this](const std::string& name, const std::string& bytes)
    {
        // The folder in the name may itself hold bytes that are not UTF-8, so it is made from the
        // narrow path as well.
        std::filesystem::create_directories(mFolder.Path(name).parent_path());
        std::ofstream(mFolder.Path(name)) << bytes;
    };
    write("ok.csv", "1,2,A\n");
    write("Caf\xE9s.csv", "3,4,B\n");
    write("Fotos_\xFC/x.gpx", TwoWaypoints());
    write("Fotos_\xFC/Caf\xE9.csv", "5,6,C\n");
    // Its name is unreadable too, but it is neither a CSV nor a GPX file and so must not appear
    // among the sources left out.
    write("Notiz_\xFC.txt", "");
    OpfFileBuilder_t builder(mClient);
    builder.InitializeOpfFile(mFolder.W());
    // Only the readable name becomes an entry. The other sources were set aside by the listing and
    // must still be told with the result of the build.
    ASSERT_EQ(builder.Files().size(), 1u);
    builder.CreateOpfFile();
    Serve(builder);
    ASSERT_EQ(mClient.ends, std::vector<std::wstring>{L"succeeded"});
    EXPECT_EQ(builder.OpfFile().NumPointsTransferred(), 1u);
    const std::wstring why = L"is not UTF-8 text, as names made on another system can be; ";
    // The advice depends on where the bad bytes are: in the file's name, in the folder's name, or
    // in both, in which case both have to be renamed.
    EXPECT_EQ(builder.OpfFile().SourcesLeftOut(),
              (std::vector<std::wstring>{
                  mFolder.W() + L"Caf\\xE9s.csv: the name " + why + L"rename the file to load it",
                  mFolder.W() + L"Fotos_\\xFC/Caf\\xE9.csv: the folder's name " + why +
                      L"rename the folder and the file to load it",
                  mFolder.W() + L"Fotos_\\xFC/x.gpx: the folder's name " + why +
                      L"rename the folder to load it"}));
}

class CancelTest : public BuilderTest
{
protected:
    // The source has 100,000 points so that the build is still at work when the cancel requests
    // arrive. It is written before the builder lists the folder.
    CancelTest()
    {
        std::string lines;
        for (int i = 0; i < 100000; ++i)
            lines += "13.4,52.5,Point " + std::to_string(i) + "\n";
        mFolder.Write("big.csv", lines);
        mBuilder.InitializeOpfFile(win::WidePath(mFolder.Path()));
    }

    // A member of the derived fixture, so it is made after the client it refers to and destroyed
    // before it.
    OpfFileBuilder_t mBuilder{mClient};
};

TEST_F(CancelTest, OnceStopsTheBuildWhichEndsCancelled)
{
    mBuilder.CreateOpfFile();
    // Asked right after the start, with no message served in between. The one request ends the
    // build, and the client hears of it while the loop is served.
    mBuilder.CancelRequest();
    Serve(mBuilder);
    EXPECT_EQ(mClient.ends, std::vector<std::wstring>{L"cancelled"});
    // A cancelled build leaves no result behind: the file object has no name to give and the
    // temporary folder holds no file of this process.
    EXPECT_TRUE(mBuilder.OpfFile().TempFileName().empty());
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(CancelTest, TwiceReportsAtOnceAndTheBuildsEndStaysSilent)
{
    mBuilder.CreateOpfFile();
    mBuilder.CancelRequest();
    mBuilder.CancelRequest();
    // The second request tells the client at once, before any message is served, while the worker
    // is still busy, as the next line shows.
    EXPECT_EQ(mClient.ends, std::vector<std::wstring>{L"cancelled"});
    EXPECT_TRUE(mBuilder.IsBuilding());
    // A third request while the worker winds down must add nothing. Nor may the end of the build
    // itself, which is served next: the client has already had its one final callback.
    mBuilder.CancelRequest();
    Serve(mBuilder);
    EXPECT_EQ(mClient.ends, std::vector<std::wstring>{L"cancelled"});
    EXPECT_EQ(TempFiles(), 0u);
}
} // namespace
