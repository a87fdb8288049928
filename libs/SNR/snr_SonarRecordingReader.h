#pragma once
// Reads the columns of one sonar recording by channel and column number, at the offsets its
// column index gives, and finds the position recorded for a column number.

#include "BIN/bin_ifstream.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"

#include <vector>

namespace snr
{
class Column_t;
class FileInfo_t;

using ColumnList_t = std::vector<glo::SmartPtr_t<Column_t>>;

class SonarRecordingReader_t
{
public:
    // The recording info must outlive the reader. A file that cannot be opened raises
    // nothing here: every read then yields nothing.
    explicit SonarRecordingReader_t(const FileInfo_t& info);
    // Reads the recording from the descriptor open for reading, which the reader takes over.
    SonarRecordingReader_t(const FileInfo_t& info, int file);

    const FileInfo_t& FileInfo() const { return mFileInfo; }

    // Append the columns first, first + 1, ... below first + count and the channel's column
    // count: padding columns with the padding kind and nothing read, data columns read
    // (headers only, or whole) with their gain and time; other kinds are skipped. Throw what
    // reading a column throws (snr::BadRsdFile_t); columns appended before stay.
    void ReadColumnHeaders(unsigned long first, unsigned long count, unsigned int channel,
                           ColumnList_t& columns);
    void ReadColumnsByIndex(unsigned long first, unsigned long count, unsigned int channel,
                            ColumnList_t& columns);

    // The position of the column number in the first channel that has one; empty when
    // none does, and at once when a column cannot be read or holds an impossible latitude.
    glo::Optional_t<geo::Position_t> Position(unsigned int column);

private:
    void ReadColumns(unsigned long first, unsigned long count, unsigned int channel,
                     ColumnList_t& columns, bool headersOnly);

    const FileInfo_t& mFileInfo;
    bin::ifstream mStream;
};
} // namespace snr
