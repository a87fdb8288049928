/*
 * Answers questions about the machine and its system from uname, sysconf, sysinfo, /proc and /sys.
 * Nothing is cached, so each call reads its source anew. Where a source gives no answer, the
 * functions fall back to a neutral value, such as an empty string, zero or one processor.
 */
#include "WIN/win_Utilities.h"

#include "GLO/glo_String.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace win
{
namespace
{
std::optional<utsname> Uname()
{
    utsname names = {};
    if (::uname(&names) != 0)
        return std::nullopt;
    return names;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone leaves here, so the length below is computed from two real positions: "
    // ab\n" has first 1 and last 2, which gives length 2.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The first line of a small system file, trimmed; empty when it cannot be read.
std::string FirstLine(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

// The values of a key of /proc/cpuinfo, in order ("key : value" lines).
std::vector<std::string> CpuInfo(const std::string& key)
{
    std::vector<std::string> values;
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
    {
        const auto colon = line.find(':');
        if (colon != std::string::npos && Trimmed(line.substr(0, colon)) == key)
            values.push_back(Trimmed(line.substr(colon + 1)));
    }
    return values;
}
} // namespace

// This macOS version check and the three after it are constant here, so callers take the branch
// for the newer system.
bool OsVersionIsLeopardOrGreater()
{
    return true;
}

bool OsVersionIsSnowLeopardOrGreater()
{
    return true;
}

bool OsVersionIsLionOrGreater()
{
    return true;
}

bool OsVersionIsMountainLionOrGreater()
{
    return true;
}

bool Is64bitKernel()
{
    const auto names = Uname();
    // Matches names such as "x86_64" and "aarch64"; a failed uname answers false.
    return names && std::string(names->machine).find("64") != std::string::npos;
}

int NumberOfProcessors()
{
    // sysconf gives -1 on failure; callers get at least 1.
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

int NumberOfPhysicalProcessors()
{
    // A core is a pair of its package and its core number; the lists run processor by
    // processor, so they pair up by index.
    const std::vector<std::string> packages = CpuInfo("physical id");
    const std::vector<std::string> cores = CpuInfo("core id");
    // The set drops hardware threads that share a core: four processors with package 0 and cores
    // 0, 1, 0, 1 leave two pairs, so the answer is 2. Without these keys in /proc/cpuinfo it is 1.
    std::set<std::pair<std::string, std::string>> distinct;
    for (std::size_t i = 0; i < std::min(packages.size(), cores.size()); ++i)
        distinct.emplace(packages[i], cores[i]);
    return distinct.empty() ? 1 : static_cast<int>(distinct.size());
}

float ProcessorSpeedInGHz()
{
    const std::vector<std::string> speeds = CpuInfo("cpu MHz");
    if (speeds.empty())
        return 0.0f;
    // Only the first processor listed counts: "2400.000" gives 2.4.
    std::istringstream in(speeds.front());
    float megahertz = 0.0f;
    return in >> megahertz ? megahertz / 1000.0f : 0.0f;
}

std::uint32_t RamSizeKilobytes()
{
    struct sysinfo info = {};
    if (::sysinfo(&info) != 0)
        return 0;
    // totalram counts units of mem_unit bytes. It is widened to 64 bits before the multiplication,
    // and the result is capped below, so a very large memory reads as UINT32_MAX instead of
    // wrapping round.
    const std::uint64_t kilobytes =
        static_cast<std::uint64_t>(info.totalram) * info.mem_unit / 1024;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(kilobytes, UINT32_MAX));
}

std::wstring ProcessorType()
{
    const std::vector<std::string> names = CpuInfo("model name");
    return names.empty() ? std::wstring() : glo::FromUtf8(names.front());
}

std::wstring MachineModel()
{
    return glo::FromUtf8(FirstLine("/sys/class/dmi/id/product_name"));
}

bool LaptopIsRunningOnBattery()
{
    // With an error code, a folder that cannot be opened gives an empty range, so the answer is
    // then false.
    std::error_code error;
    for (const auto& supply : std::filesystem::directory_iterator("/sys/class/power_supply", error))
    {
        // One discharging battery is enough; a charging or full one does not count.
        if (FirstLine(supply.path() / "type") == "Battery" &&
            FirstLine(supply.path() / "status") == "Discharging")
            return true;
    }
    return false;
}

std::wstring OsStr()
{
    const auto names = Uname();
    unsigned version[3] = {0, 0, 0};
    if (names)
    {
        // "6.8.0-45-generic" gives 6, 8 and 0, as reading stops at the '-'. Parts that are not
        // there stay 0.
        std::istringstream release(names->release);
        char dot = 0;
        release >> version[0] >> dot >> version[1] >> dot >> version[2];
    }
    std::wostringstream text;
    text << L"Linux " << version[0] << L'.' << version[1] << L'.' << version[2] << L" kernel "
         << (names ? glo::FromUtf8(names->sysname) : std::wstring()) << L' '
         << (names ? glo::FromUtf8(names->release) : std::wstring());
    return text.str();
}

std::wstring ProcessorStr()
{
    const auto names = Uname();
    const std::wstring machine = names ? glo::FromUtf8(names->machine) : std::wstring();
    std::wostringstream text;
    text << machine << L' ' << MachineModel() << L' ' << machine << L' ' << NumberOfProcessors()
         << L" CPU(s)";
    return text.str();
}

bool IsAppSandboxed()
{
    // Only the presence of the variable counts; an empty value also answers true.
    return std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr;
}
} // namespace win
