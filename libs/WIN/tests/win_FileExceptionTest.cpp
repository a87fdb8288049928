/*
 * Checks the words a user is told when a file operation is refused. Each test builds files and
 * folders with the modes, owners or flags that cause the refusal, then lists rows of an operation
 * and its expected text; ExpectTold runs them through Told, which catches the file error and turns
 * it into words. Rows that depend on modes or owners run under an ordinary user's ids, since root
 * passes most mode checks, while the flag tests keep the ids they have. Afterwards the tests read
 * the files back to see that refused operations changed nothing.
 */
#include "WIN/win_FileException.h"

#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_VolumeEntry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

TEST(FileException, EachNamesWhatFailedWithItsPlace)
{
    const win::FileWriteProtectError_t protect("folder.cpp", 3, L"/Volumes/\u00c9/x");
    const win::FileNotFound_t missing("reader.cpp", 7, L"/a/\u00e9.gpx");
    // More than 32 bits can hold (4294967295 at most), so a byte count cut to 32 bits on its way
    // to the getter or the text would show.
    const win::InsufficientDiskSpace_t full("copy.cpp", 9, 5'000'000'000ull);
    EXPECT_EQ(missing.Path(), L"/a/\u00e9.gpx");
    EXPECT_EQ(full.BytesNeeded(), 5'000'000'000ull);

    const struct
    {
        const glo::Exception_t& exception;
        const char* what;
        const char* file;
        std::uint16_t line;
    } cases[] = {
        {protect, "Path: /Volumes/\xc9/x", "folder.cpp", 3},
        {missing, "/a/\xe9.gpx", "reader.cpp", 7},
        {full, "Not enough disk space: 5000000000 bytes needed", "copy.cpp", 9},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.exception.what(), c.what);
        EXPECT_EQ(c.exception.File(), c.file) << c.what;
        EXPECT_EQ(c.exception.Line(), c.line) << c.what;
    }
}

// The words for the file error the operation raises; empty when it raises none.
std::wstring Told(const std::function<void()>& operation)
{
    // Only file errors become words; an exception of another type passes through and fails the
    // test that asked.
    try
    {
        operation();
    }
    catch (const win::FileError_t& error)
    {
        return win::FailureCause(error);
    }
    return std::wstring();
}

// The entry at the path, reached as the volume walk of a device reaches it.
win::VolumeEntry_t Entry(const std::wstring& path)
{
    // The folder part keeps its slash: "/t/open/x" splits into "/t/open/" and "x". Without a
    // slash, rfind gives npos, npos + 1 wraps to 0, and the whole path becomes the name with an
    // empty folder.
    const std::size_t slash = path.rfind(L'/');
    return win::VolumeEntry_t(path.substr(0, slash + 1), path.substr(slash + 1));
}

void RemoveEntry(const std::wstring& path)
{
    Entry(path).Remove();
}

void OpenToWrite(const std::wstring& path)
{
    // The call needs somewhere to put a size; the rows care only whether opening for writing is
    // refused.
    std::uint64_t size = 0;
    Entry(path).OpenFile(size, true);
}

// One operation and the words it must lead to; an empty told means that it must succeed.
struct Row_t
{
    const char* what;
    std::function<void()> operation;
    std::wstring told;
};

void ExpectTold(const std::vector<Row_t>& rows)
{
    // A mismatch is recorded without stopping, so the remaining rows still run, and the row's name
    // tells which one failed.
    for (const Row_t& row : rows)
        EXPECT_EQ(Told(row.operation), row.told) << row.what;
}

// Each cause the library's own operations meet, refused by the mode of a file or folder (which
// refuses its owner too; as root, the ordinary user the rows run as), by a file where a folder
// is wanted, a folder where a file is, a link, a full disk and a name too long. A folder that
// may not be passed or listed is the one named: the first on the way, or the folder that was to
// hold the new file, never that file.
TEST(FileException, EachCauseIsWordedFromWhatRefusedTheOperation)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t scratch;
    // Others may pass through the scratch folder but not list it, which is enough for the ordinary
    // user to reach the paths inside by name.
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::others_exec);
    scratch.Write("closed/Old.txt", "old");
    // Mode 0505, set only once Old.txt is inside: after this an owner other than root could add
    // nothing. Passing and listing stay allowed, so writing is the one thing refused.
    fs::permissions(scratch.Path("closed"), fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
    scratch.Write("open/unreadable.txt", "secret");
    scratch.Write("open/readonly.txt", "kept");
    scratch.Write("open/file", "file");
    fs::create_directory(scratch.Path("open/folder"));
    fs::create_symlink(scratch.Path("open/readonly.txt"), scratch.Path("open/link"));
    scratch.Write("far/open/Old.txt", "far");
    // Opened to all, so that a refusal on this path can come only from "far" above it. It must
    // precede the closing of "far", through which an ordinary owner could no longer reach it.
    fs::permissions(scratch.Path("far/open"), fs::perms::all);
    // Read and written by its owner, but passed by no one.
    fs::permissions(scratch.Path("far"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(scratch.Path("open/none"));
    fs::create_directory(scratch.Path("open/unlisted"));
    fs::create_directory(scratch.Path("open/unpassed"));
    // Each of the three folders lacks something different: "none" grants nothing, "unlisted"
    // (0300) cannot be read, and "unpassed" (0600) cannot be entered. All three must be reported
    // as folders that may not be opened.
    fs::permissions(scratch.Path("open/none"), fs::perms::none);
    fs::permissions(scratch.Path("open/unlisted"), fs::perms::owner_write | fs::perms::owner_exec);
    fs::permissions(scratch.Path("open/unpassed"), fs::perms::owner_read | fs::perms::owner_write);
    // Mode 0777 lets the ordinary user write here, so the rows below "open" are refused by the
    // entry they name and not by this folder.
    fs::permissions(scratch.Path("open"), fs::perms::all);
    fs::permissions(scratch.Path("open/unreadable.txt"), fs::perms::none);
    fs::permissions(scratch.Path("open/readonly.txt"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The ordinary user's own files where the tests run as root: refused by their mode alone.
    if (::geteuid() == 0)
    {
        // Were they still root's, the ordinary user would fall under the bits for others, and
        // modes 0300 and 0600 would both grant nothing. As owner, that user meets exactly the one
        // missing permission.
        for (const char* file : {"open/unreadable.txt", "open/readonly.txt", "open/none",
                                 "open/unlisted", "open/unpassed"})
        {
            ASSERT_EQ(0, ::chown(scratch.Path(file).c_str(), tst::gcOrdinaryUserId,
                                 tst::gcOrdinaryUserId));
        }
    }
    const std::wstring closed =
        L"You may not write in the folder " + scratch.W("closed") + L" (Permission denied).";
    const std::wstring notFolder = scratch.W("open/file") + L" is a file, not a folder.";
    // Takes the path as the row gives it: the row that opens "unlisted/" expects the trailing
    // slash in the words too.
    const auto mayNotOpen = [&](const char* folder)
    { return L"You may not open the folder " + scratch.W(folder) + L" (Permission denied)."; };
    const std::wstring far = mayNotOpen("far");
    // Longer than the 255 bytes that common Linux file systems allow for one name.
    const std::wstring tooLong(300, L'n');
    // The lambdas hold references to the locals above and do nothing until ExpectTold calls them
    // further down. For a path with several missing parts, such as "closed/sub/deeper", the words
    // name the existing folder that refused, "closed", not the one that could not be made.
    const std::vector<Row_t> rows = {
        {"a new file in a closed folder",
         [&] { win::SafeReplaceBytes(scratch.W("closed/New.txt"), "new"); }, closed},
        {"a folder in a closed folder",
         [&] { win::CreateDirectoryEx(scratch.W("closed/sub/deeper")); }, closed},
        {"a file removed from a closed folder", [&] { RemoveEntry(scratch.W("closed/Old.txt")); },
         closed},
        {"a new file below a folder that may not be passed",
         [&] { win::SafeReplaceBytes(scratch.W("far/open/New.txt"), "new"); }, far},
        {"a folder below a folder that may not be passed",
         [&] { win::CreateDirectoryEx(scratch.W("far/open/sub")); }, far},
        {"a file removed below a folder that may not be passed",
         [&] { RemoveEntry(scratch.W("far/open/Old.txt")); }, far},
        {"a file read below a folder that may not be passed",
         [&] { win::SafeReplaceCopy(scratch.W("far/open/Old.txt"), scratch.W("open/copy.txt")); },
         far},
        {"a new file in a folder of mode 0000",
         [&] { win::SafeReplaceBytes(scratch.W("open/none/New.txt"), "new"); },
         mayNotOpen("open/none")},
        {"a new file in a folder of mode 0300",
         [&] { win::SafeReplaceBytes(scratch.W("open/unlisted/New.txt"), "new"); },
         mayNotOpen("open/unlisted")},
        {"a new file in a folder of mode 0600",
         [&] { win::SafeReplaceBytes(scratch.W("open/unpassed/New.txt"), "new"); },
         mayNotOpen("open/unpassed")},
        {"a file made on a volume in a folder of mode 0600",
         [&] { Entry(scratch.W("open/unpassed/New.txt")).Replace([](int) {}); },
         mayNotOpen("open/unpassed")},
        {"a folder entered but not listed",
         [&] { win::VolumeEntry_t(scratch.W("open/"), L"unlisted/").OpenFolder(); },
         mayNotOpen("open/unlisted/")},
        {"a file that may not be read",
         [&]
         { win::SafeReplaceCopy(scratch.W("open/unreadable.txt"), scratch.W("open/copy.txt")); },
         L"You may not read " + scratch.W("open/unreadable.txt") + L" (Permission denied)."},
        {"a file that may not be changed", [&] { OpenToWrite(scratch.W("open/readonly.txt")); },
         L"You may not change " + scratch.W("open/readonly.txt") + L" (Permission denied)."},
        {"a file where a folder is wanted",
         [&] { win::CreateDirectoryEx(scratch.W("open/file/sub")); }, notFolder},
        {"a file where the target's folder is wanted",
         [&] { win::SafeReplaceBytes(scratch.W("open/file/New.txt"), "new"); }, notFolder},
        {"a folder where a file is wanted",
         [&] { win::SafeReplaceBytes(scratch.W("open/folder"), "new"); },
         scratch.W("open/folder") + L" is a folder, not a file."},
        {"a link", [&] { win::SafeReplaceBytes(scratch.W("open/link"), "new"); },
         scratch.W("open/link") + L" is a link, which is neither followed nor replaced."},
        {"a name too long", [&] { win::SafeReplaceBytes(scratch.W("open/") + tooLong, "new"); },
         L"The name " + tooLong + L" is too long for the disk."},
        {"no room",
         [&]
         {
             // This Linux device opens normally but fails every write with "no space left", which
             // gives a full disk without filling one.
             const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
             // On failure this leaves the lambda alone; the row then raises no error, gets empty
             // words and fails as well.
             ASSERT_GE(full, 0);
             try
             {
                 win::WriteAll(full, "bytes", L"/dev/full");
             }
             catch (...)
             {
                 ::close(full);
                 // Rethrows the same exception after closing the descriptor, so Told still catches
                 // it by its own type.
                 throw;
             }
             ::close(full);
         },
         L"There is not enough room on the disk for /dev/full."},
    };
    // The set-up needed the process's own ids, for chown above all; only the operations themselves
    // run under the ordinary user's.
    tst::AsOrdinaryUser([&] { ExpectTold(rows); });
    // Refused operations must leave no trace: the old contents stand, and neither the new file nor
    // the copy's target exists.
    EXPECT_EQ(scratch.Read("closed/Old.txt"), "old");
    EXPECT_FALSE(fs::exists(scratch.Path("closed/New.txt")));
    EXPECT_FALSE(fs::exists(scratch.Path("open/copy.txt")));
    EXPECT_EQ(scratch.Read("open/readonly.txt"), "kept");
    // Without root, the checks below could not pass these folders, and fs::exists throws on a
    // denied path instead of answering false. The add option keeps the bits already set, so 0600
    // becomes 0700.
    for (const char* folder : {"far", "open/none", "open/unlisted", "open/unpassed"})
        fs::permissions(scratch.Path(folder), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(scratch.Read("far/open/Old.txt"), "far");
    EXPECT_FALSE(fs::exists(scratch.Path("far/open/New.txt")));
    EXPECT_FALSE(fs::exists(scratch.Path("open/unlisted/New.txt")));
}

// In a shared folder with the sticky bit (mode 1777), a user who owns neither the folder nor a
// file may add a file of their own but neither replace nor remove that one: the words say so,
// not that the folder may not be written. A file of another user closed to the reader is told
// as theirs.
TEST(FileException, AnotherUsersFileInASharedFolderIsToldAsTheirs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t scratch;
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::others_exec);
    scratch.Write("shared/Old.opf", "theirs");
    scratch.Write("shared/Closed.opf", "closed");
    // With the sticky bit, a name may be removed or renamed only by the file's owner, the folder's
    // owner or root. Root made the folder, so the ordinary user is none of these for the two old
    // files.
    fs::permissions(scratch.Path("shared"), fs::perms::all | fs::perms::sticky_bit);
    // Neither root's nor the ordinary user's.
    const unsigned other = tst::gcOrdinaryUserId - 1;
    for (const char* file : {"shared/Old.opf", "shared/Closed.opf"})
        ASSERT_EQ(0, ::chown(scratch.Path(file).c_str(), other, other));
    // Mode 0600 shuts out everyone but the owner and root, so the copy below fails at reading its
    // source, before the target matters.
    fs::permissions(scratch.Path("shared/Closed.opf"),
                    fs::perms::owner_read | fs::perms::owner_write);
    // Replacing and removing share this text, because both take the old name out of the folder.
    const std::wstring theirs = scratch.W("shared/Old.opf") +
                                L" belongs to another user: in the shared folder " +
                                scratch.W("shared") + L" only its owner may remove or replace it.";
    const std::vector<Row_t> rows = {
        {"a new file beside it", [&] { win::SafeReplaceBytes(scratch.W("shared/New.opf"), "new"); },
         L""},
        {"replaced", [&] { win::SafeReplaceBytes(scratch.W("shared/Old.opf"), "new"); }, theirs},
        {"removed", [&] { RemoveEntry(scratch.W("shared/Old.opf")); }, theirs},
        {"read",
         [&]
         { win::SafeReplaceCopy(scratch.W("shared/Closed.opf"), scratch.W("shared/Copy.opf")); },
         L"You may not read " + scratch.W("shared/Closed.opf") +
             L", which belongs to another user."},
    };
    tst::AsOrdinaryUser([&] { ExpectTold(rows); });
    // The old file kept its contents, and the new one was really written: the first row's empty
    // words alone would show only that no file error was raised.
    EXPECT_EQ(scratch.Read("shared/Old.opf"), "theirs");
    EXPECT_EQ(scratch.Read("shared/New.opf"), "new");
}

// The immutable flag refuses root too: on a file, it may not be replaced, removed or changed;
// on a folder, nothing in it may be added or removed.
TEST(FileException, AnImmutableFileOrFolderIsToldAsSuch)
{
    const tst::ScratchFolder_t scratch;
    // Both files are made before any flag is set, since a locked folder takes no new names and a
    // pinned file no new contents.
    scratch.Write("Pinned.opf", "pinned");
    scratch.Write("locked/Old.opf", "old");
    if (const std::string why = tst::WhyNoImmutableFlag(scratch.Path("locked")); !why.empty())
        GTEST_SKIP() << why;
    // Declared after the scratch folder, so both are destroyed before it; an entry still flagged
    // could not be removed from the disk.
    const tst::Immutable_t pinned(scratch.Path("Pinned.opf"));
    const tst::Immutable_t locked(scratch.Path("locked"));
    // If either flag were not in force, its rows would really replace and remove files, so the
    // test stops here.
    ASSERT_TRUE(pinned.Held() && locked.Held());
    const std::wstring file = scratch.W("Pinned.opf") +
                              L" is marked immutable: it may not be changed, replaced or removed.";
    // Old.opf carries no flag of its own; removing it is refused because of its folder, and the
    // words must name that folder.
    const std::wstring folder = L"The folder " + scratch.W("locked") +
                                L" is marked immutable: nothing in it may be added, removed or "
                                L"renamed.";
    // Run under the test's own ids, as the flag binds root as well as an ordinary user.
    ExpectTold({
        {"a file replaced", [&] { win::SafeReplaceBytes(scratch.W("Pinned.opf"), "new"); }, file},
        {"a file removed", [&] { RemoveEntry(scratch.W("Pinned.opf")); }, file},
        {"a file changed", [&] { OpenToWrite(scratch.W("Pinned.opf")); }, file},
        {"a new file in a folder",
         [&] { win::SafeReplaceBytes(scratch.W("locked/New.opf"), "new"); }, folder},
        {"a folder made in a folder", [&] { win::CreateDirectoryEx(scratch.W("locked/sub")); },
         folder},
        {"a file removed from a folder", [&] { RemoveEntry(scratch.W("locked/Old.opf")); }, folder},
    });
    EXPECT_EQ(scratch.Read("Pinned.opf"), "pinned");
}

// The append-only flag refuses root too: such a file may only grow, never be replaced, removed
// or changed otherwise; in such a folder, no name may be removed or renamed.
TEST(FileException, AnAppendOnlyFileOrFolderIsToldAsSuch)
{
    const tst::ScratchFolder_t scratch;
    scratch.Write("Log.opf", "log");
    scratch.Write("growing/Old.opf", "old");
    const tst::FileFlag_t log(scratch.Path("Log.opf"), FS_APPEND_FL, "append-only");
    const tst::FileFlag_t growing(scratch.Path("growing"), FS_APPEND_FL, "append-only");
    // Both flags are needed; the reason shown is that of the log file if its flag failed,
    // otherwise the folder's.
    if (!log.Held() || !growing.Held())
        GTEST_SKIP() << (log.Held() ? growing.WhyNotHeld() : log.WhyNotHeld());
    const std::wstring file = scratch.W("Log.opf") +
                              L" is marked append-only: it may only be added to, never changed "
                              L"otherwise, replaced or removed.";
    // Unlike the immutable folder's words, these do not mention adding, which an append-only
    // folder permits.
    const std::wstring folder = L"The folder " + scratch.W("growing") +
                                L" is marked append-only: nothing in it may be removed or "
                                L"renamed.";
    // The new file is refused as well, although the folder accepts new names, and the words are
    // the same as for replacing an old one.
    ExpectTold({
        {"a file replaced", [&] { win::SafeReplaceBytes(scratch.W("Log.opf"), "new"); }, file},
        {"a file removed", [&] { RemoveEntry(scratch.W("Log.opf")); }, file},
        {"a file changed", [&] { OpenToWrite(scratch.W("Log.opf")); }, file},
        {"a file replaced in a folder",
         [&] { win::SafeReplaceBytes(scratch.W("growing/Old.opf"), "new"); }, folder},
        {"a new file put in a folder",
         [&] { win::SafeReplaceBytes(scratch.W("growing/New.opf"), "new"); }, folder},
        {"a file removed from a folder", [&] { RemoveEntry(scratch.W("growing/Old.opf")); },
         folder},
    });
    EXPECT_EQ(scratch.Read("Log.opf"), "log");
    EXPECT_EQ(scratch.Read("growing/Old.opf"), "old");
    // Nothing was left in the folder that it would keep for good.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path("growing")))
        names.push_back(entry.path().filename().string());
    // Comparing the whole list also catches a leftover under an unexpected name. With a single
    // entry expected, the unspecified order of directory iteration does not matter.
    EXPECT_EQ(names, std::vector<std::string>{"Old.opf"});
}
} // namespace
