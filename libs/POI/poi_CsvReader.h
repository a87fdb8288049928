#pragma once
// The CSV source reader. A CSV source is UTF-8 text (a byte order mark is skipped) of
// records separated by LF, CR LF or CR, fields separated by commas; a field in double
// quotes may hold commas, line breaks and doubled quotes. Columns: longitude, latitude (in
// degrees), name, and an optional comment. A first record neither of whose first two fields
// is a number is a header and is skipped; blank lines are skipped. Bytes are fed in pieces
// of any size, so a source is never held whole.

#include "POI/poi_Point.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace poi
{
// Caps of a CSV source, checked before anything grows past them.
inline constexpr std::size_t gcMaxCsvRecordBytes = 64 * 1024;
inline constexpr std::uint32_t gcMaxPointsPerFile = 1000000;

class CsvReader_t
{
public:
    // The source names the file in messages; each point goes to the list.
    CsvReader_t(const std::wstring& source, PointListIntf_t& points);

    // Throws SourceError_t "<source>:<line>: <reason>" for the first bad record: a record
    // longer than gcMaxCsvRecordBytes, text after a closing quote, too few (under 3) or too
    // many (over 4) fields, a coordinate that is not a finite number or out of range
    // (latitude -90 to 90, longitude -180 to 180), text that is not UTF-8 or holds a NUL,
    // more than gcMaxPointsPerFile points.
    void Feed(const char* bytes, std::size_t count);
    // The end of the source: throws as Feed, and for a quoted field left open.
    void Finish();

private:
    enum State_t
    {
        eFieldStart,
        eUnquoted,
        eQuoted,
        eClosingQuote, // a quote inside a quoted field: its end or the first of two
        eAfterCR
    };

    void Byte(char byte);
    void Append(char byte);
    void EndField();
    void EndRecord();
    void Record();
    [[noreturn]] void Fail(const std::wstring& reason) const;

    std::wstring mSource;
    PointListIntf_t& mPoints;
    State_t mState = eFieldStart;
    std::size_t mBomBytes = 0; // of the byte order mark seen so far; 3 when past it
    std::uint64_t mLine = 1;
    std::uint64_t mRecordLine = 1;
    std::size_t mRecordBytes = 0;
    bool mRecordQuoted = false; // a field of the record was quoted
    bool mFirstRecord = true;
    std::string mField;
    std::vector<std::string> mFields;
};
} // namespace poi
