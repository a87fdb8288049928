/*
 * Builds a POI file from a list of sources and checks it by reading it back. BuildOpfFile has
 * SourceReader_t read each source into a category and pass it to the writer, while it notes the
 * names and counts written. ReplaceCheckedOpfFile then summarizes the finished file and compares
 * that with the notes. Sources and companions that cannot be used are listed in the result and the
 * build goes on; cancelling throws glo::Terminate_t from whichever step is running.
 */
#include "POI/poi_OpfBuild.h"

#include "BIN/bin_ifstream.h"
#include "BIN/bin_ofstream.h"
#include "POI/poi_Category.h"
#include "POI/poi_CategoryDatabase.h"
#include "POI/poi_Companions.h"
#include "POI/poi_Exception.h"
#include "POI/poi_Localized.h"
#include "POI/poi_ReadSource.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SafeReplace.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace poi
{
namespace
{
// Sources named in the message of a build that found no point.
const std::size_t gcMaxNamedSources = 10;

// Serves the progress display only, so a file whose size cannot be had counts as 0 and its fault
// is left for the read to report.
std::uint64_t SizeOf(const std::wstring& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(win::FsPath(path), error);
    return error ? 0 : size;
}

std::wstring FileName(const std::wstring& path)
{
    return win::WidePath(win::FsPath(path).filename());
}

// Reads the sources one by one, each into a category that is written and let go before the
// next is read.
class SourceReader_t
{
public:
    // Keeps references to all three, so they must outlive the reader; the result is filled as the
    // sources are read.
    SourceReader_t(thr::PhasedProgress_t<BuildPhase_t>& progress,
                   const thr::CancelRequested_t& cancel, BuildResult_t& result)
        : mProgress(progress), mCancel(cancel), mResult(result)
    {
    }

    // Writes the source's category; a source left out goes to the result's list instead.
    void Add(const FileInfo_t& info, OpfWriter_t& writer)
    {
        // ReadSource reports bytes within its own file; start turns them into bytes of the whole
        // build.
        const std::uint64_t start = mDone;
        Category_t category;
        category.mName = CategoryName(info.mPath);
        category.mAlert = AlertOf(info);
        // The last source's database, emptied, so that its memory serves again.
        if (mDatabase)
            mDatabase->Reset(category.mName);
        else
            mDatabase = std::make_unique<CategoryDatabase_t>(category.mName);
        CategoryDatabase_t& database = *mDatabase;
        // Kept apart until the source is accepted, so one that is left out adds neither lines nor
        // a count to the result.
        std::vector<std::wstring> skipped;
        std::uint32_t skippedCount = 0;
        const NoPoint_t whyNone = ReadSource(
            info.mPath, database,
            [&](const std::wstring& line)
            {
                // The list stops at gcMaxLinesSkippedListed over all sources, while the count goes
                // on and halts at its largest value instead of wrapping to 0.
                if (mResult.mLinesSkipped.size() + skipped.size() < gcMaxLinesSkippedListed)
                    skipped.push_back(line);
                skippedCount += skippedCount < std::numeric_limits<std::uint32_t>::max() ? 1 : 0;
            },
            [&](std::uint64_t bytes) { Done(start + bytes); });
        if (!whyNone.mReason.empty())
        {
            // Left out with whatever was read of it.
            mAnyUnreadable = mAnyUnreadable || whyNone.mUnreadable;
            // Moves progress past the whole file, even if the read stopped early in it.
            LeaveOut(whyNone.mReason, start + SizeOf(info.mPath));
            return;
        }
        database.Complete([this] { Poll(); });
        mResult.mLinesSkipped.insert(mResult.mLinesSkipped.end(), skipped.begin(), skipped.end());
        mResult.mLinesSkippedCount += skippedCount;
        if (mResult.mLinesSkipped.size() > gcMaxLinesSkippedListed)
            mResult.mLinesSkipped.resize(gcMaxLinesSkippedListed);
        // The category owns the database while it is written; the reference above still names the
        // same object, but mDatabase is null until the end of the method.
        category.mPoints = std::move(mDatabase);
        category.mSymbol = Companion(&ReadSymbol, info.mPath);
        category.mSound = Companion(&ReadSound, info.mPath);
        if (category.mSound.IsKnown() && !IsPlayableWav(category.mSound.Value()))
            mResult.mSoundsThatMayNotPlay.push_back(PathWithoutExtension(info.mPath) + L".wav");
        writer.Add(category, [this](std::uint32_t) { Poll(); });
        // The note that the finished file is checked against, taken in the order of writing.
        mExpected.mCategories.emplace_back(category.mName, category.mPoints->Count());
        mResult.mPoints += category.mPoints->Count();
        // Takes the database back for the next source. The cast holds because mPoints was filled
        // from mDatabase above; giving the category another kind of point list would break it.
        mDatabase.reset(static_cast<CategoryDatabase_t*>(category.mPoints.release()));
    }

    // What was written; fails when no source gave a point.
    OpfSummary_t Written(const OpfWriter_t& writer)
    {
        // Comes before the file is finished and checked, so a build without any category ends with
        // the reasons and not with a failed check.
        if (writer.Categories() == 0)
            throw Exception_t(__FILE__, __LINE__, NothingMessage());
        mExpected.mHeader.mCategoryCount = writer.Categories();
        mExpected.mHeader.mPointCount = writer.Points();
        return mExpected;
    }

private:
    // A symbol or sound that cannot be used is left out, named, and the category goes on
    // without it.
    glo::Optional_t<Bytes_t> Companion(glo::Optional_t<Bytes_t> (*read)(const std::wstring&),
                                       const std::wstring& sourcePath)
    {
        // Only this library's exceptions mark a companion as unusable; others end the build.
        try
        {
            return read(sourcePath);
        }
        catch (const Exception_t& unusable)
        {
            mResult.mCompanionsLeftOut.push_back(unusable.Reason());
            return {};
        }
    }

    void LeaveOut(const std::wstring& reason, std::uint64_t done)
    {
        mResult.mLeftOut.push_back(reason);
        Done(done);
    }

    void Done(std::uint64_t done)
    {
        // Progress counts in units of 1024 bytes, as the phase's total does, which lets large
        // builds fit 32 bits: 10000 bytes done show as 9.
        mDone = done;
        Poll();
        mProgress.Completed(static_cast<std::uint32_t>(mDone / 1024));
    }

    void Poll() const
    {
        if (mCancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
    }

    std::wstring NothingMessage() const
    {
        std::wstring text = Localized(mAnyUnreadable ? L"None of the source files can be used:"
                                                     : L"None of the source files holds a point:");
        // With 13 sources left out, ten reasons are listed, followed by "and 3 more".
        for (std::size_t i = 0; i < mResult.mLeftOut.size() && i < gcMaxNamedSources; ++i)
            text += L"\n" + mResult.mLeftOut[i];
        if (mResult.mLeftOut.size() > gcMaxNamedSources)
            text +=
                L"\n" + Localized(L"and %1$@ more",
                                  {LocalizedCount(mResult.mLeftOut.size() - gcMaxNamedSources)});
        return text;
    }

    thr::PhasedProgress_t<BuildPhase_t>& mProgress;
    const thr::CancelRequested_t& mCancel;
    BuildResult_t& mResult;
    OpfSummary_t mExpected;
    std::uint64_t mDone = 0;
    // A source left out could not be read whole, as against one that holds no point.
    bool mAnyUnreadable = false;
    std::unique_ptr<CategoryDatabase_t> mDatabase;
};
} // namespace

BuildResult_t BuildOpfFile(const std::vector<FileInfo_t>& files, const std::wstring& path,
                           thr::PhasedProgress_t<BuildPhase_t>& progress,
                           const thr::CancelRequested_t& cancel, const BuildMessage_t& message,
                           std::uint64_t maxBytes)
{
    // Thrown before the target path is touched.
    if (files.empty())
        throw Exception_t(__FILE__, __LINE__, Localized(L"No CSV or GPX files were found."));
    std::uint64_t total = 0;
    for (const FileInfo_t& info : files)
        total += SizeOf(info.mPath);
    progress.Phase(BuildPhase_t::eReading, static_cast<std::uint32_t>(total / 1024));
    BuildResult_t result;
    ReplaceCheckedOpfFile(
        path,
        [&](bin::ostream& out)
        {
            // Made inside the callback, so the reader and its database are gone before the file is
            // read back.
            SourceReader_t reader(progress, cancel, result);
            OpfWriter_t writer(out, maxBytes);
            for (const FileInfo_t& info : files)
            {
                message(Localized(L"Reading %1$@", {FileName(info.mPath)}));
                reader.Add(info, writer);
            }
            // Fetched before Finish, as it throws when there is nothing to write.
            const OpfSummary_t written = reader.Written(writer);
            writer.Finish();
            message(Localized(L"Checking the POI file"));
            // The second phase counts points, not bytes: the check reports the points it has read
            // and the callback below adds them up.
            progress.Phase(BuildPhase_t::eWriting, result.mPoints);
            return written;
        },
        [&](std::uint32_t points)
        {
            if (cancel())
                throw glo::Terminate_t(__FILE__, __LINE__);
            progress.Increment(points);
        });
    return result;
}

// Writes through a callback, closes the file, reads it back and compares its summary with the one
// the callback returned. All of this happens inside win::SafeReplace's callback, on the descriptor
// it supplies, and any failure leaves as an exception.
void ReplaceCheckedOpfFile(const std::wstring& path,
                           const std::function<OpfSummary_t(bin::ostream&)>& write,
                           const OpfWriter_t::Step_t& step)
{
    win::SafeReplace(
        path,
        [&](int fd)
        {
            // The new file under a path of its own, for the streams that take one.
            const std::wstring file = L"/proc/self/fd/" + std::to_wstring(fd);
            OpfSummary_t written;
            {
                // The block ends the output stream before the file is opened for reading, so the
                // check sees what reached the file and not what is still buffered.
                bin::ofstream out(file, fil::FileIntf_t::eShareNone);
                written = write(out);
                // Taken before close, and bad() is asked after it, because the last buffered bytes
                // may fail only when closing writes them.
                const bool good = !out.fail();
                out.close();
                if (!good || out.bad())
                    throw Exception_t(__FILE__, __LINE__,
                                      Localized(L"The POI file could not be written."));
            }
            bin::ifstream in(file, fil::FileIntf_t::eShareRead);
            OpfSummary_t read;
            try
            {
                read = SummarizeOpfFile(in, step);
            }
            catch (const InvalidOpfFile_t& invalid)
            {
                // Reworded so that the user learns the fault lies in the file just built, with the
                // detail kept as the reason.
                throw Exception_t(
                    __FILE__, __LINE__,
                    Localized(L"The POI file failed its check: %1$@", {invalid.Reason()}));
            }
            // A file can be well-formed and still differ from what was built, for instance by a
            // category's count, so the summaries must match as well.
            if (in.bad() || !(read == written))
                throw Exception_t(__FILE__, __LINE__,
                                  Localized(L"The POI file failed its check: it does not hold "
                                            L"what was built."));
        },
        0600);
}
} // namespace poi
