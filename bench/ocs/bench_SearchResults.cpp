// The answer to an adventure search of 100 or 1,000 results, read as the service client reads
// it (the complete-message parse of the session, then one search result with its summary per
// record), beside the bare ParseFromString of the same bytes, the floor. One record in ten
// lacks its base address and is dropped, as the client drops it. The texts are plain ASCII
// (second argument 0), or the titles, descriptions and names carry accented letters (1),
// which take the UTF-8 decoder's slower road.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "OCS/ocs_Envelope.h"
#include "OCS/ocs_SearchResponse.h"
#include "OCS/transaction.pb.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace pa = VIZ::Proto::Adventures;

// The serialized transaction response of a search with that many results, made once.
const std::string& SearchAnswer(int results, bool accented)
{
    static std::map<std::pair<int, bool>, std::string> answers;
    std::string& bytes = answers[{results, accented}];
    const std::string accent = accented ? "\xc3\xa9" : "e";
    if (!bytes.empty())
        return bytes;
    VIZ::Proto::TransactionResponse response;
    pa::SearchResponse& search =
        *response.add_service_response()->mutable_adventures_response()->mutable_search_response();
    for (int i = 0; i < results; ++i)
    {
        const std::string id = "9f1c2e3d-" + std::to_string(100000 + i);
        pa::Metadata& metadata = *search.add_metadata();
        metadata.set_unique_id(id);
        metadata.set_web_preview_url("https://adventures.orvelt.example/view/" + id);
        if (i % 10 != 5)
            metadata.set_baseurl("https://objects.orvelt.example/adventures/" + id);
        metadata.set_rating(3.5f);
        metadata.set_rating_count(12);
        metadata.set_download_count(140);
        metadata.set_display_name("Trail Walk" + accent + "r " + std::to_string(i));
        metadata.set_create_timestamp(1300000000 + 3600 * i);
        pa::MMetadata& editable = *metadata.mutable_mod_metadata();
        editable.set_name("Along the ridge to the lak" + accent + ", day " + std::to_string(i));
        std::string description(300, 'd');
        description.append(" ").append(accent).append("t").append(accent);
        editable.set_description(description);
        editable.set_owner("TRAIL.WALKER" + std::to_string(i));
        editable.set_activity_type("Hiking");
        editable.set_difficulty(3);
        editable.set_length(12000 + i);
        editable.set_duration(5400);
        editable.mutable_bounding_box()->mutable_nec()->set_lat(500000000 + i);
        editable.mutable_bounding_box()->mutable_nec()->set_lon(100000000 + i);
        editable.mutable_bounding_box()->mutable_swc()->set_lat(499000000 + i);
        editable.mutable_bounding_box()->mutable_swc()->set_lon(99000000 + i);
        editable.mutable_start_position()->set_lat(499500000 + i);
        editable.mutable_start_position()->set_lon(99500000 + i);
        editable.set_cover_art("cover.jpg");
        editable.add_tags("lake");
        editable.add_tags("ridge");
    }
    bytes = response.SerializeAsString();
    return bytes;
}

void BM_SearchResults_Summaries(benchmark::State& state)
{
    const std::string& bytes = SearchAnswer(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::size_t kept = 0;
    for (auto _ : state)
    {
        VIZ::Proto::TransactionResponse response;
        if (!ocs::ParseResponse(bytes, response))
            state.SkipWithError("the answer does not parse");
        std::vector<glo::SmartPtr_t<adv::AdventureSummary_t>> summaries;
        for (const pa::Metadata& metadata : ocs::FirstServiceResponse(response)
                                                ->adventures_response()
                                                .search_response()
                                                .metadata())
        {
            try
            {
                summaries.push_back(ocs::SearchResponse_t(metadata).AdventureSummary());
            }
            catch (const ocs::BadMetaData_t&)
            {
            }
        }
        kept = summaries.size();
        benchmark::DoNotOptimize(summaries.data());
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_SearchResults_Parse(benchmark::State& state)
{
    const std::string& bytes = SearchAnswer(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
    {
        VIZ::Proto::TransactionResponse response;
        if (!response.ParseFromString(bytes))
            state.SkipWithError("the answer does not parse");
        benchmark::DoNotOptimize(response.service_response_size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_SearchResults_Summaries)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchResults_Parse)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
} // namespace

KELVANE_BENCH_MAIN(SearchResults)
{
    // Each exception writes its debug-log line: keep the settings and the log out of the
    // user's folders.
    const tst::ScratchFolder_t folders;
    setenv("XDG_CONFIG_HOME", folders.Path().c_str(), 1);
    setenv("XDG_CACHE_HOME", folders.Path().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nSearch results as summaries over the bare parse of the same answer:\n");
    reporter.PrintTimeRatios("SearchResults_Summaries", "SearchResults_Parse");
    return 0;
}
