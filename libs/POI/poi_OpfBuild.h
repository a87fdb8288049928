#pragma once
// The build of a POI file from its source files: the long operation the builder's worker
// runs. It knows nothing of threads: it reports through the progress, polls the cancel
// test and answers a cancel with glo::Terminate_t.

#include "POI/poi_FileInfo.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace poi
{
enum class BuildPhase_t : std::uint8_t
{
    eIdle,
    eReading, // total: the sources' sizes in KiB
    eWriting  // total: the points
};

struct BuildResult_t
{
    std::uint32_t mPoints = 0;
    // The sound files that may not play on a device (not 16-bit PCM mono).
    std::vector<std::wstring> mSoundsThatMayNotPlay;
};

// Tells what is being done ("Reading <file name>", "Writing the POI file").
using BuildMessage_t = std::function<void(const std::wstring&)>;

// Reads each file into a category of its own (with its symbol and sound), then writes the
// POI file to the path, which must exist (it is truncated). Throws Exception_t when there
// is no file or the POI file cannot be written, SourceError_t for a source or companion
// file that cannot be used, glo::Terminate_t when cancelled. The caller removes the file
// after a failure.
BuildResult_t BuildOpfFile(const std::vector<FileInfo_t>& files, const std::wstring& path,
                           thr::PhasedProgress_t<BuildPhase_t>& progress,
                           const thr::CancelRequested_t& cancel, const BuildMessage_t& message);
} // namespace poi
