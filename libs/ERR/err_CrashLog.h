#pragma once
// Crash logs of earlier runs and the conversion of a report into "ErrorReport.xml".
//
// Crash logs are the "*.crash" files that the crash handler (err_CrashHandler.h) writes into
// CrashReportFolder(); those whose name holds the product name (any case) are this
// application's. A marker file remembers by name the newest crash log noticed so far. The
// marker's text is outside input: only a bare file name of a regular "*.crash" file in the
// crash folder is ever read (CrashLogPath).

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace err
{
// The largest crash log taken into a report; the rest is cut.
constexpr std::size_t gcMaxCrashLogSize = 1024 * 1024;
// The longest marker text read; a longer one names no crash log.
constexpr std::size_t gcMaxMarkerSize = 4096;

// "DiagnosticReports/" beside glo::CrashFolder(), with "/"; empty without a cache folder.
std::wstring CrashReportFolder();
// The product name and "Crash.log" in the application's cache folder; empty without one.
std::wstring CrashMarkerPath();
// "ErrorReport.xml" in the product's data folder; empty without one.
std::wstring ErrorReportPath();

// The crash log that a marker text names: the folder joined with the text, when the text is
// a bare file name ending in ".crash" (any case; no "/", no zero character, not "." or "..")
// of a regular file (not a symbolic link) in the folder. Unknown otherwise.
glo::Optional_t<std::wstring> CrashLogPath(const std::wstring& folder, const std::wstring& text);

// True when a crash log not noticed before was found and the marker now names it.
bool DetectCrashLogAtStart();
// Forgets the crash noticed last, so that the next start offers it again. The name is not
// used.
void DeleteExistingCrashLog(const std::wstring& productName);

enum ReportKind_t
{
    // An existing report file means an exception or client-error report, none a crash.
    eReportKindFromFile,
    eReportKindException,
    eReportKindCrash
};

// The text of the report: for an exception or client-error report a record of the given
// place, for a crash one whose extra text is the crash log named by the marker. The
// application name, version and part number replace those of the metadata. Unknown without
// a crash folder or (for a crash) a readable crash log. Writes nothing. A part number outside
// its pattern throws glo::OutOfRange_t.
glo::Optional_t<std::string>
ErrorReportText(const std::wstring& partNumber, const std::wstring& applicationName,
                const std::wstring& versionText, const std::wstring& sourceFileName, int line,
                const std::wstring& email, const std::wstring& description,
                ReportKind_t kind = eReportKindFromFile);

// Writes that text to "ErrorReport.xml", owner-only (err_ReportFile.h). False, and nothing
// written, where the text is unknown or there is no data folder. Throws as ErrorReportText,
// and win::FileError_t when a link or anything but a file stands at the report's place.
bool CrashLogToXmlConverter(const std::wstring& partNumber, const std::wstring& applicationName,
                            const std::wstring& versionText, const std::wstring& sourceFileName,
                            int line, const std::wstring& email, const std::wstring& description,
                            ReportKind_t kind = eReportKindFromFile);

// The crash log's bytes as text: its UTF-8 characters as they are (tabs and line breaks
// included); each control character, U+FFFE and U+FFFF (which XML cannot carry) and each
// byte that is not part of a UTF-8 character as U+FFFD.
std::wstring CrashLogText(const std::string& bytes);

// An installed map product as the report lists it.
struct InstalledProduct_t
{
    std::wstring mName;
    // Its rights notices (those not excluded from display).
    std::vector<std::wstring> mCopyrights;
};
// Answers the installed products in the directory's order (none: an empty list); throws
// win::FileNotFound_t when a file of the product directory is missing.
using ProductsProvider_t = std::function<std::vector<InstalledProduct_t>()>;
// Until one is set, no products are installed. An empty provider restores that.
void SetProductsProvider(const ProductsProvider_t& provider);

// One line per product, joined by "\n\r": its name, then " -- " and each distinct notice
// that holds "Orvelt" (any case), in ascending order. "None" when none is installed, "None
// specified by application" when a file of the directory is missing.
std::wstring ProductsString();
} // namespace err
