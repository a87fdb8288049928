#pragma once
// The POI file (OPF) as this system writes and reads it; docs/poi-file.md gives the layout.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "DOC/doc_Info.h"
#include "POI/poi_Category.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace poi
{
inline constexpr char gcOpfFormatId[] = "OPF0.0";
inline constexpr char gcOpfCreator[] = "custom POI made by Kelvane";
inline constexpr std::uint16_t gcOpfDataVersion = 100;
// The largest POI file: its positions are of 32 bits.
inline constexpr std::uint64_t gcMaxOpfBytes = 0xFFFFFFFF;
// Phone numbers of one point, and what one point record may carry.
inline constexpr std::uint16_t gcMaxPhones = 16;

// Record types.
inline constexpr char gcFileRecord = 'F';
inline constexpr char gcCategoryRecord = 'C';
inline constexpr char gcPointRecord = 'P';
inline constexpr char gcSymbolRecord = 'S';
inline constexpr char gcSoundRecord = 'W';
inline constexpr char gcEndRecord = 'E';

// Document type "KPOI" at the current data version.
doc::Info_t OpfFileInfo();

struct OpfHeader_t
{
    std::string mFormatId;
    std::string mCreator;
    std::uint32_t mCategoryCount = 0;
    std::uint32_t mPointCount = 0;
};

struct OpfContents_t
{
    OpfHeader_t mHeader;
    // Empty when only the header was read.
    std::vector<Category_t> mCategories;
};

// Writes a POI file category by category, so that no more than one category need be held:
// the header at once with counts of 0, each category as it comes, the counts at the end.
class OpfWriter_t
{
public:
    // Told the points written now and then (every few thousand and at the end of each
    // category); it may throw (glo::Terminate_t to stop).
    using Step_t = std::function<void(std::uint32_t points)>;

    // Writes the document header and the file record. The file may grow to maxBytes.
    explicit OpfWriter_t(bin::ostream& out, std::uint64_t maxBytes = gcMaxOpfBytes);

    // Writes the category with its points, symbol and sound. Throws Exception_t when the
    // file would hold more points than its count can tell, and, before writing what would
    // pass it, when the file would grow past maxBytes ("The POI file would be larger than the
    // 4 GB a POI file can hold. ...").
    void Add(const Category_t& category, const Step_t& step);
    // Writes the counts into the file record and leaves the stream at the end.
    void Finish();

    std::uint32_t Categories() const { return mCategories; }
    std::uint32_t Points() const { return mPoints; }

private:
    // Counts bytes about to be written; throws when they would pass the limit.
    void Reserve(std::uint64_t bytes);

    bin::ostream& mOut;
    std::uint64_t mMaxBytes;
    std::uint64_t mBytes = 0;    // written so far
    std::uint32_t mCountsAt = 0; // stream position of the file record's counts
    std::uint32_t mCategories = 0;
    std::uint32_t mPoints = 0;
};

// Writes the whole file. The progress's total is set to the number of points and advances
// as they are written; a cancel (polled every few thousand points) throws glo::Terminate_t.
// The stream's failures are left in its state.
void WriteOpfFile(bin::ostream& out, const std::vector<Category_t>& categories,
                  thr::Progress_t& progress, const thr::CancelRequested_t& cancel);

// Reads the header (document header and file record) or the whole file. Throws
// InvalidOpfFile_t when the document type, the version, a record or a count is not what
// the writer makes, when records are missing or follow the last category.
OpfContents_t ReadOpfFile(bin::istream& in, bool headerOnly);
// The same for a file; a file that cannot be opened or is no regular file (a pipe named like
// a POI file never blocks the reader) throws InvalidOpfFile_t too.
OpfContents_t ReadOpfFile(const std::wstring& path, bool headerOnly);

// What a whole read of a file finds: the header and each category's name and point count.
struct OpfSummary_t
{
    OpfHeader_t mHeader;
    std::vector<std::pair<std::wstring, std::uint32_t>> mCategories;

    bool operator==(const OpfSummary_t& other) const
    {
        return mHeader.mCategoryCount == other.mHeader.mCategoryCount &&
               mHeader.mPointCount == other.mHeader.mPointCount && mCategories == other.mCategories;
    }
};

// Reads and checks the whole file as ReadOpfFile does, keeping no point, symbol or sound.
// step is told the points read now and then and may throw.
OpfSummary_t SummarizeOpfFile(bin::istream& in, const OpfWriter_t::Step_t& step);
} // namespace poi
