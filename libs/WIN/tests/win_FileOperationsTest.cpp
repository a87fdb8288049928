/*
 * Runs the win functions that query, create, copy, move and remove files and folders against a
 * real file system. Apart from two tests that work with fixed paths, a test builds its own tree in
 * a ScratchFolder_t, passes wide paths from W() or Write() to the functions, and checks the
 * outcome on disk through std::filesystem, Read() or Listing() as well as the return value. Steps
 * inside a test build on what earlier steps left behind, so their order matters. A false return
 * and a thrown exception are different outcomes here, and the tests pin down which one a failure
 * gives.
 */
#include "WIN/win_FileOperations.h"

#include "GLO/glo_Exception.h"
#include "GLO/tests/glo_ReportedErrors.h"
#include "THR/thr_Progress.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using win::test::ScratchFolder_t;

TEST(FileOperations, FilesAndFoldersAreToldApart)
{
    ScratchFolder_t scratch;
    const std::wstring file = scratch.Write("file", "x");
    fs::create_directory(scratch.Path("folder"));
    // The queries follow links, so a link to a folder has to answer as a folder does.
    fs::create_directory_symlink(scratch.Path("folder"), scratch.Path("link"));

    struct Case_t
    {
        std::wstring path;
        bool file;
        bool folder;
    };
    for (const Case_t& c :
         {Case_t{file, true, false}, Case_t{scratch.W("folder"), false, true},
          Case_t{scratch.W("link"), false, true}, Case_t{scratch.W("missing"), false, false}})
    {
        // Narrowing character by character would garble a non-ASCII path, but this text only
        // labels a failure.
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(c.file, win::FileExists(c.path));
        EXPECT_EQ(c.folder, win::DirectoryExists(c.path));
        // Both folder queries are held to the same expected value, so they must agree on the link
        // and on the missing path too.
        EXPECT_EQ(c.folder, win::IsDirectory(c.path));
    }
}

TEST(FileOperations, AFolderIsEmptyWhenNoFileLiesBelowIt)
{
    ScratchFolder_t scratch;
    fs::create_directories(scratch.Path("tree/a/b"));
    fs::create_directories(scratch.Path("tree/c"));
    // Three nested folders and no file: folders alone do not make the tree count as filled,
    // however deep they go.
    EXPECT_TRUE(win::IsDirectoryEmpty(scratch.W("tree")));
    EXPECT_TRUE(win::IsDirectoryEmpty(scratch.W("tree") + L"/"));
    scratch.Write("tree/a/b/file", "");
    EXPECT_FALSE(win::IsDirectoryEmpty(scratch.W("tree")));
    fs::remove(scratch.Path("tree/a/b/file"));
    // With the file gone again, only this link can make the tree count as filled. It points back
    // to the top of the tree, so a walk that followed it would go round in circles.
    fs::create_directory_symlink(scratch.Path("tree"), scratch.Path("tree/c/loop"));
    EXPECT_FALSE(win::IsDirectoryEmpty(scratch.W("tree")));
}

TEST(FileOperations, CreateDirectoryMakesOneFolderAndThrowsWhenItCannot)
{
    ScratchFolder_t scratch;
    EXPECT_TRUE(win::CreateDirectory(scratch.W("a")));
    // False means that the folder was there already, which is no error. A missing parent or a file
    // in the way throws instead.
    EXPECT_FALSE(win::CreateDirectory(scratch.W("a")));
    // The parent x does not exist, and CreateDirectory makes only the last folder of a path.
    // CreateDirectoryEx makes the whole chain x, x/y, x/y/z further down.
    EXPECT_THROW(win::CreateDirectory(scratch.W("x/y")), win::FileError_t);
    const std::wstring file = scratch.Write("file", "x");
    EXPECT_THROW(win::CreateDirectory(file), win::FileError_t);
    EXPECT_THROW(win::CreateDirectoryEx(file), win::FileError_t);
    // Here the file stands where a parent folder is needed, so the chain cannot be built.
    EXPECT_THROW(win::CreateDirectoryEx(file + L"/below"), win::FileError_t);

    EXPECT_TRUE(win::CreateDirectoryEx(scratch.W("x/y/z")));
    EXPECT_TRUE(fs::is_directory(scratch.Path("x/y/z")));
    EXPECT_FALSE(win::CreateDirectoryEx(scratch.W("x/y/z")));
}

TEST(FileOperations, ReadOnlyFileSystemAndNoPermissionMapToTheFileExceptions)
{
    // Of the error codes tried, only EROFS maps to the write-protect exception. Lacking permission
    // (EACCES, EPERM) must stay a plain file error.
    EXPECT_THROW(win::detail::ThrowFileError(__FILE__, __LINE__, EROFS, L"/p"),
                 win::FileWriteProtectError_t);
    for (const int error : {EACCES, EPERM, ENOENT})
    {
        SCOPED_TRACE(error);
        // The write-protect handler comes first, so that exception cannot slip into the general
        // handler and pass as a plain FileError_t.
        try
        {
            win::detail::ThrowFileError(__FILE__, __LINE__, error, L"/p");
        }
        catch (const win::FileWriteProtectError_t&)
        {
            ADD_FAILURE() << "errno " << error;
        }
        catch (const win::FileError_t& e)
        {
            EXPECT_EQ(L"Path: /p", e.Reason());
        }
    }
}

TEST(FileOperations, EnsureValidPathMakesTheFoldersButNeverTheFile)
{
    ScratchFolder_t scratch;
    // False tells that the file is not there, not that the call failed: the folders a and a/b have
    // been made all the same.
    EXPECT_FALSE(win::EnsureValidPath(scratch.W("a/b/c.txt")));
    EXPECT_TRUE(fs::is_directory(scratch.Path("a/b")));
    EXPECT_FALSE(fs::exists(scratch.Path("a/b/c.txt")));

    scratch.Write("a/b/c.txt", "x");
    EXPECT_TRUE(win::EnsureValidPath(scratch.W("a/b/c.txt")));

    // The trailing slash makes e a folder to create; without it, e would be taken as the file name
    // and only d would be made.
    EXPECT_FALSE(win::EnsureValidPath(scratch.W("d/e") + L"/"));
    EXPECT_TRUE(fs::is_directory(scratch.Path("d/e")));
}

TEST(FileOperations, EnsureValidPathInAFolderStaysInIt)
{
    ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("box"));
    // The second argument is taken relative to the first, and folders are made only below it.
    EXPECT_FALSE(win::EnsureValidPath(scratch.W("box") + L"/", L"sub/name.txt"));
    EXPECT_TRUE(fs::is_directory(scratch.Path("box/sub")));

    // The name leads to a sibling of box. The throw has to come before anything is created, which
    // the check for the folder outside shows.
    EXPECT_THROW(win::EnsureValidPath(scratch.W("box") + L"/", L"../outside/name.txt"),
                 win::FileError_t);
    EXPECT_FALSE(fs::exists(scratch.Path("outside")));
    // The link leads from box back to its parent, so up/outside means the same outside folder
    // without any ".." in the name. Looking at the text of the path is not enough to catch this.
    fs::create_directory_symlink(scratch.Path(), scratch.Path("box/up"));
    EXPECT_THROW(win::EnsureValidPath(scratch.W("box") + L"/", L"up/outside/name.txt"),
                 win::FileError_t);
    EXPECT_FALSE(fs::exists(scratch.Path("outside")));
    // The base folder itself must exist already; unlike the folders in the relative name, it is
    // not created.
    EXPECT_THROW(win::EnsureValidPath(scratch.W("missing") + L"/", L"name.txt"), win::FileError_t);
}

TEST(FileOperations, TouchFileMakesAMissingFileAndSetsTheTimeToNow)
{
    ScratchFolder_t scratch;
    // A name with a leading dash would be read as an option if it reached a command line tool, so
    // it must be treated purely as a file name.
    const std::wstring dash = scratch.W("-r");
    EXPECT_TRUE(win::TouchFile(dash));
    EXPECT_TRUE(fs::is_regular_file(scratch.Path("-r")));

    const std::wstring old = scratch.Write("old", "keep");
    // The file is made two days old, so an age below one minute can only come from the touch.
    fs::last_write_time(scratch.Path("old"),
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    EXPECT_TRUE(win::TouchFile(old));
    EXPECT_LT(fs::file_time_type::clock::now() - fs::last_write_time(scratch.Path("old")),
              std::chrono::minutes(1));
    // Touching an existing file must not truncate it.
    EXPECT_EQ("keep", scratch.Read("old"));
    EXPECT_FALSE(win::TouchFile(scratch.W("missing/file")));
}

TEST(FileOperations, RemoveFileRemovesFilesOnly)
{
    ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("folder"));
    // Even an empty folder is refused, and with false instead of an exception, just like a missing
    // file.
    EXPECT_FALSE(win::RemoveFile(scratch.W("folder")));
    EXPECT_TRUE(fs::exists(scratch.Path("folder")));
    EXPECT_FALSE(win::RemoveFile(scratch.W("missing")));

    const std::wstring file = scratch.Write("file", "x");
    win::AddFileAttributes(file, win::gcReadOnlyAttribute);
    EXPECT_TRUE(win::FileIsReadOnly(file));
    // The attribute passed here is the one the file carries; with it, the read-only file is
    // removed.
    EXPECT_TRUE(win::RemoveFile(file, win::gcReadOnlyAttribute));
    EXPECT_FALSE(fs::exists(scratch.Path("file")));
}

TEST(FileOperations, RemoveFilesTakesOneExtensionInOneFolder)
{
    // The extension may come with or without its dot. Each round needs a fresh tree because the
    // call deletes the files it is tested on.
    for (const std::wstring extension : {L"txt", L".txt"})
    {
        SCOPED_TRACE(extension);
        ScratchFolder_t scratch;
        scratch.Write("a.txt", "");
        scratch.Write("B.TXT", "");
        scratch.Write("c.gpx", "");
        scratch.Write("sub/d.txt", "");
        fs::create_directory(scratch.Path("folder.txt"));
        EXPECT_TRUE(win::RemoveFiles(scratch.W(""), extension));
        // Listing() gives the sorted names, each followed by a space. B.TXT is gone since case
        // does not count, folder.txt stays because it is a folder, and sub is not entered.
        EXPECT_EQ("c.gpx folder.txt sub ", scratch.Listing());
        EXPECT_TRUE(fs::exists(scratch.Path("sub/d.txt")));
        EXPECT_TRUE(win::RemoveFiles(scratch.W("sub"), extension));
        EXPECT_FALSE(fs::exists(scratch.Path("sub/d.txt")));
    }
}

TEST(FileOperations, ReadOnlyAttributeIsTheAbsenceOfWritePermission)
{
    ScratchFolder_t scratch;
    const std::wstring file = scratch.Write("file", "x");
    EXPECT_FALSE(win::FileIsReadOnly(file));
    // An attribute other than gcReadOnlyAttribute must leave the file writable.
    win::AddFileAttributes(file, 2);
    EXPECT_FALSE(win::FileIsReadOnly(file));
    win::AddFileAttributes(file, win::gcReadOnlyAttribute);
    EXPECT_TRUE(win::FileIsReadOnly(file));
    // Write permission has to be gone for owner, group and others alike: a file of mode 0644 would
    // end up as 0444.
    EXPECT_EQ(fs::perms::none,
              fs::status(scratch.Path("file")).permissions() & fs::perms::all &
                  (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
    EXPECT_TRUE(win::MakeFileWritable(file));
    EXPECT_FALSE(win::FileIsReadOnly(file));
}

TEST(FileOperations, RemoveFolderAndContentsRemovesTheTreeButNotALinksTarget)
{
    ScratchFolder_t scratch;
    scratch.Write("tree/a/b/file", "x");
    scratch.Write("kept/file", "x");
    // The link inside the tree leads to a folder outside it. Only the link may be deleted;
    // following it would take kept/file along.
    fs::create_directory_symlink(scratch.Path("kept"), scratch.Path("tree/link"));
    EXPECT_TRUE(win::RemoveFolderAndContents(scratch.W("tree")));
    EXPECT_FALSE(fs::exists(scratch.Path("tree")));
    EXPECT_EQ("x", scratch.Read("kept/file"));
    // RemoveFolder answers false both for a folder that is gone and for a path that is a file.
    EXPECT_FALSE(win::RemoveFolder(scratch.W("tree")));
    EXPECT_FALSE(win::RemoveFolder(scratch.W("kept/file")));

    // Named with a trailing "/", the link still is no folder to empty.
    fs::create_directory_symlink(scratch.Path("kept"), scratch.Path("link"));
    // The system resolves a path with a trailing slash through the link to its target, so the
    // slashes must be dropped before asking whether the path is a link. Both overloads are tried,
    // one of them with a double slash.
    EXPECT_FALSE(win::RemoveFolderAndContents(scratch.W("link/")));
    EXPECT_FALSE(win::RemoveFolderAndContents(scratch.W("link//"), 0, nullptr));
    EXPECT_EQ("x", scratch.Read("kept/file"));
    // A real folder named with a slash is still removed, so it is the link that is refused and not
    // the slash.
    EXPECT_TRUE(win::RemoveFolderAndContents(scratch.W("kept/")));
    EXPECT_FALSE(fs::exists(scratch.Path("kept")));
}

TEST(FileOperations, RemovingATreeFileByFileClearsAttributesAndReportsEachSize)
{
    ScratchFolder_t scratch;
    scratch.Write("tree/a.txt", "abc");
    scratch.Write("tree/sub/deeper/b.txt", "12345");
    scratch.Write("kept/file", "x");
    win::AddFileAttributes(scratch.W("tree/a.txt"), win::gcReadOnlyAttribute);
    fs::create_directory_symlink(scratch.Path("kept"), scratch.Path("tree/link"));
    // The size of a symbolic link is the length of the path it stores, and removing the link
    // reports that many bytes.
    const auto linkSize = static_cast<std::uint32_t>(scratch.Path("kept").string().size());

    thr::Progress_t progress(1000);
    EXPECT_TRUE(
        win::RemoveFolderAndContents(scratch.W("tree"), win::gcReadOnlyAttribute, &progress));
    EXPECT_FALSE(fs::exists(scratch.Path("tree")));
    EXPECT_EQ("x", scratch.Read("kept/file"));
    // The 3 bytes of a.txt and the 5 of b.txt make 8, and the link adds its own length. Folders,
    // and the file behind the link, add nothing.
    EXPECT_EQ(8 + linkSize, progress.Completed());

    scratch.Write("other/sub/file", "x");
    // The progress pointer may be null; the tree is then removed without reporting.
    EXPECT_TRUE(win::RemoveFolderAndContents(scratch.W("other"), 0, nullptr));
    EXPECT_FALSE(fs::exists(scratch.Path("other")));
    EXPECT_FALSE(win::RemoveFolderAndContents(scratch.W("other"), 0, nullptr));
}

TEST(FileOperations, RemovingATreeWithProgressStopsAtAFileOf4GiB)
{
    ScratchFolder_t scratch;
    constexpr std::uintmax_t gc4GiB = std::uintmax_t(1) << 32;
    // Sparse: the sizes cost no disk space.
    scratch.Write("fits/file", "");
    // 4294967295 bytes is the largest size that fits 32 bits unsigned, and so the largest that can
    // be reported in one step.
    fs::resize_file(scratch.Path("fits/file"), gc4GiB - 1);
    thr::Progress_t progress(0xFFFFFFFF);
    EXPECT_TRUE(win::RemoveFolderAndContents(scratch.W("fits"), 0, &progress));
    EXPECT_EQ(0xFFFFFFFFu, progress.Completed());

    scratch.Write("huge/file", "");
    fs::resize_file(scratch.Path("huge/file"), gc4GiB);
    EXPECT_THROW(win::RemoveFolderAndContents(scratch.W("huge"), 0, &progress), glo::OutOfRange_t);
    // The file is deleted before its size is reported, so it is gone although the call threw.
    EXPECT_FALSE(fs::exists(scratch.Path("huge/file")));

    scratch.Write("huge/file", "");
    fs::resize_file(scratch.Path("huge/file"), gc4GiB);
    // Without a progress object no size has to fit 32 bits, and the same 4 GiB file goes without
    // an exception.
    EXPECT_TRUE(win::RemoveFolderAndContents(scratch.W("huge"), 0, nullptr));
    EXPECT_FALSE(fs::exists(scratch.Path("huge")));
}

TEST(FileOperations, CopyFileReplacesTheTargetInOneStepAndLeavesNothingBehind)
{
    ScratchFolder_t scratch;
    const std::wstring source = scratch.Write("source", "new");
    const std::wstring target = scratch.Write("target", "old");
    EXPECT_TRUE(win::CopyFile(source, target));
    EXPECT_EQ("new", scratch.Read("target"));
    // A temporary copy left in the folder would show up as a third name.
    EXPECT_EQ("source target ", scratch.Listing());

    // The three sources fail at different points: one is missing, one is no regular file, and one
    // opens but cannot be read from its start. The target must keep its content each time.
    EXPECT_FALSE(win::CopyFile(scratch.W("missing"), target));
    EXPECT_FALSE(win::CopyFile(L"/dev/null", target));
    EXPECT_FALSE(win::CopyFile(L"/proc/self/mem", target));
    EXPECT_EQ("new", scratch.Read("target"));
    EXPECT_EQ("source target ", scratch.Listing());

    EXPECT_FALSE(win::CopyFileDontOverwrite(source, target));
    EXPECT_TRUE(win::CopyFileDontOverwrite(source, scratch.W("third")));
    EXPECT_EQ("new", scratch.Read("third"));
}

TEST(FileOperations, CopiesKeepPermissionsAndCopyDirCopiesATreeOnlyWhereNothingIs)
{
    ScratchFolder_t scratch;
    const std::wstring script = scratch.Write("tree/script", "run");
    // New files do not normally get mode 0700, so finding it on the copy shows that the
    // permissions were carried over.
    fs::permissions(scratch.Path("tree/script"), fs::perms::owner_all);
    EXPECT_TRUE(win::CopyDir(scratch.W("tree"), scratch.W("copy")));
    EXPECT_EQ("run", scratch.Read("copy/script"));
    EXPECT_TRUE(win::CopyFile(script, scratch.W("single")));
    EXPECT_EQ(fs::perms::owner_all, fs::status(scratch.Path("single")).permissions());
    // The collector has to exist before the failing call, whose error is reported and not thrown.
    const glo::test::ReportedErrors_t reports;
    EXPECT_FALSE(win::CopyDir(scratch.W("tree"), scratch.W("copy")));
    EXPECT_TRUE(reports.Has("Error in win::CopyDir(): "));
    EXPECT_FALSE(win::CopyFile(scratch.W("tree"), scratch.W("copy")));
}

TEST(FileOperations, CopyBundleReplacesTheTargetFolder)
{
    ScratchFolder_t scratch;
    scratch.Write("bundle/Contents/file", "new");
    // This file exists only in the target, so it tells replacing from merging: after a merge it
    // would still be there.
    scratch.Write("out/bundle/old", "old");
    win::CopyBundle(scratch.W("bundle"), scratch.W("out/bundle"));
    EXPECT_EQ("new", scratch.Read("out/bundle/Contents/file"));
    EXPECT_FALSE(fs::exists(scratch.Path("out/bundle/old")));
    // A missing source throws, and the bundle copied before must survive, so the target may not be
    // cleared before the source is known to exist.
    EXPECT_THROW(win::CopyBundle(scratch.W("missing"), scratch.W("out/bundle")), glo::Exception_t);
    EXPECT_TRUE(fs::exists(scratch.Path("out/bundle/Contents/file")));
}

TEST(FileOperations, MoveFileNeverOverwritesAndRenameFileDoes)
{
    ScratchFolder_t scratch;
    const std::wstring a = scratch.Write("a", "A");
    const std::wstring b = scratch.Write("b", "B");
    // The target exists, so the move is refused and both files keep their content.
    EXPECT_FALSE(win::MoveFile(a, b));
    EXPECT_EQ("A", scratch.Read("a"));
    EXPECT_EQ("B", scratch.Read("b"));
    EXPECT_TRUE(win::MoveFile(a, scratch.W("c")));
    EXPECT_EQ("b c ", scratch.Listing());
    // The same situation with RenameFile: b is replaced by the content that began in a, and the
    // name c disappears.
    EXPECT_TRUE(win::RenameFile(scratch.W("c"), b));
    EXPECT_EQ("A", scratch.Read("b"));
    EXPECT_EQ("b ", scratch.Listing());
}

TEST(FileOperations, ReplaceFileMovesTheSourceOverTheTarget)
{
    ScratchFolder_t scratch;
    const std::wstring source = scratch.Write("source", "new");
    const std::wstring target = scratch.Write("target", "old");
    // Replacing a file by itself succeeds and changes nothing. Deleting the target first would
    // lose the only copy.
    EXPECT_TRUE(win::ReplaceFile(target, target));
    EXPECT_EQ("old", scratch.Read("target"));
    EXPECT_TRUE(win::ReplaceFile(source, target));
    EXPECT_EQ("new", scratch.Read("target"));
    EXPECT_EQ("target ", scratch.Listing());
}

TEST(FileOperations, ReplaceFileThatFailsKeepsTheTarget)
{
    ScratchFolder_t scratch;
    const std::wstring target = scratch.Write("target", "old");
    fs::create_directory(scratch.Path("folder"));
    // Reading /proc/self/mem from offset 0 fails after the temporary copy has been made.
    for (const std::wstring& source :
         {scratch.W("missing"), scratch.W("folder"), std::wstring(L"/proc/self/mem")})
    {
        SCOPED_TRACE(source);
        EXPECT_FALSE(win::ReplaceFile(source, target));
        EXPECT_EQ("old", scratch.Read("target"));
        // The folder used as a source is still there, and no temporary file is left beside the
        // target.
        EXPECT_EQ("folder target ", scratch.Listing());
    }
}

TEST(FileOperations, AFailedRemovalNamesTheFileAndGivesTheSystemsReason)
{
    // Even root cannot remove a file of the process file system.
    const std::wstring path = L"/proc/self/status";
    try
    {
        win::RemoveFile(path);
        FAIL() << "removed";
    }
    catch (const glo::FileError_t& e)
    {
        // A missing file makes RemoveFile return false, but a refusal by the system throws. The
        // exception carries the path on its own and again in the reason, behind the system's text
        // for EPERM.
        EXPECT_EQ(e.FileName(), path);
        EXPECT_EQ(e.Reason(), win::detail::ErrorText(EPERM) + L": " + path);
    }
}
} // namespace
