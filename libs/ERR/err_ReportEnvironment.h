#pragma once
// What an error record says about the running program and computer beyond the application
// metadata: the clock, the computer's texts and the application's language. The platform
// layer answers by default; tests put fixed answers in place.

#include "GLO/glo_Time.h"

#include <cstdint>
#include <functional>
#include <string>

namespace err
{
struct ReportEnvironment_t
{
    std::function<glo::Time_t()> mNow;
    std::function<std::wstring()> mOsStr;
    std::function<std::wstring()> mProcessorStr;
    std::function<std::uint32_t()> mRamSizeKilobytes;
    std::function<std::uint16_t()> mLanguageId;
};

// The platform's answers.
ReportEnvironment_t PlatformReportEnvironment();
// The answers in use; PlatformReportEnvironment() until replaced.
const ReportEnvironment_t& ReportEnvironment();
// Replaces the answers for later records; not for use while records are being built.
void ReportEnvironment(const ReportEnvironment_t& environment);
} // namespace err
