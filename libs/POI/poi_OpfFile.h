#pragma once
// The POI file of the last successful build: a private temporary file, removed when the
// object lets it go.

#include "POI/poi_OpfBuild.h"
#include "WIN/win_SmartTempFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace poi
{
class OpfFile_t
{
public:
    // Empty when there is no built file.
    std::wstring TempFileName() const
    {
        return mFile.Get() != nullptr ? mFile->Path() : std::wstring();
    }
    // The sum of the point counts of the categories.
    std::uint32_t NumPointsTransferred() const { return mResult.mPoints; }
    const std::vector<std::wstring>& SoundsThatMayNotPlay() const
    {
        return mResult.mSoundsThatMayNotPlay;
    }
    // The sources left out, each with its reason (BuildResult_t::mLeftOut).
    const std::vector<std::wstring>& SourcesLeftOut() const { return mResult.mLeftOut; }
    // The symbols and sounds left out, each with its reason (BuildResult_t::mCompanionsLeftOut).
    const std::vector<std::wstring>& CompanionsLeftOut() const
    {
        return mResult.mCompanionsLeftOut;
    }
    // The CSV lines skipped in the sources that gave points, each "<file>:<line>: <reason>":
    // the first gcMaxLinesSkippedListed of them, and how many there were in all.
    const std::vector<std::wstring>& LinesSkipped() const { return mResult.mLinesSkipped; }
    std::uint32_t NumLinesSkipped() const { return mResult.mLinesSkippedCount; }

    // Takes a finished build.
    void Set(const glo::SmartPtr_t<win::SmartTempFile_t>& file, const BuildResult_t& result)
    {
        mFile = file;
        mResult = result;
    }
    // Lets the file go.
    void Clear() { Set(glo::SmartPtr_t<win::SmartTempFile_t>(), BuildResult_t()); }

private:
    glo::SmartPtr_t<win::SmartTempFile_t> mFile;
    BuildResult_t mResult;
};
} // namespace poi
