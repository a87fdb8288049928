/*
 * Finds this product's newest crash log, remembers its name in a marker file, and turns either
 * that log or a given error place into the XML of a report. DetectCrashLogAtStart sets the marker;
 * ErrorReportText reads it back and passes it through CrashLogPath before it opens the log, so a
 * crash report needs a marker that still names an existing file. CrashLogToXmlConverter writes the
 * text to the report file. What lasts between runs is held in the marker and the report file; the
 * products provider lives in memory only.
 */
#include "ERR/err_CrashLog.h"

#include "ERR/err_ClientError.h"
#include "ERR/err_ReportEnvironment.h"
#include "ERR/err_ReportFile.h"

#include "XML/xml_OutputStream.h"

#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_Version.h"
#include "WIN/win_WPath.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_CrashFile.h"
#include "GLO/glo_String.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <unicode/utf8.h>

namespace err
{
namespace
{
constexpr wchar_t gcReportFileName[] = L"ErrorReport.xml";
constexpr wchar_t gcMarkerSuffix[] = L"Crash.log";

std::wstring ProductName()
{
    return ReportEnvironment().mApplication().mProductName;
}

std::string Narrow(const std::wstring& path)
{
    return glo::string(path, win::Utf8Encoding());
}

// Serves the comparisons that ignore case. A constant compared with its result must itself be in
// upper case, as L".CRASH" is.
std::wstring Upper(const std::wstring& text)
{
    return glo::toupperstr(text, win::Utf8Encoding());
}

// At most limit bytes of the file; false when it cannot be opened.
bool ReadFile(const std::wstring& path, std::size_t limit, std::string& bytes)
{
    std::ifstream file(Narrow(path), std::ios::binary);
    if (!file)
        return false;
    // The buffer takes the full limit first and then shrinks to the count read: a 300-byte file
    // leaves 300 bytes whatever the limit.
    bytes.assign(limit, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    // A file shorter than the limit sets the end and fail bits, which is no error here; only the
    // bad bit counts as a failed read.
    return !file.bad();
}

// The marker's text; unknown when there is no marker or it is longer than a name can be.
glo::Optional_t<std::wstring> ReadMarker(const std::wstring& path)
{
    glo::Optional_t<std::wstring> text;
    std::string bytes;
    // Asking for one byte more than allowed tells a marker of exactly 4096 bytes, which passes,
    // from a longer one, which is refused instead of being cut to some other name.
    if (win::FileExists(path) && ReadFile(path, gcMaxMarkerSize + 1, bytes) &&
        bytes.size() <= gcMaxMarkerSize)
        text.Value(glo::wstring(bytes, win::Utf8Encoding()));
    return text;
}

glo::Optional_t<std::wstring> AppSupportFolder()
{
    return win::UsersAppSupportPath(ProductName());
}

// The data folder, made when missing; unknown when there is none or it cannot be made.
glo::Optional_t<std::wstring> EnsureAppSupportFolder()
{
    glo::Optional_t<std::wstring> folder = AppSupportFolder();
    if (!folder.IsKnown())
        return folder;
    try
    {
        MakePrivateFolder(folder.Value());
    }
    catch (const glo::Exception_t&)
    {
        // MakePrivateFolder throws when a folder is refused or a file or link stands at its name.
        // Callers see the same unknown value as for no folder, so one test covers both.
        return {};
    }
    return folder;
}

// The newest crash log of the application: the first listed, replaced only by a strictly
// later one.
glo::Optional_t<std::wstring> NewestCrashLog(const std::wstring& folder)
{
    glo::Optional_t<std::wstring> newest;
    glo::Time_t newestTime(0L);
    const std::wstring product = Upper(ProductName());
    for (win::FoundFile_t found(folder + L"*.crash"); found.IsValid(); ++found)
    {
        // The product name may stand anywhere in the file name: for a product "Atlas", both
        // "atlas_1.crash" and "MyAtlas_1.crash" are taken.
        if (found.IsDirectory() || Upper(found.Name()).find(product) == std::wstring::npos)
            continue;
        const glo::Time_t time = found.ModificationDate();
        // The first match is taken whatever its time, as newestTime means nothing until newest is
        // known. With times 5, 9 and 9 the second file wins.
        if (!newest.IsKnown() || newestTime < time)
        {
            newest.Value(found.Name());
            newestTime = time;
        }
    }
    return newest;
}

// Moves a marker left in the data folder by earlier versions, or drops it when a marker
// already stands in its place.
void TakeOverEarlierMarker(const std::wstring& supportFolder, const std::wstring& marker)
{
    const std::wstring earlier = supportFolder + L"/" + ProductName() + gcMarkerSuffix;
    if (!win::FileExists(earlier))
        return;
    if (!win::FileExists(marker))
    {
        win::CreateDirectoryEx(win::WPath_t(marker).Folder());
        if (win::MoveFile(earlier, marker))
            return;
    }
    // Reached when a marker already stands or the move failed. After a failed move no name is
    // remembered, so the newest log counts as not noticed.
    win::RemoveFile(earlier);
}

// The static is built at the first call, so a provider can be set even while other files' statics
// are being initialised. It starts as an empty function, which ProductsString tests for.
ProductsProvider_t& Provider()
{
    static ProductsProvider_t provider;
    return provider;
}
} // namespace

std::wstring CrashReportFolder()
{
    const std::filesystem::path folder = glo::CrashFolder();
    if (folder.empty())
        return {};
    // The folder is a sibling: "/x/Crash" gives "/x/DiagnosticReports/". NewestCrashLog appends
    // its "*.crash" pattern directly, so the "/" at the end must stay.
    return glo::wstring((folder.parent_path() / "DiagnosticReports").string(),
                        win::Utf8Encoding()) +
           L"/";
}

std::wstring CrashMarkerPath()
{
    const std::wstring cache = win::ApplicationCachePath(std::wstring());
    if (cache.empty())
        return {};
    return win::NormalizePath(cache + L"/" + ProductName() + gcMarkerSuffix);
}

std::wstring ErrorReportPath()
{
    const glo::Optional_t<std::wstring> folder = AppSupportFolder();
    return folder.IsKnown() ? folder.Value() + L"/" + gcReportFileName : std::wstring();
}

glo::Optional_t<std::wstring> CrashLogPath(const std::wstring& folder, const std::wstring& text)
{
    glo::Optional_t<std::wstring> path;
    const std::wstring extension = L".CRASH";
    // The order matters: the length is tested before the subtraction, which would wrap for a
    // shorter text. ".crash" alone is refused (6 <= 6), "a.crash" passes. The explicit length 2
    // puts the zero character into the searched set; without it only "/" would be looked for.
    if (folder.empty() || text.empty() || text == L"." || text == L".." ||
        text.find_first_of(std::wstring(L"/\0", 2)) != std::wstring::npos ||
        text.size() <= extension.size() ||
        Upper(text.substr(text.size() - extension.size())) != extension)
        return path;
    const std::wstring joined = folder + (folder.back() == L'/' ? L"" : L"/") + text;
    std::error_code error;
    // symlink_status looks at the entry itself and does not follow a link. With the error argument
    // a missing file gives another file type instead of an exception, and so an unknown path.
    if (std::filesystem::symlink_status(Narrow(joined), error).type() ==
        std::filesystem::file_type::regular)
        path.Value(joined);
    return path;
}

std::wstring CrashLogText(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();)
    {
        // One character at a time, so that no length of text overflows the decoder's index.
        const auto window = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size() - at, 4));
        // U8_NEXT moves i past the bytes it consumed, at least one, so the loop always advances.
        // Four bytes are enough for the longest UTF-8 character.
        std::int32_t i = 0;
        UChar32 c = 0;
        U8_NEXT(data + at, i, window, c);
        at += static_cast<std::size_t>(i);
        // Text, tabs and line breaks; not the control characters, nor the two that XML
        // cannot carry.
        const bool shown =
            c == '\t' || c == '\n' || c == '\r' ||
            (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0xFFFE && c != 0xFFFF);
        // A negative c means malformed bytes, and each one consumed gives its own U+FFFD: E2 82 41
        // becomes two of them and then "A". A well-formed character that is not shown gives just
        // one, however many bytes it had.
        if (shown)
            text += static_cast<wchar_t>(c);
        else
            text.append(c < 0 ? static_cast<std::size_t>(i) : 1, L'\uFFFD');
    }
    return text;
}

bool DetectCrashLogAtStart()
{
    const std::wstring folder = CrashReportFolder();
    const std::wstring marker = CrashMarkerPath();
    const glo::Optional_t<std::wstring> support = EnsureAppSupportFolder();
    if (folder.empty() || marker.empty() || !support.IsKnown())
        return false;
    try
    {
        // Has to run before the marker is read below; otherwise a crash already noticed under the
        // earlier place would be announced again.
        TakeOverEarlierMarker(support.Value(), marker);
        const glo::Optional_t<std::wstring> newest = NewestCrashLog(folder);
        if (!newest.IsKnown())
            return false;
        const glo::Optional_t<std::wstring> noticed = ReadMarker(marker);
        // Only the names are compared, so a log rewritten under the same name is not new.
        if (noticed.IsKnown() && noticed.Value() == newest.Value())
            return false;
        // The old name goes before the new one is written. If a later step throws, this call
        // answers false, and with no marker left the next start can notice the log again.
        win::RemoveFile(marker);
        win::CreateDirectoryEx(win::WPath_t(marker).Folder());
        win::SafeReplaceBytes(marker, glo::string(newest.Value(), win::Utf8Encoding()));
        return true;
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
}

// Removes the marker only. The crash log stays in its folder, which is what lets
// DetectCrashLogAtStart find it again.
void DeleteExistingCrashLog(const std::wstring&)
{
    const std::wstring marker = CrashMarkerPath();
    if (!marker.empty() && win::FileExists(marker))
        win::RemoveFile(marker);
}

glo::Optional_t<std::string>
ErrorReportText(const std::wstring& partNumber, const std::wstring& applicationName,
                const std::wstring& versionText, const std::wstring& sourceFileName, int line,
                const std::wstring& email, const std::wstring& description, ReportKind_t kind)
{
    glo::Optional_t<std::string> text;
    const std::wstring folder = CrashReportFolder();
    if (folder.empty())
        return text;
    const glo::Optional_t<std::wstring> marker = ReadMarker(CrashMarkerPath());
    const win::Version_t version = win::StringToVersion(versionText);
    // The mere existence of the report file decides, even when it is empty. CrashLogToXmlConverter
    // leaves that file behind, so a crash has to be asked for explicitly while it stands.
    if (kind == eReportKindFromFile)
        kind = win::FileExists(ErrorReportPath()) ? eReportKindException : eReportKindCrash;

    std::wstring extra;
    if (kind == eReportKindCrash)
    {
        const glo::Optional_t<std::wstring> log = marker.IsKnown()
                                                      ? CrashLogPath(folder, marker.Value())
                                                      : glo::Optional_t<std::wstring>();
        std::string bytes;
        // A log above 1048576 bytes is cut there. A character split by the cut ends as U+FFFD in
        // CrashLogText.
        if (!log.IsKnown() || !ReadFile(log.Value(), gcMaxCrashLogSize, bytes))
            return text;
        extra = CrashLogText(bytes);
    }
    // Clamped before it is narrowed: 70000 becomes 65535, where a bare cast would give 4464, and
    // -1 becomes 0.
    const auto checkedLine = static_cast<std::uint16_t>(std::clamp(line, 0, 0xFFFF));
    ClientError_t record(glo::string(sourceFileName, win::Utf8Encoding()).c_str(), checkedLine,
                         extra, std::string(), Files_t());
    if (!email.empty())
        record.UserEmail(glo::Optional_t<std::wstring>(email));
    if (!description.empty())
        record.UserDescription(glo::Optional_t<std::wstring>(description));

    // A copy, so the values replaced below change the report and not the record.
    ae1::Error_t error = record.Get();
    error.Application.Name = ae1::Token_t(applicationName);
    error.Application.Build.Version =
        ae1::Version_t(version.Major(), version.Minor(), version.Build(), version.Revision());
    error.Application.PartNumber = ae1::PartNumber_t(partNumber);

    xml::OStringStream_t stream;
    ae1::ErrorReport_t(xml::Vector_t<ae1::Error_t>{error}).Write(stream);
    text.Value(stream.Str());
    return text;
}

bool CrashLogToXmlConverter(const std::wstring& partNumber, const std::wstring& applicationName,
                            const std::wstring& versionText, const std::wstring& sourceFileName,
                            int line, const std::wstring& email, const std::wstring& description,
                            ReportKind_t kind)
{
    if (CrashReportFolder().empty() || !EnsureAppSupportFolder().IsKnown())
        return false;
    // The text must be complete before the write below, because ErrorReportText may look for the
    // very file that is written.
    const glo::Optional_t<std::string> text = ErrorReportText(
        partNumber, applicationName, versionText, sourceFileName, line, email, description, kind);
    if (!text.IsKnown())
        return false;
    WritePrivateFile(ErrorReportPath(), text.Value());
    return true;
}

// The assignment takes no lock, so it must not overlap with ProductsString on another thread.
void SetProductsProvider(const ProductsProvider_t& provider)
{
    Provider() = provider;
}

std::wstring ProductsString()
{
    std::vector<InstalledProduct_t> products;
    try
    {
        // Calling an empty std::function would throw std::bad_function_call. Of the provider's
        // exceptions only the missing file is turned into a text; others reach the caller.
        if (Provider())
            products = Provider()();
    }
    catch (const win::FileNotFound_t&)
    {
        return L"None specified by application";
    }
    if (products.empty())
        return L"None";
    std::wstring text;
    for (const InstalledProduct_t& product : products)
    {
        if (!text.empty())
            text += L"\n\r";
        text += product.mName;
        // The set sorts the notices and drops exact duplicates: "B", "A", "B" are visited as "A",
        // "B". Notices that differ only in case both stay.
        const std::set<std::wstring> notices(product.mCopyrights.begin(),
                                             product.mCopyrights.end());
        for (const std::wstring& notice : notices)
            if (Upper(notice).find(L"ORVELT") != std::wstring::npos)
                text += L" -- " + notice;
    }
    return text;
}
} // namespace err
