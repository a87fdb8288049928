// A CSV or GPX source written over while the POI build reads it, at a moment the input picks:
// the build must tell "changed while it was read" exactly when the bytes it read are not the
// file's, keep the points of what it read otherwise, and never crash. The POI file it writes is
// read back: a source told as changed gives it no point.
//
// The input: a byte of flags (bit 0: GPX, else CSV; bits 1-2: the change: 0 bytes written
// over at the offset, 1 the file cut at the offset and the bytes written there, 2 another file
// renamed over it, 3 none; bit 3: the file's times given back after the change; bit 4: the
// source taken as left alone since long before its open, so that the build trusts its state
// and reads it only once where nothing moved it), when the
// change is made (0 to 239: at the build's first progress report once it has read that many
// 239ths of the source, its last report of the source at the latest, while the source is still
// open; 240 to 255: after the source's read, as the build begins the other source), where in
// the source it is made (16 bits, little-endian: a fraction of the size plus one), how many
// times the body is repeated more (to reach past the pieces the build reads in), the body's
// length (16 bits), the body, then the bytes of the change. A CSV source is the body,
// repeated. A GPX source holds a waypoint for each line of the body, repeated, named by the
// line's text, within a root "gpx": well-formed whatever the bytes, so that its read reaches
// its progress reports (every few thousand nodes and at its end) as a CSV file's does.
//
// A source is written just before its build, and nothing sets a change time back: the build
// takes one left alone (poi_RegularFile.h) only by its open's clock, which this target sets a
// minute ahead of the system's for an input of bit 4, wherever its files lie (a tmpfs too). It
// keeps the rest of that road's argument itself: it waits until the system's coarse clock has
// passed the source's change time before the build opens it, and changes the source only by
// writes, cuts and renames, each of which then sets a later change time.
#include "fuzz_Target.h"

#include "POI/poi_Category.h"
#include "POI/poi_FileInfo.h"
#include "POI/poi_OpfBuild.h"
#include "POI/poi_OpfFormat.h"
#include "POI/poi_Point.h"
#include "POI/poi_RegularFile.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Sources past this are cut: a few of the build's pieces of 64 KiB.
constexpr std::size_t gcMaxSourceBytes = 256 * 1024;
constexpr std::size_t gcHeaderBytes = 7;
// The moment byte from which the change is made after the source's read.
constexpr unsigned gcAfterTheRead = 240;

enum class Change_t : std::uint8_t
{
    eWriteOver,
    eCutAndWrite,
    eRenameOver,
    eNone
};

// A minute ahead of the system's real-time clock.
struct timespec ClockAhead()
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec += 60;
    return now;
}

// The build's opens read ClockAhead while it lives, where asked; the system's clock after.
class OpenClockAhead_t
{
public:
    explicit OpenClockAhead_t(bool ahead)
    {
        if (ahead)
            poi::SetOpenClock(ClockAhead);
    }
    ~OpenClockAhead_t() { poi::SetOpenClock(nullptr); }
    OpenClockAhead_t(const OpenClockAhead_t&) = delete;
    OpenClockAhead_t& operator=(const OpenClockAhead_t&) = delete;
};

const tst::ScratchFolder_t& Folder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Where the build has read the file up to: the offset of its descriptor of the file at the
// path (known by its device and inode, however the path is reached); -1 when it holds none
// open (its read is over, or not begun).
long long ReadOffsetOf(const std::filesystem::path& path)
{
    struct stat file = {};
    if (::stat(path.c_str(), &file) != 0)
        return -1;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat open = {};
        if (::fstat(fd, &open) != 0 || open.st_dev != file.st_dev || open.st_ino != file.st_ino)
            continue;
        const off_t offset = ::lseek(fd, 0, SEEK_CUR);
        if (offset >= 0)
            return offset;
    }
    return -1;
}

// The GPX source of the body's lines, each a waypoint named by its text: markup characters
// and bytes outside ASCII as character references, controls as spaces.
std::string GpxOf(const std::string& body, std::size_t repeats)
{
    std::string gpx = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    std::size_t number = 0;
    for (std::size_t i = 0; i < repeats && gpx.size() <= gcMaxSourceBytes; ++i)
        for (std::size_t start = 0; start < body.size() && gpx.size() <= gcMaxSourceBytes;)
        {
            const std::size_t end = std::min(body.find('\n', start), body.size());
            std::string name;
            for (const char c : std::string_view(body).substr(start, end - start))
            {
                const auto byte = static_cast<unsigned char>(c);
                if (byte >= 0x80 || c == '&' || c == '<' || c == '>')
                    name += "&#" + std::to_string(byte) + ";";
                else
                    name += byte < 0x20 ? ' ' : c;
            }
            gpx += "<wpt lat=\"" + std::to_string(number % 90) + "." + std::to_string(end - start) +
                   "\" lon=\"" + std::to_string(number % 180) + "\"><name>" + name +
                   "</name></wpt>\n";
            ++number;
            start = end + 1;
        }
    return gpx + "</gpx>\n";
}

using FilePoints_t = std::vector<std::pair<std::wstring, std::vector<poi::Point_t>>>;

// The points of each category of the POI file at the path, as the program reads the file, with
// the category's name.
FilePoints_t PointsOf(const std::filesystem::path& path)
{
    FilePoints_t categories;
    for (const poi::Category_t& category : poi::ReadOpfFile(win::WidePath(path), false).mCategories)
    {
        std::vector<poi::Point_t> points;
        category.mPoints->ForEach([&points](const poi::Point_t& point)
                                  { points.push_back(point); });
        categories.emplace_back(category.mName, std::move(points));
    }
    return categories;
}

// The same categories with the same points, field by field.
bool SamePoints(const FilePoints_t& one, const FilePoints_t& other)
{
    const auto same = [](const poi::Point_t& a, const poi::Point_t& b)
    {
        return a.mPosition == b.mPosition && a.mName == b.mName && a.mComment == b.mComment &&
               a.mProximity.IsKnown() == b.mProximity.IsKnown() &&
               (!a.mProximity.IsKnown() || a.mProximity.Value() == b.mProximity.Value()) &&
               a.mStreetAddress == b.mStreetAddress && a.mPhones == b.mPhones;
    };
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [&same](const auto& a, const auto& b)
                      {
                          return a.first == b.first &&
                                 std::equal(a.second.begin(), a.second.end(), b.second.begin(),
                                            b.second.end(), same);
                      });
}

void Fail(const char* what)
{
    std::fprintf(stderr, "PoiChangingSource: %s\n", what);
    std::abort();
}

// Waits until the system's coarse clock, which a change's time is no earlier than, lies past
// the file's change time.
void WaitPastChangeTime(const std::filesystem::path& path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        Fail("the source cannot be looked at");
    for (;;)
    {
        struct timespec now = {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > status.st_ctim.tv_sec ||
            (now.tv_sec == status.st_ctim.tv_sec && now.tv_nsec > status.st_ctim.tv_nsec))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The build's progress, which makes the change at its first report once it has read kib of
// the source (which it reads first), or, given none, as it begins to read the other source.
class ChangingProgress_t : public thr::PhasedProgress_t<poi::BuildPhase_t>
{
public:
    ChangingProgress_t(std::optional<std::uint32_t> kib, std::function<void()> change)
        : mKib(kib), mChange(std::move(change))
    {
    }

    using thr::PhasedProgress_t<poi::BuildPhase_t>::Completed;
    void Completed(std::uint32_t kib) override
    {
        thr::PhasedProgress_t<poi::BuildPhase_t>::Completed(kib);
        if (mKib && Phase() == poi::BuildPhase_t::eReading && kib >= *mKib)
            Change();
    }

    // Told each of the build's messages, one as it begins each source, one as it checks the
    // file it wrote: the second is told as it begins the other source.
    void Told()
    {
        if (++mMessages == 2 && !mKib)
            Change();
    }

private:
    void Change()
    {
        if (mChange)
            std::exchange(mChange, nullptr)();
    }

    std::optional<std::uint32_t> mKib;
    unsigned mMessages = 0;
    std::function<void()> mChange;
};

poi::BuildResult_t Build(const std::filesystem::path& source, ChangingProgress_t& progress)
{
    const std::filesystem::path kept = Folder().Path("Kept.csv");
    static const bool written = (WriteFile(kept, "1,2,Kept\n"), true);
    (void)written;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    return poi::BuildOpfFile(
        {poi::FileInfoFromName(win::WidePath(source)), poi::FileInfoFromName(win::WidePath(kept))},
        win::WidePath(Folder().Path("out.opf")), progress, cancel,
        [&progress](const std::wstring&) { progress.Told(); });
}
} // namespace

KELVANE_FUZZ_TARGET(PoiChangingSource, data, size)
{
    if (size < gcHeaderBytes)
        return 0;
    const bool gpx = (data[0] & 1) != 0;
    const auto change = static_cast<Change_t>((data[0] >> 1) & 3);
    const bool keepTime = (data[0] & 8) != 0;
    const bool quiet = (data[0] & 16) != 0;
    const unsigned at = data[1];
    const std::uint64_t where = data[2] | data[3] << 8;
    const std::size_t repeats = 1 + std::size_t{data[4]};
    const std::size_t bodyBytes =
        std::min<std::size_t>(data[5] | data[6] << 8, size - gcHeaderBytes);
    const std::string body(reinterpret_cast<const char*>(data) + gcHeaderBytes, bodyBytes);
    const std::string patch(reinterpret_cast<const char*>(data) + gcHeaderBytes + bodyBytes,
                            size - gcHeaderBytes - bodyBytes);
    std::string original;
    if (gpx)
        original = GpxOf(body, repeats);
    else
        for (std::size_t i = 0; i < repeats && original.size() + body.size() <= gcMaxSourceBytes;
             ++i)
            original += body;
    const auto offset = static_cast<std::size_t>(where * (original.size() + 1) >> 16);
    const std::uint32_t sourceKib = static_cast<std::uint32_t>(original.size() / 1024);
    const std::optional<std::uint32_t> changeKib =
        at < gcAfterTheRead ? std::optional<std::uint32_t>(at * sourceKib / (gcAfterTheRead - 1))
                            : std::nullopt;

    const std::filesystem::path source = Folder().Path(gpx ? "Source.gpx" : "Source.csv");
    WriteFile(source, original);
    const OpenClockAhead_t clock(quiet);
    if (quiet)
        WaitPastChangeTime(source);
    // The bytes the build has read when the change is made, and whether its read still went on.
    long long readAt = -1;
    bool changed = false;
    ChangingProgress_t progress(
        changeKib,
        [&]
        {
            readAt = ReadOffsetOf(source);
            struct stat before = {};
            if (::stat(source.c_str(), &before) != 0)
                Fail("the source cannot be looked at");
            if (change == Change_t::eRenameOver)
            {
                std::string other = original;
                other.replace(offset, std::min(patch.size(), other.size() - offset), patch);
                WriteFile(Folder().Path("Other"), other);
                std::filesystem::rename(Folder().Path("Other"), source);
                return;
            }
            if (change == Change_t::eNone)
                return;
            const int fd = ::open(source.c_str(), O_WRONLY);
            if (fd < 0 ||
                (change == Change_t::eCutAndWrite &&
                 ::ftruncate(fd, static_cast<off_t>(offset)) != 0) ||
                ::pwrite(fd, patch.data(), patch.size(), static_cast<off_t>(offset)) !=
                    static_cast<ssize_t>(patch.size()))
                Fail("the source cannot be written");
            if (keepTime)
            {
                const struct timespec times[2] = {before.st_atim, before.st_mtim};
                if (::futimens(fd, times) != 0)
                    Fail("the source's times cannot be given back");
            }
            ::close(fd);
            changed = true;
        });
    const poi::BuildResult_t result = Build(source, progress);
    const bool told =
        std::find(result.mLeftOut.begin(), result.mLeftOut.end(),
                  win::WidePath(source) + L": changed while it was read") != result.mLeftOut.end();

    // What the build read: the original as far as it had read it, then the file as it is now,
    // to its end; a reader that stopped before the end reads on no further than one byte past
    // the size the file was opened with, which tells a file grown after its end was seen.
    bool mustTell = false;
    bool mayTell = false;
    if (changed && readAt >= 0)
    {
        const std::string now = Contents(source);
        const auto read = static_cast<std::size_t>(readAt);
        mustTell = read > now.size() || now.compare(0, read, original, 0, read) != 0;
        mayTell = mustTell || now.size() > original.size();
    }
    if (told && !mayTell)
        Fail("a source read as the file is was told as changed while it was read");
    if (!told && mustTell)
        Fail("a source whose bytes read are not the file's was not told as changed");

    // The file as the program reads it: a source told as changed gives it no point, the other
    // source keeps its own.
    const auto written = PointsOf(Folder().Path("out.opf"));
    if (told && (written.size() != 1 || written[0].first != L"Kept" ||
                 written[0].second.size() != 1 || result.mPoints != 1))
        Fail("a source told as changed while it was read gave the POI file points");

    // What was not told was read as it is: the points are those of the bytes read.
    if (!told && changed && readAt >= 0)
    {
        // Under the source's name, which a point without one is given.
        const std::filesystem::path again = Folder().Path("again") / source.filename();
        std::filesystem::create_directory(again.parent_path());
        WriteFile(again, Contents(source));
        ChangingProgress_t still(std::nullopt, nullptr);
        const poi::BuildResult_t reread = Build(again, still);
        const auto rewritten = PointsOf(Folder().Path("out.opf"));
        if (reread.mPoints != result.mPoints || reread.mLeftOut.size() != result.mLeftOut.size() ||
            reread.mLinesSkippedCount != result.mLinesSkippedCount ||
            !SamePoints(rewritten, written))
            Fail("the points of a source read while it changed are not those of the file");
    }
    std::error_code error;
    std::filesystem::remove(source, error);
    return 0;
}
