// Replays the corpus of fuzz targets when they are not built with libFuzzer: all targets are
// compiled into this one program. `fuzz_replay <target> <file or folder>...` feeds every file
// named, or found in a folder named, to the target once.
#include "fuzz_Target.h"

#include "TST/tst_TestProgram.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fuzz
{
namespace
{
std::map<std::string, Target>& Targets()
{
    static std::map<std::string, Target> targets;
    return targets;
}

void Replay(Target target, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    target(bytes.data(), bytes.size());
}
} // namespace

bool Register(const char* name, Target target)
{
    Targets().emplace(name, target);
    return true;
}
} // namespace fuzz

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
        return 2;
    }
    const auto found = fuzz::Targets().find(argv[1]);
    if (found == fuzz::Targets().end())
    {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    // A replay is a test: what the targets write (settings, caches, temporary files) goes into
    // a home of the run's own, not into the home of whoever runs the tests.
    tst::SetUpTestProgram();
    std::size_t count = 0;
    for (int i = 2; i < argc; ++i)
    {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
            {
                if (entry.is_regular_file())
                {
                    fuzz::Replay(found->second, entry.path());
                    ++count;
                }
            }
        }
        else
        {
            fuzz::Replay(found->second, arg);
            ++count;
        }
    }
    std::printf("%s: replayed %zu inputs\n", argv[1], count);
    return 0;
}
