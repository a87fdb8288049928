// A file of the user's read once: a change while it is read is told exactly when the bytes read
// are not the file's at the end, whether it was written just before its open or long before.

#include "POI/poi_RegularFile.h"

#include "poi_TestFixtures.h"

#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "TST/tst_Mount.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace poi;
using test::WriteOver;

// Waits until the file's last change lies gcQuietSeconds in the past.
void WaitUntilQuiet(const std::filesystem::path& path)
{
    struct stat status = {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    const std::chrono::system_clock::time_point changed{
        std::chrono::seconds(status.st_ctim.tv_sec) +
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds(status.st_ctim.tv_nsec))};
    std::this_thread::sleep_until(changed + std::chrono::seconds(gcQuietSeconds) +
                                  std::chrono::milliseconds(100));
}

// Reads count bytes, as far as the end.
void ReadBytes(RegularFile_t& file, std::size_t count)
{
    std::vector<char> bytes(count);
    std::size_t got = 0;
    for (std::size_t n = 1; got < bytes.size() && n > 0; got += n)
        n = file.Read(bytes.data() + got, bytes.size() - got);
    ASSERT_EQ(got, count);
}

// The bytes this thread has read through the system so far.
std::uint64_t BytesReadByThisThread()
{
    std::ifstream io("/proc/thread-self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar: ", 0) == 0)
            return std::stoull(line.substr(7));
    ADD_FAILURE() << "no rchar in /proc/thread-self/io";
    return 0;
}

TEST(RegularFile, AChangeIsToldExactlyWhenTheBytesReadAreNotTheFiles)
{
    const std::string text(200000, 'a');
    struct Case_t
    {
        const char* name;
        std::size_t readBefore; // bytes read before the change
        std::function<void(const tst::ScratchFolder_t&, const std::filesystem::path&)> change;
        bool readToEnd; // after the change, as a CSV reader does; else the reader stops
        bool told;
    };
    const auto over = [](std::uint64_t offset, const std::string& bytes, bool keepTime)
    {
        return [=](const tst::ScratchFolder_t&, const std::filesystem::path& path)
        { WriteOver(path, offset, bytes, keepTime); };
    };
    const auto append = [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
    { std::ofstream(path, std::ios::app | std::ios::binary) << "more"; };
    // One byte, as far as the look past the end reaches.
    const auto appendOne = [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
    { std::ofstream(path, std::ios::app | std::ios::binary) << "0"; };
    const Case_t cases[] = {
        {"written over where read, at the same size and time", 1000, over(10, "b", true), true,
         true},
        {"written over where read, then back", 1000,
         [&](const tst::ScratchFolder_t&, const std::filesystem::path& path)
         {
             WriteOver(path, 10, "b", false);
             WriteOver(path, 10, "a", false);
         },
         true, false},
        {"written over where not yet read", 1000, over(150000, "b", false), true, false},
        {"written over where the reader never went", 1000, over(150000, "b", false), false, false},
        {"cut", 1000,
         [](const tst::ScratchFolder_t&, const std::filesystem::path& path)
         { std::filesystem::resize_file(path, 500); },
         true, true},
        {"grown, and read to its new end", 1000, append, true, false},
        {"grown after its end was read", text.size(), append, false, true},
        {"grown by one byte after its end was read", text.size(), appendOne, false, true},
        {"grown by one byte while the reader had stopped", 1000, appendOne, false, true},
        {"grown by one byte, and read to its new end", 1000, appendOne, true, false},
        {"grown while the reader had stopped", 1000, append, false, true},
        {"another file renamed over it", 1000,
         [](const tst::ScratchFolder_t& folder, const std::filesystem::path& path)
         {
             folder.Write("other", "other");
             std::filesystem::rename(folder.Path("other"), path);
         },
         true, false},
        {"left as it was, the reader stopped", 1000,
         [](const tst::ScratchFolder_t&, const std::filesystem::path&) {}, false, false},
    };
    // Each case on files written just before they are opened, then on files left alone long
    // enough that their state at the open tells whether they were written since.
    for (const bool quiet : {false, true})
    {
        SCOPED_TRACE(quiet ? "written long before its open" : "written just before its open");
        const tst::ScratchFolder_t folder;
        std::vector<std::wstring> paths;
        for (std::size_t i = 0; i < std::size(cases); ++i)
            paths.push_back(folder.Write(std::to_string(i) + ".csv", text));
        if (quiet)
            WaitUntilQuiet(folder.Path(std::to_string(std::size(cases) - 1) + ".csv"));
        for (std::size_t i = 0; i < std::size(cases); ++i)
        {
            const Case_t& c = cases[i];
            SCOPED_TRACE(c.name);
            RegularFile_t file(paths[i]);
            ReadBytes(file, c.readBefore);
            c.change(folder, folder.Path(std::to_string(i) + ".csv"));
            std::vector<char> piece(64 * 1024);
            while (c.readToEnd && file.Read(piece.data(), piece.size()) > 0)
            {
            }
            try
            {
                file.RequireUnchanged();
                EXPECT_FALSE(c.told);
            }
            catch (const SourceError_t& error)
            {
                EXPECT_TRUE(c.told) << glo::Utf8(error.Reason());
                EXPECT_EQ(error.Reason(), paths[i] + L": changed while it was read");
            }
        }
    }
}

// A file's bytes through a shared mapping of it, written once at the start, as a program
// that keeps the file mapped writes it.
class Mapped_t
{
public:
    explicit Mapped_t(const std::filesystem::path& path, std::size_t size)
        : mFd(::open(path.c_str(), O_RDWR | O_CLOEXEC)), mSize(size)
    {
        EXPECT_GE(mFd, 0) << path;
        void* bytes = ::mmap(nullptr, mSize, PROT_READ | PROT_WRITE, MAP_SHARED, mFd, 0);
        EXPECT_NE(bytes, MAP_FAILED) << path;
        mBytes = bytes == MAP_FAILED ? nullptr : static_cast<char*>(bytes);
        Write(0, 'a');
    }
    ~Mapped_t()
    {
        if (mBytes != nullptr)
            ::munmap(mBytes, mSize);
        ::close(mFd);
    }
    Mapped_t(const Mapped_t&) = delete;
    Mapped_t& operator=(const Mapped_t&) = delete;

    void Write(std::size_t offset, char byte)
    {
        if (mBytes != nullptr)
            mBytes[offset] = byte;
    }

private:
    int mFd;
    std::size_t mSize;
    char* mBytes = nullptr;
};

// A file system that writes no page back (tmpfs, ramfs, an overlay upon a tmpfs) leaves a page
// once written through a shared mapping open to that mapping: written again, however long
// after, it sets no time. A file there rewritten so while it is read, or after its read, is
// told all the same.
TEST(RegularFile, ARewriteThroughAMappingIsToldWhereItSetsNoTime)
{
    const tst::ScratchFolder_t scratch;
    const std::string text(200000, 'a');
    tst::WhereItMayMount(
        [&]
        {
            const tst::Mount_t tmpfs(scratch.Path("tmpfs"),
                                     "mount -t tmpfs tmpfs " + tst::Quoted(scratch.Path("tmpfs")));
            const tst::Mount_t ramfs(scratch.Path("ramfs"),
                                     "mount -t ramfs ramfs " + tst::Quoted(scratch.Path("ramfs")));
            if (!tmpfs.Mounted())
                GTEST_SKIP() << "no tmpfs can be mounted here";
            std::filesystem::create_directories(scratch.Path("tmpfs/upper"));
            std::filesystem::create_directories(scratch.Path("tmpfs/work"));
            std::filesystem::create_directories(scratch.Path("lower"));
            const tst::Mount_t overlay(
                scratch.Path("overlay"),
                "mount -t overlay overlay -o lowerdir=" + tst::Quoted(scratch.Path("lower")) +
                    ",upperdir=" + tst::Quoted(scratch.Path("tmpfs/upper")) +
                    ",workdir=" + tst::Quoted(scratch.Path("tmpfs/work")) + " " +
                    tst::Quoted(scratch.Path("overlay")));
            // Where each moment's file lies; ramfs and the overlay where they could be had.
            std::vector<std::string> places = {"tmpfs"};
            for (const auto& [place, mount] :
                 {std::pair{"ramfs", &ramfs}, std::pair{"overlay", &overlay}})
                if (mount->Mounted())
                    places.push_back(place);
                else
                    std::cout << "No " << place << " can be mounted here: not tried.\n";
            const std::size_t rewritten = 10;
            std::vector<std::pair<std::string, std::unique_ptr<Mapped_t>>> files;
            for (const std::string& place : places)
                for (const char* moment : {"while", "after"})
                {
                    const std::string name = place + "/" + moment + ".csv";
                    scratch.Write(name, text);
                    files.emplace_back(name,
                                       std::make_unique<Mapped_t>(scratch.Path(name), text.size()));
                }
            // The first writes' times lie long before the opens.
            WaitUntilQuiet(scratch.Path(files.back().first));
            for (auto& [name, mapped] : files)
            {
                SCOPED_TRACE(name);
                RegularFile_t file(scratch.W(name));
                const bool whileRead = name.ends_with("while.csv");
                ReadBytes(file, whileRead ? 1000 : text.size());
                mapped->Write(rewritten, 'b');
                ReadBytes(file, whileRead ? text.size() - 1000 : 0);
                EXPECT_THROW(file.RequireUnchanged(), ChangedWhileRead_t);
            }
        });
}

// The check costs a second read only where the file's state cannot tell: a file read whole
// and left alone since long before its open is not read again, one written just before is.
TEST(RegularFile, OnlyAFileThatMayHaveChangedUnseenIsReadAgain)
{
    const tst::ScratchFolder_t folder;
    struct statfs fileSystem = {};
    ASSERT_EQ(::statfs(folder.Path().c_str(), &fileSystem), 0);
    if (fileSystem.f_type == TMPFS_MAGIC || fileSystem.f_type == RAMFS_MAGIC ||
        fileSystem.f_type == OVERLAYFS_SUPER_MAGIC)
        GTEST_SKIP() << "the temporary folder lies on a tmpfs, a ramfs or an overlay, where every "
                        "file is read again";
    const std::string text(200000, 'a');
    const std::wstring old = folder.Write("old.csv", text);
    WaitUntilQuiet(folder.Path("old.csv"));
    const std::wstring fresh = folder.Write("fresh.csv", text);
    for (const auto& [path, readAgain] : {std::pair{fresh, true}, std::pair{old, false}})
    {
        SCOPED_TRACE(glo::Utf8(path));
        RegularFile_t file(path);
        ReadBytes(file, text.size());
        const std::uint64_t before = BytesReadByThisThread();
        file.RequireUnchanged();
        const std::uint64_t read = BytesReadByThisThread() - before;
        if (readAgain)
            EXPECT_GE(read, text.size());
        else
            EXPECT_LT(read, text.size() / 100);
    }
}
} // namespace
