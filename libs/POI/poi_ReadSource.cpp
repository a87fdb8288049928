#include "POI/poi_ReadSource.h"

#include "POI/poi_Exception.h"
#include "POI/poi_RegularFile.h"
#include "POI/poi_SourceFiles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace poi
{
namespace
{
const std::size_t gcSourcePieceBytes = 64 * 1024;

// Thrown by the point list of WhyNoPoint at the first point: nothing more is read.
struct FirstPointFound_t
{
};

class FirstPoint_t : public PointListIntf_t
{
public:
    using PointListIntf_t::Add;
    using PointListIntf_t::ForEach;

    void Add(const PointView_t&) override { throw FirstPointFound_t(); }
    std::uint32_t Count() const override { return 0; }
    void ForEach(const std::function<void(const PointView_t&)>&) const override {}
};

// Reads a CSV source to its end; returns why it gives no point, should it give none.
std::wstring ReadCsvSource(const std::wstring& path, PointListIntf_t& points,
                           const CsvReader_t::SkipLine_t& skip, const ReadProgress_t& progress)
{
    RegularFile_t file(path);
    // A source none of whose lines can be read is named with its first.
    std::wstring firstSkipped;
    CsvReader_t reader(path, points,
                       [&](const std::wstring& line)
                       {
                           if (firstSkipped.empty())
                               firstSkipped = line;
                           if (skip)
                               skip(line);
                       });
    std::vector<char> piece(gcSourcePieceBytes);
    std::uint64_t read = 0;
    try
    {
        for (std::size_t n = 0; (n = file.Read(piece.data(), piece.size())) > 0;)
        {
            reader.Feed(piece.data(), n);
            read += n;
            if (progress)
                progress(read);
        }
        reader.Finish();
    }
    catch (const Exception_t&)
    {
        // A fault that the change made (a line cut short) is told as the change.
        file.RequireUnchanged();
        throw;
    }
    // A file cut or added to while it was read would give points of no file that ever was.
    file.RequireUnchanged();
    if (!firstSkipped.empty())
        return firstSkipped;
    return read == 0 ? EmptySourceText(path) : SourceLine(path, 0, L"no points");
}
} // namespace

NoPoint_t ReadSource(const std::wstring& path, PointListIntf_t& points,
                     const CsvReader_t::SkipLine_t& skip, const ReadProgress_t& progress)
{
    const std::uint32_t before = points.Count();
    NoPoint_t whyNone;
    try
    {
        if (IsGpxFile(path))
            whyNone.mReason =
                SourceLine(path, 0, WhyNoWaypoints(ReadGpxSource(path, points, progress)));
        else
            whyNone.mReason = ReadCsvSource(path, points, skip, progress);
    }
    catch (const EmptySource_t& empty)
    {
        // The GPX reader tells an empty file as a fault; it was read whole all the same.
        return NoPoint_t{empty.Reason(), false};
    }
    catch (const Exception_t& unreadable)
    {
        return NoPoint_t{unreadable.Reason(), true};
    }
    return points.Count() > before ? NoPoint_t() : whyNone;
}

NoPoint_t WhyNoPoint(const std::wstring& path, const ReadProgress_t& progress)
{
    FirstPoint_t points;
    try
    {
        return ReadSource(path, points, CsvReader_t::SkipLine_t(), progress);
    }
    catch (const FirstPointFound_t&)
    {
        return NoPoint_t();
    }
}
} // namespace poi
