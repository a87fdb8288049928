/*
 * Checks the path helpers: cleaning separators and names, finding a free file name, looking up the
 * spelling stored on disk, searching folders and matching text without regard to case or accents.
 * Tests that need files make them in a scratch folder of their own and compare full paths below
 * its root. Several make names that differ only in case, which needs a file system that tells them
 * apart. Two also use the data folder of the common test tree, so they remove the Maps folder they
 * put there.
 */
#include "WIN/win_PathNames.h"
#include "WIN/win_FsPath.h"

#include "GLO/glo_String.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FilenamesOnDisk.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using win::test::ScratchFolder_t;

TEST(PathNames, BackslashesAndRedundantSeparators)
{
    struct Case_t
    {
        const wchar_t* path;
        const wchar_t* backslashFree;
        const wchar_t* normal;
    };
    // BackslashFreePath only turns separators, while NormalizePath also drops doubled ones and "."
    // steps, so a\.\\b becomes a/.//b and then a/b. The two backslashes that open a server path
    // are kept by both. A ".." stays, since removing it with the name before it could lead
    // elsewhere when that name is a link.
    for (const Case_t& c :
         {Case_t{L"\\\\server\\share\\a", L"\\\\server/share/a", L"\\\\server/share/a"},
          Case_t{L"\\a\\b", L"/a/b", L"/a/b"}, Case_t{L"\\", L"/", L"/"},
          Case_t{L"a/./b//c", L"a/./b//c", L"a/b/c"}, Case_t{L"a/././b", L"a/././b", L"a/b"},
          Case_t{L"a\\.\\\\b", L"a/.//b", L"a/b"}, Case_t{L"/a/../b", L"/a/../b", L"/a/../b"},
          Case_t{L"a/.", L"a/.", L"a/."}, Case_t{L"a///", L"a///", L"a/"}, Case_t{L"", L"", L""}})
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.backslashFree, win::BackslashFreePath(c.path));
        EXPECT_EQ(c.normal, win::NormalizePath(c.path));
    }
}

TEST(PathNames, InvalidFilenameCharactersAreRemovedOrReplaced)
{
    // An empty option removes the characters and a given one replaces each of them. A name made of
    // nothing else ends up empty.
    EXPECT_EQ(L"abc", win::RemoveInvalidFilenameCharacters(L"a:b*c", glo::Optional_t<wchar_t>()));
    EXPECT_EQ(L"a_b_c", win::RemoveInvalidFilenameCharacters(L"a:b*c", L'_'));
    EXPECT_EQ(L"",
              win::RemoveInvalidFilenameCharacters(L"<>?*:\"/\\|", glo::Optional_t<wchar_t>()));
    EXPECT_EQ(L"Café ok.gpx", win::RemoveInvalidFilenameCharacters(L"Café ok.gpx", L'_'));
}

TEST(PathNames, UniqueFileNameKeepsTheLengthAndCounts)
{
    ScratchFolder_t scratch;
    const std::wstring reference = scratch.W("any reference name");
    // Only the folder of the reference counts, as no file of that name exists. A name that is
    // still free comes back unchanged.
    EXPECT_EQ(L"Waypoints.txt",
              win::UniqueFileName(L"Waypoints.txt", reference, glo::Optional_t<unsigned long>()));

    scratch.Write("Waypoints.txt", "");
    // The number takes the place of the last letters so that the name does not grow. With
    // Waypoint1 to Waypoint9 taken, two digits push out one more letter: Waypoin10.
    for (int i = 1; i <= 9; ++i)
        scratch.Write("Waypoint" + std::to_string(i) + ".txt", "");
    // A folder of that name does not count as taken. Once it is a file instead, the count moves on
    // to 11.
    std::filesystem::create_directory(scratch.Path("Waypoin10.txt"));
    EXPECT_EQ(L"Waypoin10.txt",
              win::UniqueFileName(L"Waypoints.txt", reference, glo::Optional_t<unsigned long>()));
    std::filesystem::remove_all(scratch.Path("Waypoin10.txt"));
    scratch.Write("Waypoin10.txt", "");
    EXPECT_EQ(L"Waypoin11.txt",
              win::UniqueFileName(L"Waypoints.txt", reference, glo::Optional_t<unsigned long>()));
}

TEST(PathNames, UniqueFileNameCutsToTheByteLimitWithoutSplittingCharacters)
{
    ScratchFolder_t scratch;
    const std::wstring reference = scratch.W("x");
    // The limit covers the extension too: 8 less the 4 of .txt leaves room for abcd. The full name
    // has exactly 14 bytes and passes uncut.
    EXPECT_EQ(L"abcd.txt", win::UniqueFileName(L"abcdefghij.txt", reference, 8ul));
    EXPECT_EQ(L"abcdefghij.txt", win::UniqueFileName(L"abcdefghij.txt", reference, 14ul));
    // The é takes two bytes in UTF-8, so the whole name has 9. A limit of 8 leaves 4 for the stem:
    // a and one é use 3, and the second é would be split. A limit of 6 leaves 2, which holds only
    // the a.
    EXPECT_EQ(L"aé.txt", win::UniqueFileName(L"aéé.txt", reference, 8ul));
    EXPECT_EQ(L"a.txt", win::UniqueFileName(L"aéé.txt", reference, 6ul));
}

TEST(PathNames, UniqueFileNameFailures)
{
    ScratchFolder_t scratch;
    // The name is taken and has nothing before its extension that a number could replace.
    scratch.Write(".gpx", "");
    EXPECT_THROW(win::UniqueFileName(L".gpx", scratch.W("x"), glo::Optional_t<unsigned long>()),
                 std::out_of_range);
    // A name that leads out of the folder is refused, not cut down to its last part.
    EXPECT_THROW(
        win::UniqueFileName(L"../../escape.txt", scratch.W("x"), glo::Optional_t<unsigned long>()),
        win::FileError_t);
}

TEST(PathNames, FilenameOnDiskHasTheStoredSpelling)
{
    ScratchFolder_t scratch;
    scratch.Write("Folder/Sub/File.TXT", "");
    const std::wstring root = scratch.W();
    EXPECT_EQ(root + L"Folder/Sub/File.TXT", win::GetFilenameOnDisk(root + L"folder/SUB/file.txt"));
    // A closing separator is kept, and the root and the empty path have no name to look up.
    EXPECT_EQ(root + L"Folder/Sub/", win::GetFilenameOnDisk(root + L"FOLDER/sub/"));
    EXPECT_EQ(L"/", win::GetFilenameOnDisk(L"/"));
    EXPECT_EQ(L"", win::GetFilenameOnDisk(L""));
    try
    {
        win::GetFilenameOnDisk(root + L"folder/missing/file.txt");
        ADD_FAILURE();
    }
    catch (const win::FileNotFound_t& e)
    {
        // The exception names the path up to the first name not found, in the caller's spelling,
        // and not the whole path asked for. A plain EXPECT_THROW could not check this.
        EXPECT_EQ(root + L"folder/missing", e.Path());
    }
}

TEST(PathNames, FilenameOnDiskPrefersTheExactSpelling)
{
    ScratchFolder_t scratch;
    for (const char* name :
         {"dir/Report.txt", "dir/report.txt", "dir/REPORT.txt", "Dir/x", "DIR/x"})
        scratch.Write(name, "");
    const std::wstring root = scratch.W();
    for (const std::wstring name : {L"Report.txt", L"report.txt", L"REPORT.txt"})
        EXPECT_EQ(root + L"dir/" + name, win::GetFilenameOnDisk(root + L"dir/" + name));
    EXPECT_EQ(root + L"DIR/", win::GetFilenameOnDisk(root + L"DIR/"));
    // No stored name matches exactly, and folder entries come in no fixed order, so any of the
    // three is right.
    const std::wstring fallback = win::GetFilenameOnDisk(root + L"dir/rEPORT.txt");
    EXPECT_TRUE(fallback == root + L"dir/Report.txt" || fallback == root + L"dir/report.txt" ||
                fallback == root + L"dir/REPORT.txt")
        << fallback;
}

TEST(PathNames, FilenameOnDiskMatchesWildcardCharactersLiterally)
{
    ScratchFolder_t scratch;
    for (const char* name : {"Work/abc.opf", "Work/A*.opf"})
        scratch.Write(name, "");
    const std::wstring root = scratch.W();
    EXPECT_EQ(root + L"Work/A*.opf", win::GetFilenameOnDisk(root + L"work/a*.OPF"));
    // Read as patterns, the last three would each find Work/abc.opf.
    const std::vector<std::wstring> missing = {L"work/b*.opf", L"work/ab?.opf", L"W?rk/abc.opf",
                                               L"*/abc.opf"};
    for (const std::wstring& path : missing)
        EXPECT_THROW(win::GetFilenameOnDisk(root + path), win::FileNotFound_t) << path;
}

TEST(PathNames, FilenameOnDiskTakesTheFixedFoldersAsGiven)
{
    const std::wstring data = win::WidePath(win::test::TestTree().Root() / "data") + L"/Orvelt";
    // A fixed folder is returned as it stands. Names below it are matched against the disk again,
    // so maps/a.GPX becomes Maps/A.gpx.
    EXPECT_EQ(data, win::GetFilenameOnDisk(data));
    std::filesystem::create_directories(win::FsPath(data) / "Maps");
    std::ofstream(win::FsPath(data) / "Maps" / "A.gpx") << "x";
    EXPECT_EQ(data + L"/Maps/A.gpx", win::GetFilenameOnDisk(data + L"/maps/a.GPX"));
    std::filesystem::remove_all(win::FsPath(data) / "Maps");
}

// One speller over many paths answers as the look-up of each alone: the exact spelling first,
// else the stored one, names read as patterns, folders, the root and the fixed folders as the
// look-up takes them, and the same failure, naming the same path, where a name is missing.
TEST(PathNames, FilenamesOnDiskAnswerAsTheLookUpOfEachAlone)
{
    ScratchFolder_t scratch;
    for (const char* name : {"dir/Report.txt", "dir/report.txt", "Dir/x", "Work/A*.opf",
                             "Work/abc.opf", "Folder/Sub/File.TXT", "Folder/\u00C9t\u00E9.opf"})
        scratch.Write(name, "");
    const std::wstring root = scratch.W();
    const std::wstring data = win::WidePath(win::test::TestTree().Root() / "data") + L"/Orvelt";
    std::filesystem::create_directories(win::FsPath(data) / "Maps");
    std::ofstream(win::FsPath(data) / "Maps" / "A.gpx") << "x";
    std::vector<std::wstring> paths = {root + L"dir/Report.txt",
                                       root + L"dir/report.txt",
                                       root + L"dir/REPORT.TXT",
                                       root + L"DIR/x",
                                       root + L"dir/missing.txt",
                                       root + L"missing/x",
                                       root + L"work/a*.OPF",
                                       root + L"work/b*.opf",
                                       root + L"work/ABC.opf",
                                       root + L"folder/SUB/file.txt",
                                       root + L"FOLDER/sub/",
                                       root + L"folder/\u00E9T\u00C9.OPF",
                                       root + L"Folder",
                                       data,
                                       data + L"/maps/a.GPX",
                                       L"/",
                                       L"",
                                       L"relative"};
    // Each fixed folder, there or not, comes back as given; a name below it is looked up.
    for (const std::wstring& fixed : win::AllAppSupportPaths(std::wstring()))
    {
        paths.push_back(fixed);
        paths.push_back(fixed + L"/Missing");
    }
    // Turns a failure into text holding the path it names, so that results and failures can be
    // compared in the same way.
    const auto alone = [](const std::wstring& path)
    {
        try
        {
            return win::GetFilenameOnDisk(path);
        }
        catch (const win::FileNotFound_t& e)
        {
            return L"not found: " + e.Path();
        }
    };
    // Made after the files are in place, because it answers later paths from what it has already
    // read.
    win::FilenamesOnDisk_t spell;
    // Twice over, so that the second pass answers from what the first read.
    for (int pass = 0; pass < 2; ++pass)
        for (const std::wstring& path : paths)
        {
            std::wstring many;
            try
            {
                many = spell(path);
            }
            catch (const win::FileNotFound_t& e)
            {
                many = L"not found: " + e.Path();
            }
            EXPECT_EQ(alone(path), many) << glo::Utf8(path);
        }
    std::filesystem::remove_all(win::FsPath(data) / "Maps");
}

TEST(PathNames, RecursiveFindFile)
{
    ScratchFolder_t scratch;
    for (const char* name : {"a.gpx", "b.GPX", "notes.txt", "sub1/c.gpx", "sub2/d.gpx",
                             "sub2/deep/e.gpx", ".Trashes/t.gpx", ".trashes/u.gpx"})
        scratch.Write(name, "");
    const std::wstring root = scratch.W();
    const auto find = [&](const glo::Optional_t<std::wstring>& extension, unsigned depth)
    {
        const std::vector<std::wstring> found =
            win::RecursiveFindFile(root, extension, depth, win::SystemFolderNameIgnores());
        // A set, because the files within one folder come in no fixed order.
        return std::set<std::wstring>(found.begin(), found.end());
    };
    // A depth of 1 searches the root folder alone. The extension matches in any case.
    EXPECT_EQ((std::set<std::wstring>{root + L"a.gpx", root + L"b.GPX"}),
              find(std::wstring(L".GPX"), 1));
    // The list of ignored names is matched exactly: .Trashes is skipped, but .trashes is entered.
    EXPECT_EQ((std::set<std::wstring>{root + L"a.gpx", root + L"b.GPX", root + L"sub1/c.gpx",
                                      root + L"sub2/d.gpx", root + L"sub2/deep/e.gpx",
                                      root + L".trashes/u.gpx"}),
              find(std::wstring(L".gpx"), 10));
    // Without an extension notes.txt counts too. Depth 2 reaches sub2/d.gpx but not
    // sub2/deep/e.gpx, which leaves six files.
    EXPECT_EQ(6u, find(glo::Optional_t<std::wstring>(), 2).size());

    // Nothing is ignored this time, so .Trashes/t.gpx makes seven.
    const std::vector<std::wstring> ordered =
        win::RecursiveFindFile(root, std::wstring(L".gpx"), 10, {});
    ASSERT_EQ(7u, ordered.size());
    const auto at = [&](const wchar_t* name)
    { return std::find(ordered.begin(), ordered.end(), root + name) - ordered.begin(); };
    // The files of a subfolder come before those of the folder that holds it, at each level.
    EXPECT_LT(at(L"sub2/deep/e.gpx"), at(L"sub2/d.gpx"));
    EXPECT_LT(at(L"sub2/d.gpx"), at(L"a.gpx"));
    EXPECT_LT(at(L"sub1/c.gpx"), at(L"b.GPX"));
}

TEST(PathNames, RecursiveFindFileDoesNotEnterLinkedFolders)
{
    ScratchFolder_t scratch;
    scratch.Write("tree/a.gpx", "");
    scratch.Write("outside/b.gpx", "");
    // Two links to their own folder make 2^50 paths when followed.
    std::filesystem::create_directory_symlink(scratch.Path("tree"), scratch.Path("tree/one"));
    std::filesystem::create_directory_symlink(scratch.Path("tree"), scratch.Path("tree/two"));
    // This link leads to a file not otherwise in the tree, so following it would add b.gpx to the
    // result.
    std::filesystem::create_directory_symlink(scratch.Path("outside"), scratch.Path("tree/linked"));
    EXPECT_EQ(std::vector<std::wstring>{scratch.W("tree/a.gpx")},
              win::RecursiveFindFile(scratch.W("tree/"), std::wstring(L".gpx"), 50, {}));
}

TEST(PathNames, SearchIgnoresCaseAndDiacritics)
{
    struct Case_t
    {
        const wchar_t* text;
        const wchar_t* part;
        bool found;
    };
    // Case and accents are ignored in both the text and the part. An empty part counts as not
    // found, unlike with std::wstring::find, which finds it at position 0.
    for (const Case_t& c : {Case_t{L"Le Café", L"cafe", true}, Case_t{L"Le Cafe", L"CAFÉ", true},
                            Case_t{L"Ærøskøbing", L"ærø", true}, Case_t{L"Zürich", L"zurich", true},
                            Case_t{L"Le Café", L"", false}, Case_t{L"", L"a", false},
                            Case_t{L"Le Café", L"cafes", false}})
        EXPECT_EQ(c.found, win::CaseAndDiacriticInsensitiveStringContains(c.text, c.part))
            << std::wstring(c.text).size() << " " << std::wstring(c.part).size();
}
} // namespace
