#pragma once
// The POI file of the last successful build: a private temporary file, removed when the
// object lets it go.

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
    std::uint32_t NumPointsTransferred() const { return mPoints; }
    const std::vector<std::wstring>& SoundsThatMayNotPlay() const { return mSoundsThatMayNotPlay; }
    // The sources left out, each with its reason (BuildResult_t::mLeftOut).
    const std::vector<std::wstring>& SourcesLeftOut() const { return mSourcesLeftOut; }

    // Takes a finished build.
    void Set(const glo::SmartPtr_t<win::SmartTempFile_t>& file, std::uint32_t points,
             const std::vector<std::wstring>& sounds, const std::vector<std::wstring>& leftOut)
    {
        mFile = file;
        mPoints = points;
        mSoundsThatMayNotPlay = sounds;
        mSourcesLeftOut = leftOut;
    }
    // Lets the file go.
    void Clear() { Set(glo::SmartPtr_t<win::SmartTempFile_t>(), 0, {}, {}); }

private:
    glo::SmartPtr_t<win::SmartTempFile_t> mFile;
    std::uint32_t mPoints = 0;
    std::vector<std::wstring> mSoundsThatMayNotPlay;
    std::vector<std::wstring> mSourcesLeftOut;
};
} // namespace poi
