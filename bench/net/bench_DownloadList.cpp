// 1,000 small files from the loopback test server: a download list (RetrieveDownloads, each
// file into a temporary file) beside a bare libcurl loop on one reused handle writing each
// file with fwrite. Prints the time ratio and the connections each way made.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "GLO/glo_String.h"
#include "NET/net_BinaryDownloader.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Times three rounds of 1,000 downloads made two ways, each way against a server of its own so
// that their connections are counted apart. Both servers start at first use and live until the
// process ends, which lets the main function read their counts after the runs. Every round asks
// for the same paths, /f0 to /f999, and the reporter gathers the times from which the ratio is
// printed.
constexpr int gcListFiles = 1000;
constexpr std::size_t gcListFileSize = 2048;

tst::HttpAnswer_t Answer(const tst::HttpRequest_t&)
{
    tst::HttpAnswer_t answer;
    // The request is ignored: /f0 and /f999 get bodies of the same size, and the byte totals of
    // both benchmarks rely on that.
    answer.mGeneratedBodySize = gcListFileSize;
    return answer;
}

tst::HttpServer_t& OurServer()
{
    static tst::HttpServer_t server(&Answer);
    return server;
}

tst::HttpServer_t& CurlServer()
{
    static tst::HttpServer_t server(&Answer);
    return server;
}

void BM_List_Ours(benchmark::State& state)
{
    std::vector<net::Download_t> downloads;
    for (int i = 0; i < gcListFiles; ++i)
        downloads.push_back(net::Download_t(
            gcListFileSize, glo::FromUtf8(OurServer().Url("/f" + std::to_string(i))), {}, {}, 1, {},
            {}, {}, {}, {}));
    const thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
    {
        net::BinaryDownloader_t list(downloads);
        list.RetrieveDownloads(never, nullptr, {});
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * gcListFiles * gcListFileSize));
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file)
{
    // libcurl takes any result other than size * count as a write error and stops the transfer;
    // fwrite counts items, hence the multiplication.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void BM_List_Curl(benchmark::State& state)
{
    const tst::ScratchFolder_t folder;
    // One handle for all rounds: libcurl keeps open connections with the handle, so later requests
    // can reuse them.
    CURL* easy = curl_easy_init();
    for (auto _ : state)
    {
        for (int i = 0; i < gcListFiles; ++i)
        {
            const std::string url = CurlServer().Url("/f" + std::to_string(i));
            std::FILE* file = std::fopen(folder.Path("f" + std::to_string(i)).c_str(), "wb");
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
            curl_easy_perform(easy);
            // Closing flushes what fwrite left in the stdio buffer, so that writing is timed too.
            std::fclose(file);
        }
    }
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * gcListFiles * gcListFileSize));
}

// The fixed count gives both ways 3 * 1,000 = 3,000 files; with different counts the connections
// could not be compared.
BENCHMARK(BM_List_Ours)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Curl)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(DownloadList)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over a bare libcurl loop on one handle:\n");
    reporter.PrintTimeRatios("Ours", "Curl");
    std::printf("Connections accepted: download list %zu, libcurl loop %zu\n",
                OurServer().Connections(), CurlServer().Connections());
    benchmark::Shutdown();
    return 0;
}
