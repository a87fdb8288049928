// The summary of a search result: its fields, the addresses and cache path it derives, its
// preview track read from the cache file, and the page template it is shown in.
#include "ADV/adv_AdventureSummary.h"

#include "ADV/adv_FindResultTemplate.h"
#include "ADV/tests/adv_TestSettings.h"

#include "DOC/doc_Output.h"
#include "GLO/glo_SmartPtr.h"
#include "ODB/core/odb_DocInfo.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_TrackId.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The environment variable has to be set before any test calls this, because a path cannot be made
// from the null pointer that getenv returns for a missing one.
fs::path PreviewFolder()
{
    return fs::path(std::getenv("XDG_CACHE_HOME")) / "com.orvelt.Kelvane" /
           "AdventurePreviewTracks";
}

// Point i lies at 1000 * i and -2000 * i semicircles, so no two neighbours coincide. The tests
// tell tracks apart by their number of points alone.
odb::Track_t TrackOf(int points)
{
    odb::Track_t track;
    for (int i = 0; i < points; ++i)
        track.push_back(odb::Trackpoint_t(
            geo::Position_t(geo::Semicircle_t(1000 * i), geo::Semicircle_t(-2000 * i))));
    return track;
}

// A preview-track file as the publishing side writes it: the base document header and the
// tracks by name.
void WritePreview(const fs::path& path, const std::vector<std::pair<std::wstring, int>>& tracks)
{
    // The fixture deletes the whole folder, so it has to be made again before a file can be opened
    // in it.
    fs::create_directories(path.parent_path());
    odb::Database_t db(odb::Name_t(L"Preview"), 32);
    for (const auto& [name, points] : tracks)
        db.trk_insert(odb::TrackId_t(odb::Name_t(name), odb::TrackType_t::UserTrack),
                      TrackOf(points));
    doc::Output_t out(odb::DocInfo(), win::WidePath(path));
    out << db;
}

// Binary mode keeps the bytes as they are, which matters because the tests cut and alter them by
// position. A file that cannot be opened gives an empty string.
std::string PreviewBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Overwrite(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before the next load. Truncating makes a shorter content really shorten the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(AdventureSummary, StoresEveryArgumentInItsField)
{
    const glo::Time_t posted(2020, 5, 17);
    // The text arguments all differ from one another, so two of them swapped in the constructor
    // would fail a check below.
    const adv::AdventureSummary_t summary(
        "srv-1", L"Title", L"Description", L"Hiking", 3, 12000, glo::TimeSpan_t(5400), geo::Box_t(),
        geo::Position_t(), L"author.id", L"Author Name", 4.5f, 7, posted, L"https://s.example/view",
        L"https://s.example/files", L"cover.jpg");
    EXPECT_EQ(summary.ServerId(), "srv-1");
    EXPECT_EQ(summary.Title(), L"Title");
    EXPECT_EQ(summary.Description(), L"Description");
    EXPECT_EQ(summary.Type(), L"Hiking");
    EXPECT_EQ(summary.Difficulty(), 3u);
    EXPECT_EQ(summary.Length(), 12000u);
    EXPECT_DOUBLE_EQ(summary.Duration().Value().Seconds(), 5400);
    EXPECT_EQ(summary.AuthorId(), L"author.id");
    EXPECT_EQ(summary.AuthorDisplayName(), L"Author Name");
    EXPECT_FLOAT_EQ(summary.OverallRating().Value(), 4.5f);
    EXPECT_EQ(summary.RatingsCount(), 7u);
    EXPECT_TRUE(summary.DatePosted().Value() == posted);
    EXPECT_EQ(summary.WebPreviewUrl(), L"https://s.example/view");
    EXPECT_EQ(summary.BaseUrl(), L"https://s.example/files");
    EXPECT_EQ(summary.CoverArtImageName(), L"cover.jpg");
    // Making a summary does not read the cache file. The track stays empty until it is loaded
    // explicitly.
    EXPECT_TRUE(summary.PreviewTrack().empty());
    // Both image names are built from the type: the large one ends in ".png", the small one in "
    // Template" without an extension.
    EXPECT_EQ(summary.TypeImageName(), L"Adv Activity Hiking.png");
    EXPECT_EQ(summary.TypeSmallImageName(), L"Adv Activity Hiking Template");
    EXPECT_EQ(summary.CoverArtImageUrl(), L"https://s.example/files/WebPreview/cover.jpg");
}

TEST(AdventureSummary, MadeFromAnIdAloneTakesTheDefaults)
{
    const adv::AdventureSummary_t summary("abc");
    EXPECT_EQ(summary.ServerId(), "abc");
    // The default difficulty is 1, not 0, whereas length and ratings count start at 0.
    EXPECT_EQ(summary.Difficulty(), 1u);
    EXPECT_EQ(summary.Length(), 0u);
    EXPECT_EQ(summary.RatingsCount(), 0u);
    // Values that may be missing start as unknown and not as 0, so a missing rating differs from a
    // rating of zero.
    EXPECT_FALSE(summary.Duration().IsKnown());
    EXPECT_FALSE(summary.OverallRating().IsKnown());
    EXPECT_FALSE(summary.DatePosted().IsKnown());
    EXPECT_TRUE(summary.Title().empty() && summary.Type().empty() && summary.BaseUrl().empty());
    EXPECT_TRUE(summary.Author().empty());
    // An empty type does not leave a gap in the image name but selects the default image.
    EXPECT_EQ(summary.TypeImageName(), L"Adv Activity Default.png");
}

// The object comes from a plain new, so the caller has to put it into a smart pointer at once. The
// empty braces stand for an unknown duration, rating and posting date.
adv::AdventureSummary_t* SummaryWith(const std::string& id, const std::wstring& title,
                                     const std::wstring& authorId, const std::wstring& displayName,
                                     const std::wstring& baseUrl, const std::wstring& cover)
{
    return new adv::AdventureSummary_t(id, title, L"", L"", 1, 0, {}, geo::Box_t(),
                                       geo::Position_t(), authorId, displayName, {}, 0, {}, L"",
                                       baseUrl, cover);
}

TEST(AdventureSummary, AuthorCoverArtAndEqualityRules)
{
    const glo::SmartPtr_t<adv::AdventureSummary_t> named(
        SummaryWith("id", L"One", L"acct", L"Shown Name", L"https://b", L"c.jpg"));
    const glo::SmartPtr_t<adv::AdventureSummary_t> unnamed(
        SummaryWith("id", L"Two", L"acct", L"", L"", L"c.jpg"));
    // The title equals that of `named`, which must not make up for an id that differs in case.
    const glo::SmartPtr_t<adv::AdventureSummary_t> noCover(
        SummaryWith("ID", L"One", L"acct", L"", L"https://b", L""));
    EXPECT_EQ(named->Author(), L"Shown Name");
    EXPECT_EQ(unnamed->Author(), L"acct") << "falls back to the account";
    EXPECT_TRUE(named->HasCoverArtImage());
    EXPECT_FALSE(unnamed->HasCoverArtImage()) << "no base address";
    EXPECT_FALSE(noCover->HasCoverArtImage()) << "no cover-art name";
    EXPECT_TRUE(named->Equals(*unnamed)) << "the same id with other titles";
    EXPECT_FALSE(named->Equals(*noCover)) << "ids differing in case";
}

TEST(AdventureSummary, PreviewTrackUrlHasExactlyOneSlashBeforeTheFileName)
{
    // A slash is added only where the base does not end in one. An empty base still gives
    // "/previewTrack.odb", so a result that is not empty does not mean that there is a base
    // address.
    for (const auto& [base, url] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"https://s.example/a/7", L"https://s.example/a/7/previewTrack.odb"},
             {L"https://s.example/a/7/", L"https://s.example/a/7/previewTrack.odb"},
             {L"", L"/previewTrack.odb"}})
    {
        const glo::SmartPtr_t<adv::AdventureSummary_t> summary(
            SummaryWith("id", L"", L"", L"", base, L""));
        EXPECT_EQ(summary->PreviewTrackUrl(), url);
    }
}

TEST(AdventureSummary, PreviewTrackFileIsNamedAfterAValidServerIdInTheCache)
{
    // Removed first, so that finding the folder below proves that asking for the path made it. The
    // file itself is not created.
    fs::remove_all(PreviewFolder());
    const adv::AdventureSummary_t summary("a1.B_2-c");
    EXPECT_EQ(summary.PreviewTrackFilePath(), win::WidePath(PreviewFolder() / "a1.B_2-c.odb"));
    EXPECT_TRUE(fs::is_directory(PreviewFolder())) << "the folder is made";
    EXPECT_FALSE(fs::exists(PreviewFolder() / "a1.B_2-c.odb"));
    // The longest id accepted: 128 characters pass here and 129 are refused below.
    EXPECT_FALSE(adv::AdventureSummary_t(std::string(128, 'x')).PreviewTrackFilePath().empty());
    // Three dots are an ordinary file name. Only "." and "..", which stand for folders, are
    // refused below.
    EXPECT_FALSE(adv::AdventureSummary_t("...").PreviewTrackFilePath().empty());

    // A refused id gives an empty path. The last one is built with an explicit length of 3,
    // because a plain literal would end at the zero character and become the valid id "a".
    for (const std::string& id : std::vector<std::string>{
             "", ".", "..", "../x", "a/b", "/abs", "a b", "a\\b", "caf\xc3\xa9", "a%2Fb",
             std::string(129, 'x'), std::string("a\0b", 3)})
        EXPECT_EQ(adv::AdventureSummary_t(id).PreviewTrackFilePath(), L"") << id;
}

class PreviewTrack : public ::testing::Test
{
protected:
    // The id has to agree with the file name in `File`, or the loads would find no file. Clearing
    // the folder here as well protects a test from files left by an aborted run.
    PreviewTrack() : mSummary(new adv::AdventureSummary_t("preview-1"))
    {
        fs::remove_all(PreviewFolder());
    }
    ~PreviewTrack() override { fs::remove_all(PreviewFolder()); }

    fs::path File() const { return PreviewFolder() / "preview-1.odb"; }
    // Loads into the same summary each time and returns the number of points it then holds. A load
    // that changes nothing therefore returns the old number, which is how the tests see that the
    // old track was kept.
    std::size_t Loaded()
    {
        mSummary->SetPreviewTrackFromFile();
        return mSummary->PreviewTrack().size();
    }

    glo::SmartPtr_t<adv::AdventureSummary_t> mSummary;
};

TEST_F(PreviewTrack, TakesTheFirstTrackInTrackOrder)
{
    EXPECT_EQ(Loaded(), 0u) << "no file: nothing changes";
    // The three point counts differ, so 5 can only mean Alpha, although Zeta was inserted first.
    WritePreview(File(), {{L"Zeta", 2}, {L"Alpha", 5}, {L"Mid", 3}});
    EXPECT_EQ(Loaded(), 5u) << "Alpha comes first by name";
    WritePreview(File(), {});
    EXPECT_EQ(Loaded(), 5u) << "a file without a track keeps the old one";
    fs::remove(File());
    EXPECT_EQ(Loaded(), 5u);
}

TEST_F(PreviewTrack, DamagedFilesKeepTheOldTrackUnlessATrackWasReadFirst)
{
    WritePreview(File(), {{L"Old", 4}});
    ASSERT_EQ(Loaded(), 4u);
    // With 300 points the track makes up most of the file, so a cut at 60 percent falls inside it
    // and not into the header.
    WritePreview(File(), {{L"New", 300}});
    const std::string good = PreviewBytes(File());

    // Multiplying before dividing matters with whole numbers: 1001 bytes give 600, while 6 / 10 on
    // its own would be 0.
    Overwrite(File(), good.substr(0, good.size() * 6 / 10));
    EXPECT_EQ(Loaded(), 4u) << "cut inside the only track";
    std::string flipped = good;
    // One changed bit in the first byte is enough for the file to be refused, although the track
    // data behind it is intact. The cast is needed because the operator works on int.
    flipped[0] = static_cast<char>(flipped[0] ^ 0x20);
    Overwrite(File(), flipped);
    EXPECT_EQ(Loaded(), 4u) << "another document type";
    Overwrite(File(), "");
    EXPECT_EQ(Loaded(), 4u) << "an empty file";

    WritePreview(File(), {{L"A", 6}, {L"B", 300}});
    const std::string two = PreviewBytes(File());
    // Forty bytes off the end fall into B, which comes last and is long, so A stays whole. The
    // result is 6 and not the 4 from before: a track that was read completely is kept even though
    // reading then fails.
    Overwrite(File(), two.substr(0, two.size() - 40));
    EXPECT_EQ(Loaded(), 6u) << "the first track was read before the damage";
}

TEST_F(PreviewTrack, NoFileIsReadForABadIdOrThroughALink)
{
    // From the preview folder, "../x" would lead to exactly this file. If the id were not refused,
    // three points would be loaded.
    WritePreview(PreviewFolder().parent_path() / "x.odb", {{L"Outside", 3}});
    const glo::SmartPtr_t<adv::AdventureSummary_t> escaping(new adv::AdventureSummary_t("../x"));
    escaping->SetPreviewTrackFromFile();
    EXPECT_TRUE(escaping->PreviewTrack().empty());

    // The call above made only the parent folder, and a link cannot be created in a folder that
    // does not exist.
    fs::create_directories(PreviewFolder());
    fs::create_symlink(PreviewFolder().parent_path() / "x.odb", File());
    EXPECT_EQ(mSummary->PreviewTrackFilePath(), L"") << "the link leads out of the folder";
    EXPECT_EQ(Loaded(), 0u);
    // Creating a link fails while the name is taken, so the first one has to go.
    fs::remove(File());
    // A relative target counts from the folder of the link, so this one stays inside the preview
    // folder. It points to nothing until the next line writes the file, and even then it is not
    // read.
    fs::create_symlink("inside.odb", File());
    WritePreview(PreviewFolder() / "inside.odb", {{L"Inside", 3}});
    EXPECT_EQ(Loaded(), 0u) << "a link is never followed";
    // This file lies beside the preview folder, so the fixture's clean-up does not reach it.
    fs::remove(PreviewFolder().parent_path() / "x.odb");
}

TEST(FindResultTemplate, IsOneLineHoldingEachPlaceholderOnceAndIsMadeOnce)
{
    // Kept as a reference and not as a copy, because the end of the test compares addresses.
    const std::wstring& page = adv::HtmlFindResultTemplate();
    EXPECT_EQ(page.find(L'\n'), std::wstring::npos);
    for (int n = 1; n <= 9; ++n)
    {
        // The forms run from "%1$@" to "%9$@". The search from the next position on finds a second
        // use of the same number.
        const std::wstring placeholder = L"%" + std::to_wstring(n) + L"$@";
        const std::size_t at = page.find(placeholder);
        ASSERT_NE(at, std::wstring::npos) << n;
        EXPECT_EQ(page.find(placeholder, at + 1), std::wstring::npos) << n;
    }
    // Counts the endings whatever number stands before them. With 1 to 9 present once each, a
    // total of 9 leaves no room for something like "%10$@".
    std::size_t placeholders = 0;
    for (std::size_t at = page.find(L"$@"); at != std::wstring::npos; at = page.find(L"$@", at + 1))
        ++placeholders;
    EXPECT_EQ(placeholders, 9u) << "no other placeholder";
    // The pieces have to match character by character, so the doubled spaces in some of them are
    // part of what is checked.
    for (const wchar_t* part :
         {L"<style type=\"text/css\">", L"color:#787878  }", L"text-overflow:  ellipsis;",
          L"<div class=\"fill\" style=\"width: %1$@;\"></div>",
          L"<div id=\"ratingcount\"> %2$@ </div>", L"<div id=\"ellipsisSingleLine\"> %3$@ </div>",
          L"<img class=\"thumbnail\" src=\"%4$@\" name=\"thumb\">", L"margin-top:0px;\">%5$@</p>",
          L"<div id=\"singlecolumn\"> %6$@ </div>", L"<div id=\"singlecolumn\"> %7$@ </div>",
          L"<br>  <a href=\"%8$@\">%9$@</a>"})
        EXPECT_NE(page.find(part), std::wstring::npos) << part;

    // Sized before the threads start, so no element moves while a thread writes to it. Each thread
    // has an element of its own and needs no lock.
    std::vector<const std::wstring*> seen(4);
    std::vector<std::thread> threads;
    for (auto& address : seen)
        threads.emplace_back([&address] { address = &adv::HtmlFindResultTemplate(); });
    // The addresses may only be read once the threads have finished writing them.
    for (auto& thread : threads)
        thread.join();
    for (const auto* address : seen)
        EXPECT_EQ(address, &page);
}
} // namespace
