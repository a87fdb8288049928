// Reads of files of 10^5 points into a database under a cap on the process's memory of twice
// the records' own size: waypoints of GPX 1.1 and of GPX 1.0, read in the memory of their
// records and not of the file's DOM (some 1 KB a waypoint) or of the stylesheet's trees (some
// thirty times the file). The read runs in a child process whose data segment is capped
// (RLIMIT_DATA) over what it holds when the read starts. Not under the sanitizers: their
// shadow memory would count against the cap.
#include "GPXEX/gpxex_DocumentFactory.h"

#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"

#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define GPXEX_MEMORY_CAPPED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GPXEX_MEMORY_CAPPED 0
#endif
#endif
#ifndef GPXEX_MEMORY_CAPPED
#define GPXEX_MEMORY_CAPPED 1
#endif

namespace
{
using namespace gpxex;
using namespace gpxex::test;

constexpr int scCappedPoints = 100'000;

// The process's data segment in bytes (VmData).
std::size_t DataBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// The exit status of the work run in a child process whose data segment may grow by at most
// that many bytes: 0 when it returned, 1 when it threw.
int RunCapped(std::size_t bytes, const std::function<void()>& work)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
    {
        const rlimit cap{DataBytes() + bytes, RLIM_INFINITY};
        int status = ::setrlimit(RLIMIT_DATA, &cap) == 0 ? 0 : 2;
        try
        {
            if (status == 0)
                work();
        }
        catch (...)
        {
            status = 1;
        }
        ::_exit(status);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The heap in use (main arena and mapped blocks).
std::size_t HeapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}
class ReadMemoryTest : public ::testing::Test
{
protected:
    // A file of that many waypoints, each with a name, an elevation, a description and a
    // symbol (and, in GPX 1.1, a v3 extension).
    std::wstring Waypoints(int count, bool gpx10)
    {
        std::string body;
        char line[256];
        for (int i = 0; i < count; ++i)
        {
            std::snprintf(line, sizeof line,
                          "<wpt lat=\"%.6f\" lon=\"%.6f\"><ele>%d</ele><name>P%d</name>"
                          "<desc>Camera %d</desc><sym>Flag</sym>%s</wpt>\n",
                          47.0 + i * 1e-6, 8.0 - i * 1e-6, i % 500, i, i % 100,
                          gpx10 ? ""
                                : "<extensions><gpxx:WaypointExtension><gpxx:Proximity>5"
                                  "</gpxx:Proximity></gpxx:WaypointExtension></extensions>");
            body += line;
        }
        return mScratch.Write(std::to_string(count) + (gpx10 ? "-10.gpx" : "-11.gpx"),
                              gpx10 ? Gpx10(body) : Gpx11(body));
    }
    // Reads the file into a database of its own, which must then hold count waypoints; the
    // heap that the database holds for them, their records' own size.
    static std::size_t Read(const std::wstring& path, int count)
    {
        const std::size_t before = HeapBytes();
        odb::Database_t database(odb::Name_t(L"Capped"), 32);
        ReadDatabaseFromDocument(path, thr::CancelRequestedFunctor_t(nullptr), database);
        if (database.wpt_size() != static_cast<std::size_t>(count))
            throw std::runtime_error("waypoints missing");
        return HeapBytes() - before;
    }

    tst::ScratchFolder_t mScratch;
};

TEST_F(ReadMemoryTest, WaypointsReadWithinTwiceTheirRecords)
{
    if (!GPXEX_MEMORY_CAPPED)
        GTEST_SKIP() << "the sanitizers' shadow memory counts against the cap";
    for (const bool gpx10 : {false, true})
    {
        const std::wstring path = Waypoints(scCappedPoints, gpx10);
        // A tenth of the points gives a tenth of the records' size, and loads the schemas and
        // the library before the cap, as in a program that has read a GPX file before.
        const std::size_t records =
            10 * Read(Waypoints(scCappedPoints / 10, gpx10), scCappedPoints / 10);
        EXPECT_EQ(RunCapped(2 * records, [&] { Read(path, scCappedPoints); }), 0)
            << (gpx10 ? "GPX 1.0, " : "GPX 1.1, ") << (records >> 20) << " MB of records";
    }
}
} // namespace
