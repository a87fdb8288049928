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
// size, so a source is never held whole; a record is read where it lies in its piece, and
// only one that spans two pieces is copied.

#include "POI/poi_Point.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace poi
{
// Caps of a CSV source, checked before anything grows past them.
inline constexpr std::size_t gcMaxCsvRecordBytes = 64 * 1024;
inline constexpr std::uint32_t gcMaxPointsPerFile = 1000000;

class CsvReader_t
{
public:
    // Told "<source>:<line>: <reason>" for each record that cannot be read; it may throw.
    using SkipLine_t = std::function<void(const std::wstring& line)>;

    // The source names the file in messages; each point goes to the list, each record that
    // cannot be read to skip.
    CsvReader_t(const std::wstring& source, PointListIntf_t& points, SkipLine_t skip);

    // A record that cannot be read is skipped: one longer than gcMaxCsvRecordBytes, with text
    // after a closing quote, too few fields (under 3, or short of the header's coordinates) or
    // too many (a non-empty field past the columns), a coordinate that is empty, not a finite
    // number or out of range (latitude -90 to 90, longitude -180 to 180), text that is not
    // UTF-8 or holds a NUL. What spoils the rest of the source throws SourceError_t
    // "<source>:<line>: <reason>": a header without a longitude or latitude column, more than
    // gcMaxPointsPerFile points.
    void Feed(const char* bytes, std::size_t count);
    // The end of the source: as Feed, and a quoted field left open skips its record.
    void Finish();

    // The separator found; a comma until it is known.
    char Separator() const { return mSeparator == 0 ? ',' : mSeparator; }

private:
    enum State_t : std::uint8_t
    {
        eFieldStart, // blanks before the field
        eUnquoted,
        eQuoted,
        eClosingQuote, // a quote inside a quoted field: its end or the first of two
        eAfterQuote    // blanks after a closing quote
    };

    // A field of the record being read, by its offsets from the record's first byte: the
    // whole field unquoted, what lies between the quotes quoted.
    struct Field_t
    {
        std::size_t mBegin = 0;
        std::size_t mEnd = 0;
        bool mQuoted = false;
        bool mDoubledQuote = false; // holds "" for a quote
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
    // separator and reads them; returns how many bytes it took.
    std::size_t Scan(const char* bytes, std::size_t count);
    void DecideSeparator();
    // Reads the records of a piece; the record it leaves open is carried to the next.
    void Parse(const char* begin, const char* end);
    void StartField(std::size_t at);
    void EndField(std::size_t at);
    // Ends the record whose bytes begin at base; bytes counts them with their terminator.
    void EndRecord(const char* base, std::size_t bytes);
    // Reads the fields of a record without a fault.
    void ReadRecord(const char* base);
    // Notes the first fault of the record being read, met at its byte offset at.
    void Fault(const wchar_t* reason, std::size_t at);
    void Record();
    void Header();
    void Skip(const std::wstring& reason) const;
    [[noreturn]] void Fail(const std::wstring& reason) const;

    std::wstring mSource;
    PointListIntf_t& mPoints;
    SkipLine_t mSkip;
    char mSeparator = 0; // 0 until decided
    // What ends a run of bytes in a field: unquoted and quoted.
    std::array<bool, 256> mStopUnquoted{};
    std::array<bool, 256> mStopQuoted{};
    std::string mPending;
    std::size_t mPendingLine = 0; // where the line being scanned starts in mPending
    bool mPendingQuoted = false;
    bool mPendingNonBlank = false;
    std::size_t mPendingCounts[3] = {}; // commas, semicolons, tabs outside quotes
    std::size_t mBomBytes = 0;          // of the byte order mark seen so far; 3 when past it

    State_t mState = eFieldStart;
    bool mSkipLf = false; // a CR ended the last record
    // The bytes of the record being read that earlier pieces held (none past the cap).
    std::string mCarry;
    std::size_t mCarried = 0; // bytes of the record in earlier pieces
    std::vector<Field_t> mFields;
    std::size_t mFieldBegin = 0;
    std::size_t mFieldEnd = 0; // of a quoted field: its closing quote
    bool mFieldQuoted = false;
    bool mDoubledQuote = false;
    bool mRecordQuoted = false; // a field of the record was quoted
    const wchar_t* mFault = nullptr;
    std::uint64_t mLine = 1;
    std::uint64_t mRecordLine = 1;

    bool mFirstRecord = true;
    Columns_t mColumns;
    // The record's fields as text, and the unquoted forms of fields with doubled quotes (which
    // stay where they are as more are added).
    std::vector<std::string_view> mTexts;
    std::deque<std::string> mUnquoted;
    std::string mNumber;
};
} // namespace poi
