#pragma once
// The POI file (OPF) as this system writes and reads it; docs/poi-file.md gives the layout.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "DOC/doc_Info.h"
#include "POI/poi_Category.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace poi
{
inline constexpr char gcOpfFormatId[] = "OPF0.0";
inline constexpr char gcOpfCreator[] = "custom POI made by Kelvane";
inline constexpr std::uint16_t gcOpfDataVersion = 100;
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

// Writes the whole file. The progress's total is set to the number of points and advances
// as they are written; a cancel (polled every few thousand points) throws glo::Terminate_t.
// The stream's failures are left in its state.
void WriteOpfFile(bin::ostream& out, const std::vector<Category_t>& categories,
                  thr::Progress_t& progress, const thr::CancelRequested_t& cancel);

// Reads the header (document header and file record) or the whole file. Throws
// InvalidOpfFile_t when the document type, the version, a record or a count is not what
// the writer makes, when records are missing or follow the last category.
OpfContents_t ReadOpfFile(bin::istream& in, bool headerOnly);
// The same for a file; a file that cannot be opened throws InvalidOpfFile_t too.
OpfContents_t ReadOpfFile(const std::wstring& path, bool headerOnly);
} // namespace poi
