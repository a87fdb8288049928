#pragma once
// The build of a POI file from its source files: the long operation the builder's worker
// runs. It knows nothing of threads: it reports through the progress, polls the cancel
// test and answers a cancel with glo::Terminate_t.

#include "POI/poi_FileInfo.h"
#include "POI/poi_OpfFormat.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace poi
{
enum class BuildPhase_t : std::uint8_t
{
    eIdle,
    eReading, // sources read and their categories written; total: the sources' sizes in KiB
    eWriting  // the written file read back; total: the points
};

// CSV lines that a build lists by name; the others it only counts.
inline constexpr std::size_t gcMaxLinesSkippedListed = 1000;

struct BuildResult_t
{
    std::uint32_t mPoints = 0;
    // The sound files that may not play on a device (not 16-bit PCM mono).
    std::vector<std::wstring> mSoundsThatMayNotPlay;
    // The sources left out of the file, each with its reason, naming the file (and the line
    // where one tells): "<file>: no points", "<file> is empty", "<file>: holds a route (3
    // points) but no waypoints", "<file>:<line>: <reason>" (a GPX file that cannot be read,
    // or a CSV file none of whose lines can, with its first), "<file>: not a file",
    // "<file>: changed while it was read" (nothing of it is in the file).
    std::vector<std::wstring> mLeftOut;
    // The symbols and sounds that the categories of their sources go without, each with its
    // reason naming the file: "<file>.bmp: the symbol is not a bitmap", "<file>.wav: changed
    // while it was read", "<file>.bmp: the file is larger than 1048576 bytes", ...
    std::vector<std::wstring> mCompanionsLeftOut;
    // The lines skipped in the sources that gave points, "<file>:<line>: <reason>", in the
    // order of the files and lines: the first gcMaxLinesSkippedListed of them, and how many
    // there were.
    std::vector<std::wstring> mLinesSkipped;
    std::uint32_t mLinesSkippedCount = 0;
};

// Tells what is being done ("Reading <file name>", "Writing the POI file").
using BuildMessage_t = std::function<void(const std::wstring&)>;

// Reads each file into a category of its own (with its symbol and sound) and writes it to
// the POI file at once, so that one category at a time is held; the file then replaces the
// one at path (ReplaceCheckedOpfFile). A CSV line that cannot be read is skipped and listed in
// the result. A source that cannot be opened or read, and a source without points, are left
// out and listed in the result; so is a symbol or sound that cannot be used, whose category
// goes without it. Throws Exception_t when there is no file, no source gave a point (naming
// each source's reason under "None of the source files holds a point:" when each was read
// whole, else under "None of the source files can be used:") or the POI file cannot be
// written or fails its check, or as soon as it would pass maxBytes (OpfWriter_t),
// glo::Terminate_t when cancelled. On any throw the file at path is untouched.
BuildResult_t BuildOpfFile(const std::vector<FileInfo_t>& files, const std::wstring& path,
                           thr::PhasedProgress_t<BuildPhase_t>& progress,
                           const thr::CancelRequested_t& cancel, const BuildMessage_t& message,
                           std::uint64_t maxBytes = gcMaxOpfBytes);

// Writes what write puts in the stream (it returns what it wrote) to a new file beside path
// through win::SafeReplace (mode 0600), reads that file back whole (SummarizeOpfFile, step
// told the points read) and only when it reads and holds exactly what write wrote renames it
// over path. Otherwise throws Exception_t "The POI file failed its check: ..." (or write's
// own exception) and path is untouched.
void ReplaceCheckedOpfFile(const std::wstring& path,
                           const std::function<OpfSummary_t(bin::ostream&)>& write,
                           const OpfWriter_t::Step_t& step);
} // namespace poi
