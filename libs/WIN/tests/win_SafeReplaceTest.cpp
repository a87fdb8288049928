/*
 * Runs the replace functions on real files in a scratch folder, then reads back the bytes, mode,
 * owner, times and inode, and the folder's listing. The listing is the check for leftovers: it
 * gives each name followed by a space, so "target " alone means that no temporary file stayed
 * behind. Failures are provoked by a throwing writer, a file size limit, or a child process killed
 * while it writes. The umask, the limit and its signal handler belong to the whole process, so the
 * tests put them back before they go on.
 */
#include "WIN/win_SafeReplace.h"

#include "GLO/glo_String.h"
#include "TST/tst_Child.h"
#include "TST/tst_FreshProcess.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using win::test::ScratchFolder_t;

// Uses lstat, so a symbolic link is described itself and not what it leads to. When the call fails
// the expectation is recorded and the zeroed struct comes back, so the callers go on with mode 0
// and inode 0.
struct stat Status(const fs::path& path)
{
    struct stat status = {};
    EXPECT_EQ(0, ::lstat(path.c_str(), &status)) << path;
    return status;
}

// The mask drops the file type and keeps the set-ID and sticky bits with the permissions: 0100644
// gives 0644, and 0102750 gives 02750.
mode_t ReplacedMode(const fs::path& path)
{
    return Status(path).st_mode & 07777;
}

// Files may not grow beyond the limit while it lives: a longer write fails with EFBIG.
class FileSizeLimit_t
{
public:
    // Lowers only the soft limit. The hard limit stays as it was, so the destructor can raise the
    // soft one again without privileges.
    explicit FileSizeLimit_t(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        // Ignored before the limit is set: the default action of SIGXFSZ ends the process, and
        // then no write could return EFBIG.
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, mOld.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit_t()
    {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        // The limit is lifted before the handler returns, the reverse of the constructor, so at no
        // moment is the low limit in force with the old handler.
        std::signal(SIGXFSZ, mOldHandler);
    }
    // A copy would restore the old limit at its own end, while the first object still counts on
    // the low one.
    FileSizeLimit_t(const FileSizeLimit_t&) = delete;
    FileSizeLimit_t& operator=(const FileSizeLimit_t&) = delete;

private:
    rlimit mOld = {};
    void (*mOldHandler)(int) = nullptr;
};

TEST(SafeReplace, TheNewFileTakesTheOldFilesMode)
{
    ScratchFolder_t scratch;
    // A fixed creation mode or the umask could explain one of these results but not all four: 0755
    // has execute bits and 0600 has nothing for group and others.
    for (const mode_t mode : {0644, 0640, 0600, 0755})
    {
        SCOPED_TRACE(mode);
        const std::wstring target = scratch.Write("target", "old");
        fs::permissions(scratch.Path("target"), static_cast<fs::perms>(mode));
        win::SafeReplaceBytes(target, "new");
        EXPECT_EQ("new", scratch.Read("target"));
        EXPECT_EQ(mode, ReplacedMode(scratch.Path("target")));
        EXPECT_EQ("target ", scratch.Listing());
    }
}

TEST(SafeReplace, ANewFileFollowsTheUmaskUnlessTheCallerFixesTheMode)
{
    ScratchFolder_t scratch;
    // The umask is shared by the whole process, so it is changed around this one write only. A new
    // file asks for 0666, and 0666 without the bits of 027 is 0640.
    const mode_t old = ::umask(027);
    win::SafeReplaceBytes(scratch.W("new"), "x");
    ::umask(old);
    EXPECT_EQ(0640u, ReplacedMode(scratch.Path("new")));

    const std::wstring shared = scratch.Write("shared", "x");
    fs::permissions(scratch.Path("shared"), static_cast<fs::perms>(0644));
    // The mode given by the caller wins over that of the existing file: 0644 becomes 0600, where
    // the call without a mode would have kept 0644.
    win::SafeReplaceBytes(shared, "private", 0600);
    EXPECT_EQ(0600u, ReplacedMode(scratch.Path("shared")));
    EXPECT_EQ("private", scratch.Read("shared"));
}

TEST(SafeReplace, AFailedWriteLeavesTheTargetByteForByteAndNoTemporaryFile)
{
    ScratchFolder_t scratch;
    const std::string old = "old contents\n";
    const std::string longer(1000, 'n');
    struct Case_t
    {
        // Names the row in the failure trace.
        const char* name;
        std::function<void(const std::wstring&)> replace;
    };
    for (const Case_t& c :
         {Case_t{"writer throws midway",
                 [](const std::wstring& target)
                 {
                     win::SafeReplace(target,
                                      [&](int fd)
                                      {
                                          // The four bytes reach the file before the throw, so
                                          // there is partial output that must neither show in the
                                          // target nor stay beside it.
                                          win::WriteAll(fd, "half", target);
                                          throw std::runtime_error("writer failed");
                                      });
                 }},
          Case_t{"write fails",
                 [&](const std::wstring& target)
                 {
                     // The limit lives inside the lambda, so it is gone before the test reads the
                     // target and before the next row writes a new one. Of the 1000 bytes at most
                     // 16 fit.
                     const FileSizeLimit_t limit(16);
                     win::SafeReplaceBytes(target, longer);
                 }},
          Case_t{"stream write fails", [&](const std::wstring& target)
                 {
                     const FileSizeLimit_t limit(16);
                     // The lambda doesn't look at the stream's state after its output, so the
                     // failure has to come out of SafeReplaceStream itself.
                     win::SafeReplaceStream(target, [&](std::ostream& out) { out << longer; });
                 }}})
    {
        SCOPED_TRACE(c.name);
        const std::wstring target = scratch.Write("target", old);
        fs::permissions(scratch.Path("target"), static_cast<fs::perms>(0644));
        // The inode tells an untouched target from one that was replaced by a file with the same
        // bytes and mode.
        const ino_t inode = Status(scratch.Path("target")).st_ino;
        // Any exception will do here, because the rows fail with different types; the next test
        // checks the types.
        EXPECT_ANY_THROW(c.replace(target));
        EXPECT_EQ(old, scratch.Read("target"));
        EXPECT_EQ(inode, Status(scratch.Path("target")).st_ino);
        EXPECT_EQ(0644u, ReplacedMode(scratch.Path("target")));
        EXPECT_EQ("target ", scratch.Listing());
    }
}

TEST(SafeReplace, WriteFailuresThrowTheFileErrorAndTheWritersOwnErrorPassesThrough)
{
    ScratchFolder_t scratch;
    const std::wstring target = scratch.Write("target", "old");
    {
        // Six bytes against a limit of two. The inner scope lifts the limit before the following
        // writes, which must fail for their own reasons.
        const FileSizeLimit_t limit(2);
        EXPECT_THROW(win::SafeReplaceBytes(target, "longer"), win::FileError_t);
    }
    // A logic_error is no file error, so it shows that the writer's exception arrives with its own
    // type and isn't wrapped.
    EXPECT_THROW(win::SafeReplace(target, [](int) { throw std::logic_error("own"); }),
                 std::logic_error);
    // The folder above the target doesn't exist, so the write can't even make its temporary file
    // there.
    EXPECT_THROW(win::SafeReplaceBytes(scratch.W("missing/target"), "x"), win::FileError_t);
    EXPECT_EQ("old", scratch.Read("target"));
}

TEST(SafeReplace, AStreamWriterCanWriteMoreThanTheBuffer)
{
    ScratchFolder_t scratch;
    const std::string text(200000, 's');
    // The closing 'e' comes after the 200000 letters, so output lost at the end or written out of
    // order would show in the comparison.
    win::SafeReplaceStream(scratch.W("target"), [&](std::ostream& out) { out << text << 'e'; });
    EXPECT_EQ(text + "e", scratch.Read("target"));
}

// The temporary file of a target with the longest name fits beside it, and its name is still
// UTF-8: the target's name is cut at a character, not inside one.
TEST(SafeReplace, TheLongestNameOutsideAsciiHasATemporaryNamedInWholeCharacters)
{
    ScratchFolder_t scratch;
    // The units take 3, 2, 4 and 1 bytes in UTF-8, so a cut at a fixed byte count falls at
    // different places inside their characters.
    for (const std::string& unit : {std::string("\u6771"), std::string("\u00e9"),
                                    std::string("\U0001F600"), std::string("a")})
    {
        std::string name;
        // Fills up to 251 bytes, which leaves four for ".opf" within the usual limit of 255. The
        // three-byte unit fits 83 times (249 bytes), so that name has 253 bytes; the letter "a"
        // reaches exactly 255.
        while (name.size() + unit.size() <= 251)
            name += unit;
        name += ".opf";
        std::vector<std::string> beside;
        win::SafeReplace(win::WidePath(scratch.Path() / name),
                         [&](int fd)
                         {
                             win::WriteAll(fd, "x", L"t");
                             // The folder is listed from inside the writer, because the temporary
                             // file is there only while the write is under way.
                             for (const fs::directory_entry& entry :
                                  fs::directory_iterator(scratch.Path()))
                                 beside.push_back(entry.path().filename().native());
                         });
        EXPECT_EQ(scratch.Read(name), "x");
        // Targets of earlier rounds are still in the folder, but none of them begins with a dot.
        const auto temporary =
            std::find_if(beside.begin(), beside.end(),
                         [](const std::string& entry) { return entry.starts_with("."); });
        ASSERT_NE(temporary, beside.end()) << name;
        // Decoding to wide text and encoding again must give the same bytes, which is how the name
        // is checked for whole characters.
        EXPECT_EQ(glo::Utf8(glo::FromUtf8(*temporary)), *temporary) << *temporary;
    }
}

TEST(SafeReplace, ASymbolicLinkOrAFolderAtTheTargetIsRefused)
{
    ScratchFolder_t scratch;
    scratch.Write("elsewhere", "kept");
    fs::create_symlink(scratch.Path("elsewhere"), scratch.Path("link"));
    // A write through this link would create "missing", and the listing at the end would show it.
    fs::create_symlink(scratch.Path("missing"), scratch.Path("dangling"));
    fs::create_directory(scratch.Path("folder"));
    for (const char* name : {"link", "dangling", "folder"})
    {
        SCOPED_TRACE(name);
        EXPECT_THROW(win::SafeReplaceBytes(scratch.W(name), "new"), win::FileError_t);
    }
    EXPECT_EQ("kept", scratch.Read("elsewhere"));
    EXPECT_TRUE(fs::is_symlink(scratch.Path("link")));
    // The link must still lead to the same place: a refusal that replaced it or wrote through it
    // would change this or the kept text.
    EXPECT_EQ(scratch.Path("elsewhere"), fs::read_symlink(scratch.Path("link")));
    EXPECT_TRUE(fs::is_symlink(scratch.Path("dangling")));
    EXPECT_EQ("dangling elsewhere folder link ", scratch.Listing());
}

TEST(SafeReplace, TheOwnerIsKeptWhereAllowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    ScratchFolder_t scratch;
    const std::wstring target = scratch.Write("target", "old");
    // The owner is set before the mode, since chown clears the set-group-ID bit of a file that its
    // group may execute. In the other order 02750 would already be 0750 before the replace.
    ASSERT_EQ(0, ::chown(scratch.Path("target").c_str(), 1234, 2345));
    ASSERT_EQ(0, ::chmod(scratch.Path("target").c_str(), 02750));
    win::SafeReplaceBytes(target, "new");
    const struct stat status = Status(scratch.Path("target"));
    EXPECT_EQ(1234u, status.st_uid);
    EXPECT_EQ(2345u, status.st_gid);
    EXPECT_EQ(02750u, status.st_mode & 07777);
}

TEST(SafeReplace, ACopyTakesTheSourcesModeAndTimes)
{
    ScratchFolder_t scratch;
    const std::wstring source = scratch.Write("source", "copied");
    fs::permissions(scratch.Path("source"), static_cast<fs::perms>(0750));
    // Thirty hours back, so a target that merely carries the time of the copy can't pass for one
    // that took the source's time.
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(30);
    fs::last_write_time(scratch.Path("source"), written);
    const std::wstring target = scratch.Write("target", "old");
    win::SafeReplaceCopy(source, target);
    EXPECT_EQ("copied", scratch.Read("target"));
    EXPECT_EQ(0750u, ReplacedMode(scratch.Path("target")));
    EXPECT_EQ(written, fs::last_write_time(scratch.Path("target")));

    // A name that doesn't exist, a folder and a device: each is refused before the target changes,
    // as the "copied" read below shows.
    for (const std::wstring& bad : {scratch.W("missing"), scratch.W(), std::wstring(L"/dev/null")})
        EXPECT_THROW(win::SafeReplaceCopy(bad, target), win::FileError_t);
    EXPECT_EQ("copied", scratch.Read("target"));
    EXPECT_EQ("source target ", scratch.Listing());
}

// A named pipe as a copy's source is refused at once, also on the road of the file operations'
// copy: opening it to read would wait for a writer that may never come.
TEST(SafeReplace, ACopyFromANamedPipeIsRefusedWithoutWaiting)
{
    ScratchFolder_t scratch;
    ASSERT_EQ(0, ::mkfifo(scratch.Path("pipe").c_str(), 0600));
    const std::wstring target = scratch.Write("target", "old");
    struct Outcome_t
    {
        std::wstring told;
        // Starts as true, so the check for false passes only on the answer of CopyFile. In the
        // same way an empty mTold text would not match the expected message.
        bool copied = true;
    };
    // Runs on a thread of its own, so that a copy stuck in opening the pipe can be noticed and set
    // free by the test.
    std::future<Outcome_t> outcome =
        std::async(std::launch::async,
                   [&]
                   {
                       Outcome_t seen;
                       try
                       {
                           win::SafeReplaceCopy(scratch.W("pipe"), target);
                       }
                       catch (const win::FileError_t& error)
                       {
                           seen.told = win::FailureCause(error);
                       }
                       seen.copied = win::CopyFile(scratch.W("pipe"), scratch.W("copy"));
                       return seen;
                   });
    // The future of std::async waits for its task when it is destroyed, so failing at once would
    // hang the test. The loop below first frees the task.
    if (outcome.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    {
        // Let each waiting copy go, so that the test ends.
        while (outcome.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        {
            // With O_NONBLOCK this open succeeds only while a reader has the pipe open or waits to
            // open it; otherwise it fails at once and the loop tries again. Closing then gives the
            // reader an end of file. It repeats because both copies in the task may wait, one
            // after the other.
            const int writer =
                ::open(scratch.Path("pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
        FAIL() << "the copy waited for a writer of the pipe";
    }
    const Outcome_t seen = outcome.get();
    EXPECT_EQ(scratch.W("pipe") + L" is not a regular file.", seen.told);
    EXPECT_FALSE(seen.copied);
    EXPECT_EQ("old", scratch.Read("target"));
    EXPECT_EQ("pipe target ", scratch.Listing());
}

// A write of the target in a process forked from this one, halted in its writer once the bytes
// are written: alive until it is ended by SIGKILL (End, or the end of the scope). Meant for a
// process of the test's own, which runs no other thread (InFreshProcess).
class HaltedWriter_t
{
public:
    // Returns once the child has either reported that its bytes are written or gone away without a
    // report; Halted tells which.
    HaltedWriter_t(const std::wstring& target, const std::string& bytes)
    {
        int ends[2] = {-1, -1};
        EXPECT_EQ(0, ::pipe2(ends, O_CLOEXEC));
        const win::Descriptor_t ready(ends[0]);
        win::Descriptor_t told(ends[1]);
        mWriter.emplace(
            [&]
            {
                // A failed write ends the child's body without the byte on the pipe, and the
                // parent then reads an end of file instead of "w".
                try
                {
                    win::SafeReplace(target,
                                     [&](int fd)
                                     {
                                         win::WriteAll(fd, bytes, target);
                                         // Sent after the bytes are in the file, so a parent that
                                         // has read it knows the hidden file exists and is filled.
                                         win::WriteAll(told.Get(), "w", L"pipe");
                                         // Pause returns after a handled signal, so it is called
                                         // again: the writer must not return, as the replace would
                                         // then be completed.
                                         for (;;)
                                             ::pause();
                                     });
                }
                catch (...)
                {
                }
            });
        // The parent gives up its own writing end. While it held one, the read below would wait
        // forever if the child ended without writing.
        told.Close();
        char seen = 0;
        // One byte means halted; 0 (end of file) or -1 (an error) leaves it false.
        mHalted = ::read(ready.Get(), &seen, 1) == 1;
    }

    // Tells what was reached during construction, and so stays true after End.
    bool Halted() const { return mHalted; }
    void End() { mWriter.reset(); }

private:
    // Optional, so that End can destroy the child before the scope closes.
    std::optional<tst::Child_t> mWriter;
    bool mHalted = false;
};

// The names in the folder that begin with the text.
std::vector<std::string> NamesBeginning(const fs::path& folder, const std::string& begin)
{
    // The order of a directory iteration is unspecified, so the callers check that there is one
    // name before they take the first.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(begin))
            names.push_back(entry.path().filename().string());
    return names;
}

// What writes that ended in their middle leave beside a target (their hidden file), the next
// write of that name removes: only a regular file of the process's user, named exactly as that
// target's hidden files are, that no writer holds, whatever its age. Anything else of that
// pattern stays and is named in the log; a live writer's file stays unnamed until the writer
// is gone, and names of another pattern stay unnamed.
TEST(SafeReplace, TheNextWriteOfANameRemovesOnlyTheHiddenFilesThatEndedWritesOfItLeft)
{
    tst::InFreshProcess(
        []
        {
            ScratchFolder_t scratch;
            const std::wstring target = scratch.Write("target", "old");
            {
                // The end of this scope kills the writer in its middle, so none of its cleanup
                // runs and its hidden file stays.
                HaltedWriter_t killed(target, std::string(4096, 'k'));
                ASSERT_TRUE(killed.Halted());
            }
            const std::vector<std::string> left = NamesBeginning(scratch.Path(), ".target.");
            ASSERT_EQ(1u, left.size());
            EXPECT_EQ("old", scratch.Read("target"));
            HaltedWriter_t live(target, "live");
            ASSERT_TRUE(live.Halted());
            std::vector<std::string> hidden = NamesBeginning(scratch.Path(), ".target.");
            // The live writer's own replace may have removed the first leftover already or not.
            // Erasing that name if present leaves the live writer's file in either case.
            std::erase(hidden, left.front());
            ASSERT_EQ(1u, hidden.size());
            const std::string held = hidden.front();

            // Switched on before the write under test, whose messages are read back from the log
            // further down.
            win::Registry().mShowDebug.Set(true);
            ASSERT_TRUE(win::DebugServer().Enabled());
            const bool root = ::geteuid() == 0;
            // Each row puts one entry beside the target that the sweep must leave. The first four
            // match the pattern, with eight characters after ".target.", but aren't regular files
            // of this user, so they are named in the log. ".target.Leftover9" has nine characters
            // and ".other.Leftover" another beginning, so they go unmentioned.
            const struct
            {
                const char* what;
                std::string name;
                bool named;
                std::function<void(const fs::path&)> make;
            } rows[] = {
                {"another user's", ".target.Others00", true,
                 [&](const fs::path& path)
                 {
                     scratch.Write(path.filename().string(), "theirs");
                     EXPECT_EQ(0, ::chown(path.c_str(), 65534, 65534));
                 }},
                {"a link", ".target.LinkLink", true,
                 [&](const fs::path& path) { fs::create_symlink(scratch.Path("linked"), path); }},
                {"a folder", ".target.Folder00", true,
                 [&](const fs::path& path)
                 { scratch.Write(path.filename().string() + "/inside", "kept"); }},
                {"a named pipe", ".target.PipePipe", true,
                 [&](const fs::path& path) { EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600)); }},
                {"another target's", ".other.Leftover", false,
                 [&](const fs::path& path) { scratch.Write(path.filename().string(), "x"); }},
                {"one letter longer", ".target.Leftover9", false,
                 [&](const fs::path& path) { scratch.Write(path.filename().string(), "x"); }},
            };
            // The planted link leads here, so a sweep that acted through the link would damage
            // this file.
            scratch.Write("linked", "kept");
            for (const auto& row : rows)
                if (root || row.what != std::string("another user's"))
                    row.make(scratch.Path(row.name));

            win::SafeReplaceBytes(target, "new");
            EXPECT_EQ("new", scratch.Read("target"));
            // Asks about the name itself without following links, so a dangling link would still
            // count as present.
            EXPECT_FALSE(fs::exists(fs::symlink_status(scratch.Path(left.front()))));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scratch.Path(held))));
            std::ifstream in(win::FsPath(win::DebugServer().Path()), std::ios::binary);
            const std::string log{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
            for (const auto& row : rows)
            {
                SCOPED_TRACE(row.what);
                if (!root && row.what == std::string("another user's"))
                    continue;
                EXPECT_TRUE(fs::exists(fs::symlink_status(scratch.Path(row.name))));
                // Compares two truths: the message must be there for a row marked as named and
                // must be absent for the others.
                EXPECT_EQ(row.named, log.find("Left the hidden file " + row.name +
                                              " of an earlier write "
                                              "beside " +
                                              glo::Utf8(target) + ": ") != std::string::npos)
                    << log;
            }
            // Neither the file that a live writer holds nor the leftover that was removed is worth
            // a message.
            EXPECT_EQ(std::string::npos, log.find(held));
            EXPECT_EQ(std::string::npos, log.find(left.front()));
            EXPECT_EQ("kept", scratch.Read("linked"));
            EXPECT_EQ("kept", scratch.Read(".target.Folder00/inside"));

            // Once its writer is gone, the live writer's file is a leftover too.
            live.End();
            win::SafeReplaceBytes(target, "newer");
            EXPECT_EQ("newer", scratch.Read("target"));
            EXPECT_FALSE(fs::exists(fs::symlink_status(scratch.Path(held))));
            // The full listing also proves that the two later writes left no hidden file of their
            // own.
            EXPECT_EQ(std::string(".other.Leftover .target.Folder00 .target.Leftover9 "
                                  ".target.LinkLink ") +
                          (root ? ".target.Others00 " : "") + ".target.PipePipe linked target ",
                      scratch.Listing());
            // Skipped only at the end, so the rows that need no root have been checked by then.
            if (!root)
                GTEST_SKIP() << "only root may give a file to another user: the other rows "
                                "passed, the row of another user's file was left out";
        });
}

// Writes of one name at once, each listing the folder for leftovers while the others make
// their hidden files: a sweep that takes a file its writer has just made, before the writer
// holds it, must not fail that write. Every write succeeds and none leaves a file beside.
TEST(SafeReplace, WritesOfOneNameAtOnceNeverTakeEachOthersHiddenFile)
{
    ScratchFolder_t scratch;
    const std::wstring target = scratch.Write("target", "old");
    std::atomic<int> failed{0};
    {
        // The threads join when this scope closes, so the count and the folder are read after all
        // 600 writes (4 times 150) are done.
        std::vector<std::jthread> writers;
        for (int i = 0; i < 4; ++i)
            writers.emplace_back(
                [&]
                {
                    for (int write = 0; write < 150; ++write)
                        try
                        {
                            win::SafeReplaceBytes(target, "new");
                        }
                        catch (const win::FileError_t&)
                        {
                            // Counted instead of checked on the spot, since an exception that left
                            // a thread's function would end the whole process.
                            ++failed;
                        }
                });
    }
    EXPECT_EQ(0, failed.load());
    EXPECT_EQ("new", scratch.Read("target"));
    EXPECT_EQ("target ", scratch.Listing());
}
} // namespace
