/*
 * Gives error tests repeatable input and keeps their files away from the user's own folders. Facts
 * feeds FixedEnvironment, and Sandbox_t installs the result while pointing the XDG variables at
 * its scratch folder. Both the variables and the report environment are process-wide, so sandboxes
 * must not overlap.
 */
#pragma once
// Fixed facts for error reports and a scratch home for the files they touch.

#include "ERR/err_ReportEnvironment.h"

#include "TST/tst_ScratchFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace err::test
{
inline ApplicationFacts_t Facts(const std::wstring& buildType = L"Release",
                                const std::wstring& partNumber = L"006-A0123-00")
{
    return {win::Version_t(L"1.2.3.4"),
            L"Jan  2 2026",
            L"10:11:12",
            buildType,
            L"builder",
            L"Kelvane",
            partNumber};
}

// 2026-01-02 03:04:05 UTC.
inline ReportEnvironment_t FixedEnvironment(const ApplicationFacts_t& facts = Facts())
{
    // The functions are matched to the members by position. The facts are captured by value, so
    // the environment may outlive the argument.
    return {[facts] { return facts; },
            [] { return glo::Time_t(1767323045L); },
            [] { return std::wstring(L"Linux 6.1.0"); },
            [] { return std::wstring(L"x86_64 CPU"); },
            [] { return std::uint32_t(16384); },
            [] { return std::uint16_t(1033); }};
}

// Caches and data live in a scratch folder, and reports take the fixed facts, while it
// lives.
class Sandbox_t
{
public:
    // The initialisers save the old variables before the body overwrites them.
    explicit Sandbox_t(const ReportEnvironment_t& environment = FixedEnvironment())
        : mCache(Keep("XDG_CACHE_HOME")), mData(Keep("XDG_DATA_HOME"))
    {
        setenv("XDG_CACHE_HOME", mFolder.Path("cache").c_str(), 1);
        setenv("XDG_DATA_HOME", mFolder.Path("data").c_str(), 1);
        ReportEnvironment(environment);
    }
    // Runs before mFolder is destroyed, so the variables no longer point there by then. It
    // installs the platform's environment, not whichever one was set before.
    ~Sandbox_t()
    {
        Restore("XDG_CACHE_HOME", mCache);
        Restore("XDG_DATA_HOME", mData);
        ReportEnvironment(PlatformReportEnvironment());
    }
    // A copy would restore the variables a second time.
    Sandbox_t(const Sandbox_t&) = delete;
    Sandbox_t& operator=(const Sandbox_t&) = delete;

    const tst::ScratchFolder_t& Folder() const { return mFolder; }
    // Below the scratch folder.
    std::string CrashFolder() const { return "cache/Orvelt/DiagnosticReports/"; }
    std::string Marker() const { return "cache/com.orvelt.Kelvane/KelvaneCrash.log"; }
    std::string Report() const { return "data/Orvelt/Kelvane/ErrorReport.xml"; }

private:
    // Copies the text, because a later setenv may invalidate the pointer from getenv; nullopt
    // marks a variable that was not set, as distinct from an empty one.
    static std::optional<std::string> Keep(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    tst::ScratchFolder_t mFolder;
    std::optional<std::string> mCache;
    std::optional<std::string> mData;
};
} // namespace err::test
