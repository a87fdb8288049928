// ADM files written by our writer and read back by our reader into empty databases, beside a
// plain pass over the same bytes that forms their byte sum (the least any reader must do).
// Files: 20,000 waypoints; 50 tracks of 10,000 points; 10,000 waypoints of one name (all but
// the first dropped by the unique-key check).
#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"

#include "ADM/adm_FileReader.h"
#include "ADM/adm_FileWriter.h"
#include "ADM/tests/adm_MemoryFile.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_Progress.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using bench::At;
using File_t = adm::test::MemoryFile_t;
using Write_t = void (adm::FileWriter_t::*)(fil::FileIntf_t&, thr::Progress_t&);

// Both kinds of database go through here: the caller picks the writer's method by member pointer,
// and the finished bytes come back as a copy that outlives the in-memory file.
std::vector<unsigned char> Written(const odb::Database_t& database, Write_t write)
{
    File_t file;
    thr::Progress_t progress;
    adm::FileWriter_t writer(database);
    (writer.*write)(file, progress);
    return file.Bytes();
}

std::vector<unsigned char> MakeWaypoints()
{
    odb::Database_t db(odb::Name_t(L"Bench"), 32);
    for (int i = 0; i < 20000; ++i)
    {
        // The number runs through position, description and name, so no two waypoints share a key
        // and all 20,000 reach the file.
        odb::Waypoint_t waypoint(At(i * 1000, -i * 1000));
        waypoint.Description(L"waypoint number " + std::to_wstring(i));
        db.wpt_insert(odb::WaypointId_t(odb::Name_t(L"WPT" + std::to_wstring(i)),
                                        odb::WaypointType_t::UserWaypoint),
                      waypoint);
    }
    return Written(db, &adm::FileWriter_t::WriteUserWaypoints);
}

std::vector<unsigned char> MakeTracks()
{
    odb::Database_t db(odb::Name_t(L"Bench"), 32);
    for (int t = 0; t < 50; ++t)
    {
        odb::Track_t track;
        for (int i = 0; i < 10000; ++i)
        {
            // The tracks' first coordinates don't overlap: within a track i * 10 ends at 99,990,
            // below the 100,000 between tracks, so track 3 runs from 300,000 to 399,990.
            odb::Trackpoint_t point(At(t * 100000 + i * 10, i * 10));
            point.mTime = glo::Time_t(1600000000L + i);
            track.push_back(point);
        }
        db.trk_insert(odb::TrackId_t(odb::Name_t(L"Track " + std::to_wstring(t)),
                                     odb::TrackType_t::UserTrack),
                      track);
    }
    return Written(db, &adm::FileWriter_t::WriteTracks);
}

// The waypoint file with every name the same.
std::vector<unsigned char> MakeSameNames()
{
    // A database keeps one waypoint per key, so the writer can't be given 10,000 of one name. It
    // writes a file of one instead, whose record is then repeated by hand.
    odb::Database_t db(odb::Name_t(L"Bench"), 32);
    db.wpt_insert(odb::WaypointId_t(odb::Name_t(L"SAME"), odb::WaypointType_t::UserWaypoint),
                  odb::Waypoint_t(At(0, 0)));
    const std::vector<unsigned char> one = Written(db, &adm::FileWriter_t::WriteUserWaypoints);
    // 77 bytes of header, list header and table, one record, 10 bytes of footer.
    const std::size_t record = one.size() - 87;
    std::vector<unsigned char> bytes(one.begin(), one.begin() + 77);
    for (int i = 0; i < 10000; ++i)
        bytes.insert(bytes.end(), one.begin() + 77, one.begin() + 77 + record);
    // Overwrites four bytes in place, lowest byte first: 10000 is 0x2710 and becomes 10 27 00 00
    // in hex.
    const auto put = [&](std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i, value >>= 8)
            bytes[at + i] = static_cast<unsigned char>(value & 0xFF);
    };
    // The copied header still describes one record, so its two sizes and the record count are
    // rewritten. Both sizes are taken before the footer is appended and so leave it out; the
    // second also leaves out the first 15 bytes.
    put(2, static_cast<std::uint32_t>(bytes.size()));
    put(15 + 2, static_cast<std::uint32_t>(bytes.size() - 15));
    put(15 + 18, 10000);
    // Summed after the rewriting, since the changed bytes count too, and before the footer, which
    // carries the sum in its last four bytes.
    std::uint32_t sum = 0;
    for (unsigned char byte : bytes)
        sum += byte;
    bytes.insert(bytes.end(), {1, 0, 10, 0, 0, 0});
    for (int i = 0; i < 4; ++i, sum >>= 8)
        bytes.push_back(static_cast<unsigned char>(sum & 0xFF));
    return bytes;
}

const std::vector<unsigned char>& Bytes(int which)
{
    // The first call builds all three files, whichever is asked for; later calls only index, with
    // 0 to 2.
    static const std::vector<unsigned char> files[] = {MakeWaypoints(), MakeTracks(),
                                                       MakeSameNames()};
    return files[which];
}

void BM_Adm_Ours(benchmark::State& state)
{
    // Fetched before the loop, so that making the files is not timed.
    const auto& bytes = Bytes(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        File_t file(bytes);
        // A new database for each pass: in one already filled, every waypoint would meet its own
        // key again.
        odb::Database_t db(odb::Name_t(L"Read"), 32);
        thr::Progress_t progress;
        adm::FileReader_t(db).Read(file, progress);
        benchmark::DoNotOptimize(db.wpt_size() + db.trk_size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_Adm_Sum(benchmark::State& state)
{
    const auto& bytes = Bytes(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // The file is constructed inside the timing here as in the reader's benchmark, so both
        // times bear that cost.
        File_t file(bytes);
        std::vector<unsigned char> copy(bytes.size());
        file.Read(copy.data(), copy.size());
        std::uint32_t sum = 0;
        for (unsigned char byte : copy)
            sum += byte;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// 0 waypoints, 1 tracks, 2 waypoints of one name.
BENCHMARK(BM_Adm_Ours)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// The same range as above, so that each file has a time on both sides of the ratio.
BENCHMARK(BM_Adm_Sum)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(AdmRead)
{
    benchmark::Initialize(&argc, argv);
    // Passed to the run to receive its results, so the ratios can only be printed afterwards.
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nADM read / plain byte sum (0 waypoints, 1 tracks, 2 one name):\n");
    reporter.PrintTimeRatios("Ours", "Sum");
    benchmark::Shutdown();
    return 0;
}
