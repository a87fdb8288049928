#include "WIN/win_Desktop.h"

#include "GLO/glo_String.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <thread>

extern char** environ;

namespace win
{
namespace
{
std::atomic<LaunchHook_t> gLaunchHook{nullptr};

bool Spawn(const std::vector<std::string>& command)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
        return false;
    // The desktop's program may run for long: reap it without waiting here.
    std::thread(
        [child]
        {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}

bool Launch(const std::vector<std::string>& command)
{
    const LaunchHook_t hook = gLaunchHook.load();
    return hook ? hook(command) : Spawn(command);
}

bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Percent-encodes every byte but the unreserved characters of URIs and those kept.
std::string PercentEncoded(const std::string& bytes, const std::string& kept)
{
    static constexpr char gcHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : bytes)
    {
        if (IsUnreserved(c) || kept.find(c) != std::string::npos)
            encoded += c;
        else
        {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += gcHex[byte >> 4];
            encoded += gcHex[byte & 0x0F];
        }
    }
    return encoded;
}

using glo::Utf8;

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    const auto lower = [](wchar_t c)
    { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [&](wchar_t a, wchar_t b) { return lower(a) == lower(b); });
}
} // namespace

void SetLaunchHook(LaunchHook_t hook)
{
    gLaunchHook.store(hook);
}

bool OpenFile(const std::wstring& path, const std::wstring& application, bool)
{
    const std::string file = Utf8(path);
    if (file.empty() || ::access(file.c_str(), R_OK) != 0)
        return false;
    std::error_code error;
    // Absolute, so that the path is never read as an option of the program.
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        return false;
    if (!application.empty())
        return Launch({Utf8(application), absolute.string()});
    return Launch({"xdg-open", "file://" + PercentEncoded(absolute.string(), "/")});
}

bool OpenLink(const std::wstring& text)
{
    const bool mail = StartsWithNoCase(text, L"mailto:");
    const std::wstring link =
        mail || text.find(L"://") != std::wstring::npos ? text : L"http://" + text;
    if (!mail && !StartsWithNoCase(link, L"http://") && !StartsWithNoCase(link, L"https://"))
        return false;
    const std::string url = Utf8(link);
    if (url.empty() ||
        std::any_of(link.begin(), link.end(), [](wchar_t c) { return c <= L' ' || c == 0x7F; }))
        return false;
    return Launch({"xdg-open", url});
}

bool SendEmail(const std::wstring& address, const std::wstring& subject, const std::wstring& body)
{
    return Launch({"xdg-open", "mailto:" + PercentEncoded(Utf8(address), "@") +
                                   "?subject=" + PercentEncoded(Utf8(subject), "") +
                                   "&body=" + PercentEncoded(Utf8(body), "")});
}
} // namespace win
