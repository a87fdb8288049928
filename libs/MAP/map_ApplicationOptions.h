#pragma once
// Options of the map display that depend on the application hosting it.

#include <string>

namespace map
{
class ApplicationOptions_t
{
public:
    // The options of this application (its internal name, win::AppMetaData).
    ApplicationOptions_t();
    // The options of the application with this internal name.
    explicit ApplicationOptions_t(const std::wstring& internalName);

    // Set when the application is one of the two other desktop applications of the family:
    // its internal name holds "HOLLOWMERE" or "KESTROVE", in any case.
    bool mFamilyApplication;
    // Always set.
    bool mSecondFlag;
};

// The process-wide options, built on first use.
const ApplicationOptions_t& ApplicationOptions();
} // namespace map
