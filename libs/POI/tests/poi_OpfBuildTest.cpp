// The written POI file is read back before it replaces the destination.

#include "POI/poi_OpfBuild.h"

#include "poi_TestFixtures.h"

#include "BIN/bin_stringstream.h"
#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestResources.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace poi;

// The whole file as bytes. Binary mode and stream buffer iterators keep blanks and line ends as
// they are, so the result can be compared with what was written.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A category of two points, written; the summary says what was written.
OpfSummary_t WriteTwoPoints(bin::ostream& out)
{
    Category_t category;
    category.mName = L"Cafes";
    category.mPoints->Add(Point_t());
    category.mPoints->Add(Point_t());
    OpfWriter_t writer(out);
    writer.Add(category, [](std::uint32_t) {});
    writer.Finish();
    // The summary is filled in by hand and not taken from the writer, so a case can change it to
    // claim something the written bytes do not hold.
    OpfSummary_t written;
    written.mHeader.mCategoryCount = 1;
    written.mHeader.mPointCount = 2;
    written.mCategories = {{L"Cafes", 2}};
    return written;
}

// A way to write a file that the check must refuse, with the start of the message it must give.
// The function returns what it claims to have written, which is compared with what is read back.
struct Case_t
{
    const char* name;
    std::function<OpfSummary_t(bin::ostream&)> write;
    const wchar_t* message;
};

TEST(ReplaceCheckedOpfFile, AFileThatFailsItsReadBackLeavesTheDestinationUntouched)
{
    const Case_t cases[] = {
        {"counts differ",
         [](bin::ostream& out)
         {
             // The bytes are a valid file of two points; only the claim of three for the category
             // is wrong. This is the one case where reading succeeds and the comparison must fail.
             OpfSummary_t claimed = WriteTwoPoints(out);
             claimed.mCategories[0].second = 3;
             return claimed;
         },
         L"The POI file failed its check: it does not hold what was built."},
        {"not a POI file",
         [](bin::ostream& out)
         {
             out << std::string("not a POI file");
             return OpfSummary_t();
         },
         L"The POI file failed its check: Invalid POI file: not a POI file"},
        {"damaged",
         [](bin::ostream& out)
         {
             OpfSummary_t written = WriteTwoPoints(out);
             // Steps back over the last byte and writes another in its place, so the length stays
             // the same and only the end of the file is damaged.
             out.seekp(out.tellp() - 1);
             out << 'X';
             return written;
         },
         L"The POI file failed its check: Invalid POI file: end record missing"},
    };
    const tst::ScratchFolder_t folder;
    // Stands for an earlier build's result. Its text is compared after each case, so a destination
    // that was truncated, replaced or removed would show.
    const std::wstring destination = folder.Write("built.opf", "the file of the last build");
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            ReplaceCheckedOpfFile(destination, c.write, [](std::uint32_t) {});
            ADD_FAILURE();
        }
        catch (const Exception_t& error)
        {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the reason begins with the message. The reason itself is printed on failure.
            EXPECT_EQ(error.Reason().rfind(c.message, 0), 0u) << glo::Utf8(error.Reason());
        }
        EXPECT_EQ(Contents(win::FsPath(destination)), "the file of the last build");
        // The destination must be the folder's only entry: a refused file that was written beside
        // it must be gone as well.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }

    // The good case comes last, so it also shows that the refused writes did not keep the
    // destination from being replaced.
    std::uint32_t checked = 0;
    // WriteTwoPoints() passes its writer a callback that does nothing, so the two points counted
    // here are reported by ReplaceCheckedOpfFile() itself.
    ReplaceCheckedOpfFile(destination, &WriteTwoPoints,
                          [&](std::uint32_t points) { checked += points; });
    EXPECT_EQ(checked, 2u);
    const OpfContents_t read = ReadOpfFile(destination, false);
    EXPECT_EQ(read.mHeader.mPointCount, 2u);
    EXPECT_EQ(read.mHeader.mCategoryCount, 1u);
    // The new file can be read and written by its owner and by nobody else. The mask leaves out
    // the bits that are not read, write or execute rights.
    EXPECT_EQ(std::filesystem::status(win::FsPath(destination)).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
// The build's progress, which makes a change to a source once the build has read a part of
// the sources.
class ChangingProgress_t : public thr::PhasedProgress_t<BuildPhase_t>
{
public:
    // The change is kept as a function that is emptied when it has run, so the one field holds
    // both the action and whether it is done.
    explicit ChangingProgress_t(std::function<void()> change) : mChange(std::move(change)) {}

    using thr::PhasedProgress_t<BuildPhase_t>::Completed;
    // The using-declaration above keeps the base's other overloads of this name visible, which
    // this override would otherwise hide.
    void Completed(std::uint32_t kib) override
    {
        // The base is told first, so its own count is up to date when the change runs.
        thr::PhasedProgress_t<BuildPhase_t>::Completed(kib);
        // The change waits for a report of more than zero KiB in the reading phase, so the source
        // is open and partly read. The field is emptied before the function is called, so later
        // reports cannot run it a second time.
        if (mChange && Phase() == BuildPhase_t::eReading && kib > 0)
            std::exchange(mChange, nullptr)();
    }

    bool Changed() const { return !mChange; }

private:
    std::function<void()> mChange;
};

// Rows of longitude, latitude, name and comment. With 20000 rows the text is 628,890 bytes, far
// more than the 5000 bytes the cut leaves.
std::string CsvLines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "13.4,52.5,Point " + std::to_string(i) + ",a comment\n";
    return lines;
}

// Two lines of prologue, then one waypoint to a line. The text before the first coordinate is the
// same for any count above zero, so an offset found in a text of one waypoint holds for a text of
// 20000.
std::string GpxWaypoints(int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\n";
    for (int i = 0; i < count; ++i)
        text +=
            "<wpt lat=\"52.5\" lon=\"13.4\"><name>Point " + std::to_string(i) + "</name></wpt>\n";
    return text + "</gpx>\n";
}

// A source whose bytes read are not the file's at the end of its read gives nothing, not the
// points of a file that never was: it is left out, named, beside the sources that were read;
// so is one written over in place at the same size and time. What was read is the file when
// only its unread part was written, when it grew and was read to its new end, or when another
// file was put in its place by a rename (the one being read stays as it was): it is read whole.
TEST(BuildOpfFile, ASourceThatChangesWhileItIsReadIsLeftOutWhole)
{
    // A source, what happens to it during its read, and the points it must still give. Zero points
    // means that it must be left out and named.
    struct Case_t
    {
        const char* name;
        std::string text;
        std::function<void(const tst::ScratchFolder_t&, const std::filesystem::path&)> change;
        std::uint32_t points; // of the source, when it is read
    };
    // A longitude the build reads first, and one of the last line, which it reads after the
    // change.
    const std::uint64_t firstGpxLon = GpxWaypoints(1).find("13.4");
    // Each line starts with the longitude, so the last match is the start of the last line.
    const std::uint64_t lastCsvLon = CsvLines(20000).rfind("13.4");
    // Leaves the first 5000 bytes, so the file ends before the place where its read would have
    // ended.
    const auto cut = [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
    { std::filesystem::resize_file(path, 5000); };
    // The returned function holds its own copy of the text, because the string passed in is a
    // temporary that is gone when the change runs.
    const auto append = [](const std::string& more)
    {
        return [more](const tst::ScratchFolder_t&, const std::filesystem::path& path)
        { std::ofstream(path, std::ios::app | std::ios::binary) << more; };
    };
    // "10.1" has as many characters as the "13.4" it covers, so the size of the file gives no hint
    // of the change. Written at the start, it changes what the build has read and the source must
    // go; written in the last line of Ahead.csv, it is there before that line is read, so all
    // 20000 points stay.
    const Case_t cases[] = {
        {"Cut.csv", CsvLines(20000), cut, 0},
        {"Grown.csv", CsvLines(20000), append(CsvLines(10)), 20010},
        {"Cut.gpx", GpxWaypoints(20000), cut, 0},
        // Still well-formed: a comment after the root.
        {"Grown.gpx", GpxWaypoints(20000), append("<!-- more -->\n"), 20000},
        {"Rewritten.csv", CsvLines(20000),
         [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
         { test::WriteOver(path, 0, "10.1", true); },
         0},
        {"Rewritten.gpx", GpxWaypoints(20000),
         [firstGpxLon](const tst::ScratchFolder_t&, const std::filesystem::path& path)
         { test::WriteOver(path, firstGpxLon, "10.1", true); },
         0},
        {"Ahead.csv", CsvLines(20000),
         [lastCsvLon](const tst::ScratchFolder_t&, const std::filesystem::path& path)
         { test::WriteOver(path, lastCsvLon, "10.1", true); },
         20000},
        {"Replaced.csv", CsvLines(20000),
         [](const tst::ScratchFolder_t& folder, const std::filesystem::path& path)
         {
             folder.Write("Other.csv", "1,2,Other\n");
             std::filesystem::rename(folder.Path("Other.csv"), path);
         },
         20000},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const tst::ScratchFolder_t folder;
        const std::wstring source = folder.Write(c.name, c.text);
        // Comes after the changing source in the build, so its category shows that the build went
        // on past a source it left out.
        const std::wstring kept = folder.Write("Kept.csv", "1,2,A\n");
        // The change runs inside BuildOpfFile(), from its progress report. It refers to the folder
        // and the path of this round, which must therefore outlive the progress.
        ChangingProgress_t progress([&] { c.change(folder, win::FsPath(source)); });
        const thr::CancelRequestedFunctor_t cancel(nullptr);
        const BuildResult_t result =
            BuildOpfFile({FileInfoFromName(source), FileInfoFromName(kept)}, folder.W("out.opf"),
                         progress, cancel, [](const std::wstring&) {});
        // If the change never ran, the source would simply have been read in peace, and the
        // expectations below would say nothing about changes.
        ASSERT_TRUE(progress.Changed());
        // The one is the point of Kept.csv: Grown.csv gives 1 + 20010, a source left out gives 1 +
        // 0.
        EXPECT_EQ(result.mPoints, 1 + c.points);
        std::vector<std::wstring> categories;
        // The loop binds to a data member of the temporary that ReadOpfFile() returns, which keeps
        // the whole temporary alive until the loop ends.
        for (const Category_t& category : ReadOpfFile(folder.W("out.opf"), false).mCategories)
            categories.push_back(category.mName);
        const std::vector<std::wstring> built =
            c.points > 0 ? std::vector<std::wstring>{CategoryName(source), L"Kept"}
                         : std::vector<std::wstring>{L"Kept"};
        EXPECT_EQ(categories, built);
        if (c.points > 0)
            EXPECT_TRUE(result.mLeftOut.empty());
        else
            EXPECT_EQ(result.mLeftOut,
                      std::vector<std::wstring>{source + L": changed while it was read"});
    }

    // With nothing else, the build fails naming it as a source that cannot be used, in the
    // words of the string table.
    const win::test::TestResources_t german("de_DE.UTF-8");
    // Each line of the table is the English text, a tab and its translation. The source's path and
    // the punctuation between are put in by the build, so they are in neither text.
    german.Write("strings/de/POI.txt",
                 "None of the source files can be used:\tKeine Quelldatei ist brauchbar:\n"
                 "changed while it was read\twurde beim Lesen ge\u00e4ndert\n");
    const tst::ScratchFolder_t folder;
    const std::wstring source = folder.Write("Cut.csv", CsvLines(20000));
    // The source is cut as in the table above, but now it stands alone, so leaving it out leaves
    // nothing to build.
    ChangingProgress_t progress([&] { cut(folder, win::FsPath(source)); });
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    try
    {
        BuildOpfFile({FileInfoFromName(source)}, folder.W("out.opf"), progress, cancel,
                     [](const std::wstring&) {});
        ADD_FAILURE();
    }
    catch (const Exception_t& error)
    {
        EXPECT_EQ(error.Reason(), L"Keine Quelldatei ist brauchbar:\n" + source +
                                      L": wurde beim Lesen ge\u00e4ndert");
    }
    // The failed build must not have made the destination, not even as an empty file.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.opf")));
}

// A symbol or sound that cannot serve costs only itself: its category is saved without it,
// and it is named with its reason, in the order of the sources.
TEST(BuildOpfFile, ASymbolOrSoundThatCannotServeIsLeftOutAndTheRestIsSaved)
{
    const tst::ScratchFolder_t folder;
    const std::string bmp = test::Bmp2x2();
    const std::string wav = test::Wav(1, 1, 16);
    const std::wstring cams = folder.Write("Cams.csv", "1,2,A\n3,4,B\n");
    // Has the name of a symbol but not the content of a bitmap. The sound beside it is good and
    // must still be saved.
    folder.Write("Cams.bmp", std::string(822, 'x'));
    folder.Write("Cams.wav", wav);
    const std::wstring big = folder.Write("Big.csv", "1,2,C\n");
    // Starts with a whole valid bitmap and is longer than the limit by just that bitmap's size, so
    // it must be refused for its size although its beginning could be read.
    folder.Write("Big.bmp", bmp + std::string(gcMaxSymbolBytes, 'x'));
    const std::wstring pipe = folder.Write("Pipe.csv", "1,2,D\n");
    folder.Write("Pipe.bmp", bmp);
    // With no writer, a plain open of this pipe for reading would block, and the build would never
    // end.
    ASSERT_EQ(::mkfifo(folder.Path("Pipe.wav").c_str(), 0600), 0);
    const std::wstring linked = folder.Write("Linked.csv", "1,2,E\n");
    // The link's target is written a few lines below, before the build. When the build runs, the
    // link leads to a good bitmap, so being a link is the only reason to refuse it.
    std::filesystem::create_symlink(folder.Path("Shops.bmp"), folder.Path("Linked.bmp"));
    const std::wstring shops = folder.Write("Shops.csv", "1,2,F\n");
    folder.Write("Shops.bmp", bmp);
    folder.Write("Shops.wav", wav);

    thr::PhasedProgress_t<BuildPhase_t> progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    const BuildResult_t result =
        BuildOpfFile({FileInfoFromName(cams), FileInfoFromName(big), FileInfoFromName(pipe),
                      FileInfoFromName(linked), FileInfoFromName(shops)},
                     folder.W("out.opf"), progress, cancel, [](const std::wstring&) {});
    // Two points from Cams.csv and one from each of the other four: no point is lost with a symbol
    // or sound.
    EXPECT_EQ(result.mPoints, 6u);
    EXPECT_TRUE(result.mLeftOut.empty());
    EXPECT_EQ(result.mCompanionsLeftOut,
              (std::vector<std::wstring>{
                  folder.W("Cams.bmp") + L": the symbol is not a bitmap",
                  folder.W("Big.bmp") + L": the file is larger than 1048576 bytes",
                  folder.W("Pipe.wav") + L": not a file",
                  folder.W("Linked.bmp") + L": the file is a link (links are not followed)"}));

    // What a category must hold in the file read back, in the order in which the sources were
    // given.
    struct Expected_t
    {
        std::wstring name;
        bool symbol;
        bool sound;
    };
    const Expected_t expected[] = {{L"Cams", false, true},
                                   {L"Big", false, false},
                                   {L"Pipe", true, false},
                                   {L"Linked", false, false},
                                   {L"Shops", true, true}};
    const OpfContents_t read = ReadOpfFile(folder.W("out.opf"), false);
    // Stops the test when the sizes differ, as the loop below uses one index for both lists.
    ASSERT_EQ(read.mCategories.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(glo::Utf8(expected[i].name));
        const Category_t& category = read.mCategories[i];
        EXPECT_EQ(category.mName, expected[i].name);
        EXPECT_EQ(category.mSymbol.IsKnown(), expected[i].symbol);
        // The bytes are compared only where a symbol is expected. They must be those of the
        // bitmap's file, unchanged.
        if (expected[i].symbol)
        {
            EXPECT_EQ(category.mSymbol.Value(), Bytes_t(bmp.begin(), bmp.end()));
        }
        EXPECT_EQ(category.mSound.IsKnown(), expected[i].sound);
    }
}

// The lines skipped are all counted, and listed as far as the list's cap, in the order of the
// files and lines.
TEST(BuildOpfFile, CountsEverySkippedLineAndListsTheFirst)
{
    const tst::ScratchFolder_t folder;
    // One good line and then as many bad ones as the list can hold, so this file alone fills the
    // list and the bad line of the second file is counted but not listed.
    std::string lines = "1,2,A\n";
    for (std::size_t i = 0; i < gcMaxLinesSkippedListed; ++i)
        lines += "1,x,B\n";
    const std::wstring first = folder.Write("a.csv", lines);
    const std::wstring second = folder.Write("b.csv", "1,2,C\n3,x,D\n");
    thr::PhasedProgress_t<BuildPhase_t> progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    const BuildResult_t result =
        BuildOpfFile({FileInfoFromName(first), FileInfoFromName(second)}, folder.W("out.opf"),
                     progress, cancel, [](const std::wstring&) {});
    EXPECT_EQ(result.mPoints, 2u);
    EXPECT_EQ(result.mLinesSkippedCount, gcMaxLinesSkippedListed + 1);
    ASSERT_EQ(result.mLinesSkipped.size(), gcMaxLinesSkippedListed);
    EXPECT_EQ(result.mLinesSkipped.front(), first + L":2: the latitude is not a number: \"x\"");
    EXPECT_EQ(result.mLinesSkipped.back(), first + L":" +
                                               std::to_wstring(gcMaxLinesSkippedListed + 1) +
                                               L": the latitude is not a number: \"x\"");
    EXPECT_TRUE(result.mLeftOut.empty());
}
// A POI file that would pass its limit stops the build before the writer passes it, with the
// sources after it never read, and leaves nothing beside the destination; a file of just the
// limit's size builds.
TEST(BuildOpfFile, AFileThatWouldPassItsLimitStopsThereAndLeavesNothing)
{
    const tst::ScratchFolder_t folder;
    const std::wstring cams = folder.Write("Sources/Cams.csv", "13.4,52.5,A\n13.5,52.6,B\n");
    // The padding makes the sound more than 64 KiB, so it is by far the largest part of the file
    // and a limit a few bytes below the size of the first build can fall within it.
    folder.Write("Sources/Cams.wav", test::Wav(1, 1, 16) + std::string(64 * 1024, 's'));
    const std::vector<FileInfo_t> sources = {
        FileInfoFromName(cams), FileInfoFromName(folder.Write("Sources/Parks.csv", "1,2,Q\n")),
        FileInfoFromName(folder.Write("Sources/Shops.csv", "3,4,S\n"))};
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    // Builds into a folder apart from the sources, with the given limit, and collects the messages
    // of the build. They name each source as its reading starts, which shows how far a refused
    // build came.
    const auto build = [&](const std::vector<FileInfo_t>& files, std::uint64_t maxBytes,
                           std::vector<std::wstring>& read)
    {
        thr::PhasedProgress_t<BuildPhase_t> progress;
        BuildOpfFile(
            files, folder.W("Out/out.opf"), progress, cancel,
            [&](const std::wstring& message) { read.push_back(message); }, maxBytes);
    };
    std::filesystem::create_directory(folder.Path("Out"));
    std::vector<std::wstring> read;
    // The limits of the cases are taken from real builds, one of the first source alone and one of
    // all three, so the test needs no sizes of its own.
    build({sources[0]}, gcMaxOpfBytes, read);
    const std::uintmax_t first = std::filesystem::file_size(folder.Path("Out/out.opf"));
    build(sources, gcMaxOpfBytes, read);
    const std::uintmax_t all = std::filesystem::file_size(folder.Path("Out/out.opf"));
    // The file is removed so that an empty folder after each case proves that the refused build
    // left neither a destination nor a temporary file.
    std::filesystem::remove(folder.Path("Out/out.opf"));

    struct Case_t
    {
        const char* name;
        std::uint64_t maxBytes;
        std::vector<std::wstring> read; // the sources read
    };
    // With a limit of exactly the first build's size the first source still fits, the second does
    // not, and the third is never opened. With one byte less than the whole, the excess shows only
    // after all three were read.
    const Case_t cases[] = {
        {"past it within the sound", first - 10, {L"Reading Cams.csv"}},
        {"past it with the second source", first, {L"Reading Cams.csv", L"Reading Parks.csv"}},
        {"past it by one byte",
         all - 1,
         {L"Reading Cams.csv", L"Reading Parks.csv", L"Reading Shops.csv"}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        read.clear();
        try
        {
            build(sources, c.maxBytes, read);
            ADD_FAILURE();
        }
        catch (const Exception_t& error)
        {
            EXPECT_EQ(error.Reason(), L"The POI file would be larger than the 4 GB a POI file can "
                                      L"hold. Leave out some sources, symbols or sounds.");
        }
        EXPECT_EQ(read, c.read);
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path("Out")));
    }
    read.clear();
    // The limit itself is allowed: a file of exactly this many bytes must build, which is one byte
    // more than the last case refused.
    build(sources, all, read);
    EXPECT_EQ(std::filesystem::file_size(folder.Path("Out/out.opf")), all);
    EXPECT_EQ(ReadOpfFile(folder.W("Out/out.opf"), false).mHeader.mPointCount, 4u);
}

// The writer never writes what would pass its limit: what it wrote when it refused ends
// before the record that would have passed it.
TEST(OpfWriter, WritesNothingPastItsLimit)
{
    Category_t category;
    category.mName = L"Cafes";
    category.mPoints->Add(Point_t());
    const std::string sound(1000, 's');
    category.mSound = Bytes_t(sound.begin(), sound.end());
    bin::stringstream whole;
    // Measures what the writer has put out for this category without a call of Finish(), so the
    // limits below can be set just inside it.
    OpfWriter_t(whole).Add(category, [](std::uint32_t) {});
    const std::uint64_t size = whole.Buffer().size();
    // The limits lie 1, 6 and 1010 bytes below the full size. The last is further back than the
    // 1000 bytes of the sound, so the refusal is met at different places of the category.
    for (const std::uint64_t maxBytes : {size - 1, size - 5 - 1, size - 5 - 1005})
    {
        SCOPED_TRACE(maxBytes);
        bin::stringstream out;
        OpfWriter_t writer(out, maxBytes);
        EXPECT_THROW(writer.Add(category, [](std::uint32_t) {}), Exception_t);
        // The exception alone is not enough: nothing past the limit may have reached the stream
        // before it was thrown.
        EXPECT_LE(out.Buffer().size(), maxBytes);
    }
}
} // namespace
