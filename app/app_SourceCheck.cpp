#include "app_SourceCheck.h"

#include "app_Texts.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "POI/poi_ReadSource.h"
#include "POI/poi_SourceFiles.h"
#include "WIN/win_FileOperations.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace app
{
namespace
{
// Sources whose reasons the text names before "and N more".
constexpr std::size_t gcMaxNamedReasons = 10;

void Poll(const std::function<bool()>& stop)
{
    if (stop())
        throw glo::Terminate_t(__FILE__, __LINE__);
}
} // namespace

SourceCheck_t CheckSource(const std::wstring& path, const std::function<bool()>& stop)
{
    SourceCheck_t check;
    const poi::SourceFiles_t sources = poi::ListSourceFiles(path);
    if (sources.mFiles.empty() && sources.mLeftOut.empty())
    {
        check.mFinding = SourceCheck_t::eNoSourceFile;
        return check;
    }
    check.mReasons = sources.mLeftOut;
    check.mUnreadable = !sources.mLeftOut.empty();
    if (sources.mFiles.empty())
    {
        check.mFinding = SourceCheck_t::eNoneListed;
        return check;
    }
    for (const std::wstring& source : sources.mFiles)
    {
        Poll(stop);
        const poi::NoPoint_t whyNone =
            poi::WhyNoPoint(source, [&stop](std::uint64_t) { Poll(stop); });
        if (whyNone.mReason.empty())
            return SourceCheck_t();
        check.mReasons.push_back(whyNone.mReason);
        check.mUnreadable = check.mUnreadable || whyNone.mUnreadable;
    }
    check.mFinding = SourceCheck_t::eNoPoint;
    return check;
}

std::wstring SourceProblemText(const std::wstring& path, const SourceCheck_t& check)
{
    const bool folder = win::DirectoryExists(path);
    switch (check.mFinding)
    {
    case SourceCheck_t::eHasPoint:
        break;
    case SourceCheck_t::eNoSourceFile:
        return folder ? TextWith(L"The folder %1$@ holds no CSV or GPX file.", {path})
                      : TextWith(L"%1$@ is not a CSV or GPX file.", {path});
    case SourceCheck_t::eNoPoint:
        // Each reason names its file.
        return (!folder ? Text(L"Nothing can be loaded from this file:")
                : check.mUnreadable
                    ? TextWith(L"None of the files in the folder %1$@ can be used.", {path})
                    : TextWith(L"None of the files in the folder %1$@ holds a point.", {path})) +
               L"\n" + ListedLines(check.mReasons, gcMaxNamedReasons);
    case SourceCheck_t::eNoneListed:
        return TextWith(L"Nothing in the folder %1$@ can be loaded.", {path}) + L"\n" +
               ListedLines(check.mReasons, gcMaxNamedReasons);
    }
    return std::wstring();
}

void SourceChecker_t::Start(const std::wstring& path, Done_t done)
{
    auto check = std::make_shared<SourceCheck_t>();
    mBackground.Start(
        [path, check](const Background_t::Stop_t& stop)
        {
            try
            {
                *check = CheckSource(path, stop);
            }
            catch (const glo::Terminate_t&)
            {
                // Stopped: the finding is not handed on.
            }
            catch (const std::exception&)
            {
                // The build will meet it again and say what it is; the page lets it go on.
                glo::ReportCaughtException(__FILE__, __LINE__);
            }
        },
        [check, done = std::move(done)] { done(*check); });
}
} // namespace app
