// A gzip answer of 1 MiB, of 10 MiB and just under the decoded cap (decoded: a transaction
// response of search results) through ocs::UnencodeResponse, beside plain zlib inflate of the
// same bytes into memory. Prints the time ratios.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "OCS/ocs_Utilities.h"
#include "OCS/transaction.pb.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t gcUnencodeMiB = 1u << 20;
// An answer overshoots the size asked for by up to one record: the one at the cap is asked
// for this much below it.
constexpr std::size_t gcUnencodeCapMargin = 64u << 10;

// A search answer of about `size` bytes: names and descriptions drawn from a few words, so
// that it compresses about as a real one does.
std::string UnencodeSearchAnswer(std::size_t size)
{
    static const char* const scWords[] = {"trail", "ridge", "lake",  "forest", "summit", "river",
                                          "loop",  "easy",  "steep", "view",   "bridge", "camp"};
    VIZ::Proto::TransactionResponse response;
    auto* search =
        response.add_service_response()->mutable_adventures_response()->mutable_search_response();
    std::uint32_t state = 12345;
    auto word = [&]
    {
        state = state * 1103515245u + 12345u;
        return std::string(scWords[(state >> 16) % 12]);
    };
    // The records' bytes summed as they are made, each with its tag and length (at most four
    // bytes): the whole response is sized once.
    for (std::size_t bytes = 0; bytes < size;)
    {
        auto* metadata = search->add_metadata();
        metadata->set_unique_id("adv-" + std::to_string(state));
        auto* mod = metadata->mutable_mod_metadata();
        mod->set_name(word() + " " + word() + " " + std::to_string(state % 1000));
        std::string description;
        for (int i = 0; i < 40; ++i)
            description += word() + " ";
        mod->set_description(description);
        mod->set_length(state % 100000);
        mod->mutable_start_position()->set_lat(static_cast<std::int32_t>(state));
        mod->mutable_start_position()->set_lon(static_cast<std::int32_t>(state >> 1));
        bytes += metadata->ByteSizeLong() + 4;
    }
    return response.SerializeAsString();
}

std::vector<unsigned char> UnencodeGzip(const std::string& text)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> packed(deflateBound(&stream, text.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

const std::vector<unsigned char>& UnencodeBody(std::size_t mebibytes)
{
    static std::map<std::size_t, std::vector<unsigned char>> bodies;
    auto& body = bodies[mebibytes];
    if (body.empty())
        body = UnencodeGzip(UnencodeSearchAnswer(std::min<std::size_t>(
            mebibytes * gcUnencodeMiB, ocs::gcMaxDecodedBody - gcUnencodeCapMargin)));
    return body;
}

void BM_Unencode_Ours(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes =
        UnencodeBody(static_cast<std::size_t>(state.range(0)));
    const std::map<std::wstring, std::wstring> headers = {{L"CONTENT-ENCODING", L"gzip"}};
    for (auto _ : state)
    {
        std::string body;
        if (!ocs::UnencodeResponse(headers, bytes, body))
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(body.data());
    }
    state.counters["gzip_bytes"] = static_cast<double>(bytes.size());
    state.SetBytesProcessed(state.iterations() * state.range(0) * std::int64_t(gcUnencodeMiB));
}

void BM_Unencode_Zlib(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes =
        UnencodeBody(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::string body;
        z_stream stream{};
        inflateInit2(&stream, 16 + MAX_WBITS);
        stream.next_in = const_cast<Bytef*>(bytes.data());
        stream.avail_in = static_cast<uInt>(bytes.size());
        int result = Z_OK;
        while (result == Z_OK)
        {
            const std::size_t done = body.size();
            body.resize(done + 256 * 1024);
            stream.next_out = reinterpret_cast<Bytef*>(body.data() + done);
            stream.avail_out = 256 * 1024;
            result = inflate(&stream, Z_NO_FLUSH);
            body.resize(done + 256 * 1024 - stream.avail_out);
        }
        inflateEnd(&stream);
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * std::int64_t(gcUnencodeMiB));
}

// 32: the decoded cap.
BENCHMARK(BM_Unencode_Ours)->Arg(1)->Arg(10)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unencode_Zlib)->Arg(1)->Arg(10)->Arg(32)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(UnencodeResponse)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over zlib inflate in memory:\n");
    reporter.PrintTimeRatios("Ours", "Zlib");
    benchmark::Shutdown();
    return 0;
}
