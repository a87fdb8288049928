#pragma once
// The usage settings in the application's settings tree, the path of the usage database and
// the address of the localized privacy statement. Each object is made on its first call
// (from any thread) and kept until exit.

#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <string>

namespace usg
{
// "AllowAppAnalytics" (default false): the user allowed anonymous usage reporting. Only the
// user's answer to the reporting question sets it; until then nothing is collected or sent.
win::RegValue_t<bool>& AppAnalyticsReg();
// "AppAnalyticsAppVersion" (default empty): the version the reporting question was last
// answered for.
win::RegValue_t<std::wstring>& AppAnalyticsAppVersion();
// "AppAnalyticsPrompt" (default true): whether the reporting question is to be asked.
win::RegValue_t<bool>& AppAnalyticsPromptUser();
// "AppAnalyticsMuid" on the shared settings key (default empty): a machine identifier.
win::RegValue_t<std::wstring>& AppAnalyticsMuidReg();
// "PrivacyPolicyUrlPrefix": scheme, host and leading path of the privacy statement, up to
// the language identifier.
win::RegValue_t<std::wstring>& PrivacyPolicyUrlPrefixReg();

// The sub-key "Analytics" of the application's settings key.
const win::RegKey_t& AnalyticsKey();
// Removes "AllowAppAnalytics" with anything below it from the application's settings key.
void DeleteAnalyticsKey();

// The cache folder "Analytics" followed by "AppUsage.db"; computed on the first call, and
// the folder is not made here.
const std::wstring& DatabaseFilePath();
// The prefix setting, the language identifier of the preferred localization in its .NET
// form, then the fixed path of the statement; built on each call.
std::wstring LocalizedPrivacyPolicyUrl();
} // namespace usg
