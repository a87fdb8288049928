// 200 MB from the loopback test server into a file: our download request (SendRequest and
// ReadFile) beside a plain libcurl transfer written with fwrite. Prints the time ratio and
// the process's peak resident memory.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "NET/net_BinaryHttpFile.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace
{
// Downloads one large body three times in each of two ways, from one server and into one scratch
// folder, so that the network and the disk are the same for both. Server and folder are made at
// first use and stay until the process ends. The reporter collects the times while the benchmarks
// run; the ratio and the memory figure are printed afterwards.
constexpr std::size_t gcBodySize = 200 * 1024 * 1024;
constexpr int gcIterations = 3;

tst::HttpServer_t& Server()
{
    tst::HttpAnswer_t answer;
    answer.mGeneratedBodySize = gcBodySize;
    // The list grows with the iteration count: 4 * 3 = 12 answers for two benchmarks of three
    // downloads each. Only the first call builds the server.
    static tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>(4 * gcIterations, answer));
    return server;
}

const tst::ScratchFolder_t& DownloadFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

void BM_Download_Ours(benchmark::State& state)
{
    // The connection is made once, outside the timed loop, and serves all iterations, as the one
    // easy handle does in the libcurl run.
    net::HttpConnection_t connection(L"127.0.0.1", Server().Port());
    const thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
    {
        net::BinaryHttpFile_t file(connection, L"/big");
        file.SendRequest(never, {});
        file.ReadFile(DownloadFolder().W("ours.bin"), nullptr, never, {});
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcBodySize));
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file)
{
    // A result other than size * count makes libcurl abort the transfer, so the item count is
    // turned back into bytes.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void BM_Download_Curl(benchmark::State& state)
{
    const std::string url = Server().Url("/big");
    CURL* easy = curl_easy_init();
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(DownloadFolder().Path("curl.bin").c_str(), "wb");
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        curl_easy_perform(easy);
        std::fclose(file);
    }
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcBodySize));
}

BENCHMARK(BM_Download_Ours)->Iterations(gcIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Download_Curl)->Iterations(gcIterations)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(HttpDownload)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over plain libcurl with fwrite:\n");
    reporter.PrintTimeRatios("Ours", "Curl");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the single division. It is the peak of the whole
    // process, so it covers both benchmarks together.
    std::printf("Peak resident memory (with the server's body): %ld MB\n", usage.ru_maxrss / 1024);
    benchmark::Shutdown();
    return 0;
}
