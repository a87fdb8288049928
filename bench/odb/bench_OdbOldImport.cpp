// Importing database documents of the old layout at data version 1.09: 100,000 waypoints of
// distinct names, and 1,000 waypoints of one name (each but the first renamed), beside
// reading the same bytes as framed records alone, which every import must do.

#include "BIN/bin_record.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/database/odb_Database.h"
#include "ODB/legacy/odb_Waypoint100to143.h"
#include "ODB/legacy/odb_WaypointId100to143.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int scDistinct = 100000;
constexpr int scOneName = 1000;
constexpr std::uint16_t scVersion = 109;

// The writer in Document and the reader in Import both take their information from here, so they
// agree on the data version when scVersion changes.
doc::Info_t Header()
{
    return doc::Info_t(doc::DocumentType("VtRc"),
                       doc::ApplicationDataVersion_t(doc::Version_t(scVersion)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"Kelvane"), doc::Version_t(102));
}

// One W record per waypoint; with oneName all share a name and differ by country.
std::vector<unsigned char> Document(int count, bool oneName)
{
    bin::stringstream stream;
    doc::Output_t out(stream, Header(), L"");
    for (int n = 0; n < count; ++n)
    {
        // With n = 7 the distinct document gets the name "W7" and no country, while the one-name
        // document gets "Cairn" with country "7". The country keeps the ids different although the
        // names collide.
        odb::WaypointId100to143_t id{odb::Name_t(oneName ? L"Cairn" : L"W" + std::to_wstring(n))};
        id.country = oneName ? std::to_wstring(n) : std::wstring();
        odb::Waypoint100to143_t waypoint;
        waypoint.position = geo::PositionWithAlt_t(
            geo::Position_t(geo::Semicircle_t(n), geo::Semicircle_t(n)), glo::Optional_t<double>());
        // The id and then the waypoint go into a record of their own, through an output that
        // shares the outer one's info and folder. The finished record enters the stream as one
        // unit, which is what Framing reads back.
        bin::record_t record('W');
        doc::Output_t body(record, out.Info(), out.Folder());
        id.Write(body);
        waypoint.Write(body);
        stream << record;
    }
    return stream.Buffer();
}

// Both documents are built on the first call, whichever is asked for, and live until the process
// ends. Import and Framing call this before their loops, so the building is not measured.
const std::vector<unsigned char>& Bytes(bool oneName)
{
    static const std::vector<unsigned char> distinct = Document(scDistinct, false);
    static const std::vector<unsigned char> same = Document(scOneName, true);
    return oneName ? same : distinct;
}

void Import(benchmark::State& state, bool oneName)
{
    const std::vector<unsigned char>& bytes = Bytes(oneName);
    for (auto _ : state)
    {
        // Stream and database are new in each iteration: reading uses up the stream, and a
        // database that already held the waypoints would meet their names again, which changes the
        // work measured.
        bin::stringstream stream(bytes);
        doc::Input_t in(stream, Header(), L"");
        odb::Database_t db(odb::Name_t(L"Bench"), 32);
        db.read(in);
        benchmark::DoNotOptimize(db.wpt_size());
    }
}

void Framing(benchmark::State& state, bool oneName)
{
    const std::vector<unsigned char>& bytes = Bytes(oneName);
    for (auto _ : state)
    {
        bin::stringstream stream(bytes);
        std::size_t records = 0;
        // The fail test stands between the read and the count, so the failed read that ends the
        // loop is not counted; an empty stream leaves records at 0.
        for (;;)
        {
            bin::record_t record(' ');
            stream >> record;
            if (stream.fail())
                break;
            ++records;
        }
        benchmark::DoNotOptimize(records);
    }
}

void BM_Import_Distinct(benchmark::State& state)
{
    Import(state, false);
}
void BM_Framing_Distinct(benchmark::State& state)
{
    Framing(state, false);
}
void BM_Import_OneName(benchmark::State& state)
{
    Import(state, true);
}
void BM_Framing_OneName(benchmark::State& state)
{
    Framing(state, true);
}
} // namespace

BENCHMARK(BM_Import_Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Framing_Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_OneName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Framing_OneName)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(OdbOldImport)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOld-layout import over reading its framed records alone (1 is equal):\n");
    reporter.PrintTimeRatios("Import", "Framing");
    return 0;
}
