#pragma once
// The CSV source reader. A CSV source is UTF-8 text (a byte order mark is skipped) of
// records separated by LF, CR LF or CR. The separator is a comma, a semicolon or a tab,
// decided from the first line that is not blank: the one under which that line starts with
// two numbers, else the one found there most often outside quotes (a tie goes to the tab,
// then the semicolon). A field in double quotes may hold separators, line breaks
// and doubled quotes; blanks around a field are dropped, the quotes never kept. A first
// record neither of whose first two fields is a number is a header: its names decide the
// columns. Without one the columns are longitude, latitude (in degrees), name, and an
// optional comment. A coordinate may have a decimal comma. Bytes are fed in pieces of any
// size, so a source is never held whole.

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
    // longer than gcMaxCsvRecordBytes, text after a closing quote, a header without a
    // longitude or latitude column, too few fields (under 3, or short of the header's
    // coordinates) or too many (a non-empty field past the columns), a coordinate that is
    // not a finite number or out of range (latitude -90 to 90, longitude -180 to 180), text
    // that is not UTF-8 or holds a NUL, more than gcMaxPointsPerFile points.
    void Feed(const char* bytes, std::size_t count);
    // The end of the source: throws as Feed, and for a quoted field left open.
    void Finish();

    // The separator found; a comma until it is known.
    char Separator() const { return mSeparator == 0 ? ',' : mSeparator; }

private:
    enum State_t
    {
        eFieldStart, // blanks before the field
        eUnquoted,
        eQuoted,
        eClosingQuote, // a quote inside a quoted field: its end or the first of two
        eAfterQuote,   // blanks after a closing quote
        eAfterCR
    };

    // The columns a record's fields go to; npos for none.
    struct Columns_t
    {
        std::size_t mLongitude = 0;
        std::size_t mLatitude = 1;
        std::size_t mName = 2;
        std::size_t mComment = 3;
        // Fields a record must and may have.
        std::size_t mMinFields = 3;
        std::size_t mMaxFields = 4;
        bool mFromHeader = false;
    };

    // Hands on the bytes held as the start of a byte order mark that did not come whole.
    void EndBom();
    // Holds the bytes up to the end of the first line that is not blank, then decides the
    // separator and reads them.
    void Scan(char byte);
    void DecideSeparator();
    void Byte(char byte);
    void Append(char byte);
    void EndField();
    void EndRecord();
    void Record();
    void Header();
    [[noreturn]] void Fail(const std::wstring& reason) const;

    std::wstring mSource;
    PointListIntf_t& mPoints;
    char mSeparator = 0; // 0 until decided
    std::string mPending;
    std::size_t mPendingLine = 0; // where the line being scanned starts in mPending
    bool mPendingQuoted = false;
    bool mPendingNonBlank = false;
    std::size_t mPendingCounts[3] = {}; // commas, semicolons, tabs outside quotes
    State_t mState = eFieldStart;
    std::size_t mBomBytes = 0; // of the byte order mark seen so far; 3 when past it
    std::uint64_t mLine = 1;
    std::uint64_t mRecordLine = 1;
    std::size_t mRecordBytes = 0;
    bool mFieldQuoted = false;
    bool mRecordQuoted = false; // a field of the record was quoted
    bool mFirstRecord = true;
    Columns_t mColumns;
    std::string mField;
    std::vector<std::string> mFields;
};
} // namespace poi
