#pragma once
// What an error record says about the running program and computer: the application's
// facts, the clock, the computer's texts and the application's language. The application
// metadata and the platform layer answer by default; tests put fixed answers in place.

#include "WIN/win_Version.h"

#include "GLO/glo_Time.h"

#include <cstdint>
#include <functional>
#include <string>

namespace err
{
struct ApplicationFacts_t
{
    win::Version_t mVersion;
    std::wstring mBuildDate;
    std::wstring mBuildTime;
    std::wstring mBuildType;
    std::wstring mBuilder;
    std::wstring mProductName;
    std::wstring mPartNumber;
};

struct ReportEnvironment_t
{
    std::function<ApplicationFacts_t()> mApplication;
    std::function<glo::Time_t()> mNow;
    std::function<std::wstring()> mOsStr;
    std::function<std::wstring()> mProcessorStr;
    std::function<std::uint32_t()> mRamSizeKilobytes;
    std::function<std::uint16_t()> mLanguageId;
};

// The metadata's (win::AppMetaData) and the platform's answers.
ReportEnvironment_t PlatformReportEnvironment();
// The answers in use; PlatformReportEnvironment() until replaced.
const ReportEnvironment_t& ReportEnvironment();
// Replaces the answers for later records; not for use while records are being built.
void ReportEnvironment(const ReportEnvironment_t& environment);
} // namespace err
