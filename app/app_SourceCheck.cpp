#include "app_SourceCheck.h"

#include "app_Texts.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "POI/poi_CsvReader.h"
#include "POI/poi_GpxSource.h"
#include "POI/poi_Point.h"
#include "POI/poi_RegularFile.h"
#include "POI/poi_SourceFiles.h"
#include "WIN/win_FileOperations.h"

#include <QMetaObject>

#include <exception>

namespace app
{
namespace
{
constexpr std::size_t gcChunkBytes = 64 * 1024;
// Sources whose reasons the text names before "and N more".
constexpr std::size_t gcMaxNamedReasons = 10;
// The reason of a source read to its end without a point, after its path, as the build
// words it.
constexpr wchar_t gcNoPoints[] = L": no points";

// Thrown by the point list at the first point: the source has one, nothing more is read.
struct PointFound_t
{
};

class FirstPoint_t : public poi::PointListIntf_t
{
public:
    void Add(poi::Point_t) override { throw PointFound_t(); }
    std::uint32_t Count() const override { return 0; }
    void ForEach(const std::function<void(const poi::Point_t&)>&) const override {}
};

void Poll(const std::function<bool()>& stop)
{
    if (stop())
        throw glo::Terminate_t(__FILE__, __LINE__);
}

// Reads the source as the build does until its first point; true when it has one.
bool HoldsAPoint(const std::wstring& path, const std::function<bool()>& stop)
{
    FirstPoint_t points;
    try
    {
        if (poi::IsGpxFile(path))
        {
            poi::ReadGpxSource(path, points, [&stop](std::uint64_t) { Poll(stop); });
            return false;
        }
        poi::RegularFile_t file(path);
        poi::CsvReader_t reader(path, points);
        std::vector<char> chunk(gcChunkBytes);
        for (std::size_t n = 0; (n = file.Read(chunk.data(), chunk.size())) > 0;)
        {
            reader.Feed(chunk.data(), n);
            Poll(stop);
        }
        reader.Finish();
    }
    catch (const PointFound_t&)
    {
        return true;
    }
    return false;
}
} // namespace

SourceCheck_t CheckSource(const std::wstring& path, const std::function<bool()>& stop)
{
    SourceCheck_t check;
    const std::vector<std::wstring> sources = poi::ListSourceFiles(path);
    if (sources.empty())
    {
        check.mFinding = SourceCheck_t::eNoSourceFile;
        return check;
    }
    for (const std::wstring& source : sources)
    {
        Poll(stop);
        try
        {
            if (HoldsAPoint(source, stop))
                return SourceCheck_t();
            check.mReasons.push_back(source + gcNoPoints);
        }
        catch (const glo::Terminate_t&)
        {
            throw;
        }
        catch (const glo::Exception_t& unreadable)
        {
            check.mReasons.push_back(unreadable.Reason());
        }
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
        if (folder)
            return TextWith(L"None of the files in the folder %1$@ holds a point.", {path}) +
                   L"\n" + ListedLines(check.mReasons, gcMaxNamedReasons);
        // A file read to its end without a point needs no reason beside the heading.
        if (check.mReasons.size() == 1 && check.mReasons[0] == path + gcNoPoints)
            return TextWith(L"The file %1$@ holds no point.", {path});
        return TextWith(L"The file %1$@ holds no point.", {path}) + L"\n" +
               ListedLines(check.mReasons, gcMaxNamedReasons);
    }
    return std::wstring();
}

SourceChecker_t::~SourceChecker_t()
{
    Stop();
}

void SourceChecker_t::Start(const std::wstring& path, Done_t done)
{
    Stop();
    mStop = std::make_shared<std::atomic<bool>>(false);
    mRunning = true;
    const unsigned generation = ++mGeneration;
    mThread = std::thread(
        [this, path, done = std::move(done), stop = mStop, generation]
        {
            SourceCheck_t check;
            try
            {
                check = CheckSource(path, [&stop] { return stop->load(); });
            }
            catch (const glo::Terminate_t&)
            {
                return;
            }
            catch (const std::exception&)
            {
                // The build will meet it again and say what it is; the page lets it go on.
                glo::ReportCaughtException(__FILE__, __LINE__);
            }
            QMetaObject::invokeMethod(
                &mReceiver,
                [this, check, done, generation]
                {
                    if (!mRunning || generation != mGeneration)
                        return;
                    mRunning = false;
                    done(check);
                },
                Qt::QueuedConnection);
        });
}

void SourceChecker_t::Stop()
{
    mRunning = false;
    if (mStop)
        mStop->store(true);
    if (mThread.joinable())
        mThread.join();
}
} // namespace app
