/*
 * Turns CSV bytes, handed over in pieces of any size, into points. Feed first drops a byte order
 * mark, then Scan holds bytes back until the first line with content settles the separator; from
 * then on Parse runs a state machine straight over each piece. Parse notes field offsets,
 * EndRecord passes a finished record to ReadRecord, which turns the offsets into text, and Record
 * checks that text and adds the point. A fault is noted and reported at the record's end, so
 * reading resumes with the next record. Finish must follow the last Feed: it reads a last record
 * that has no line break.
 */
#include "POI/poi_CsvReader.h"

#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"
#include "POI/poi_Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace poi
{
namespace
{
// EndBom replays held bytes from this array: they matched it one by one, so no copy of them is
// kept.
const char gcBom[] = "\xEF\xBB\xBF";
// The order is shared with mPendingCounts, index for index, and it also settles ties in
// DecideSeparator, where the later entry wins.
const char gcSeparators[] = {',', ';', '\t'};
const std::size_t npos = std::string::npos;
const wchar_t gcTooLong[] = L"the line is longer than 65536 bytes";
// The message above spells the cap out as a number; this stops the build when the cap changes
// without it.
static_assert(gcMaxCsvRecordBytes == 65536);

// The result is a view into the same bytes, so it lasts no longer than they do. Text of blanks
// alone gives an empty view.
std::string_view Trimmed(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        --last;
    return text.substr(first, last - first);
}

// A plain decimal of at most 15 digits ("-121.999877", "52,5" with a decimal comma) as the
// nearest double: both its digits and the power of ten are exact doubles, so one division
// rounds as a full conversion does. False for anything else.
bool ReadPlainDecimal(std::string_view text, double& number)
{
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    std::uint64_t digits = 0;
    std::size_t count = 0;
    std::size_t fraction = 0;
    bool point = false;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
        {
            // A long run of digits may wrap round here; that is harmless, as the count check after
            // the loop rejects the result before it is used.
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            ++count;
            fraction += point ? 1 : 0;
        }
        else if ((c == '.' || c == ',') && !point)
            point = true;
        else
            return false;
    }
    // A lone "-" or "." has no digits and fails here. The upper limit also keeps fraction within
    // the table of powers. "52,5" arrives as digits 525 with fraction 1, so the division gives
    // 52.5.
    if (count == 0 || count > 15)
        return false;
    static const double gcPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    number = static_cast<double>(digits) / gcPowers[fraction];
    if (text[0] == '-')
        number = -number;
    return true;
}

// A decimal number filling the whole field (blanks around it allowed), with a decimal point
// or a decimal comma; infinities and NaN count, the caller tests them. A field with a decimal
// comma is read from the scratch text.
bool ReadNumber(std::string_view field, double& number, std::string& scratch)
{
    std::string_view text = Trimmed(field);
    // std::from_chars does not accept a leading plus sign, so it is taken off here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    if (ReadPlainDecimal(text, number))
        return true;
    // Reached by what the plain reading refuses, such as exponents or more than 15 digits: "1,5e3"
    // becomes "1.5e3" and gives 1500. With a point or a second comma present the text stays as it
    // is, so "1,234.5" is refused below instead of being taken for a grouped number.
    if (const auto comma = text.find(',');
        comma != npos && text.find(',', comma + 1) == npos && text.find('.') == npos)
    {
        scratch.assign(text);
        scratch[comma] = '.';
        text = scratch;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Both tests are needed: from_chars stops at the first character it cannot use and still
    // reports success, so "12abc" is caught by the end pointer alone. A value out of range for a
    // double sets the error.
    return error == std::errc() && end == text.data() + text.size();
}

bool IsNumber(std::string_view field, std::string& scratch)
{
    double number = 0.0;
    return ReadNumber(field, number, scratch);
}

// Whether the line's first two fields, split at the separator outside quotes, are numbers.
bool StartsWithTwoNumbers(std::string_view line, char separator)
{
    std::string fields[2];
    std::string scratch;
    std::size_t field = 0;
    bool quoted = false;
    for (char c : line)
    {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\r' || c == '\n'))
            break;
        else if (!quoted && c == separator)
        {
            // The return comes before a third field could be written, which keeps the index inside
            // the array of two.
            if (++field == 2)
                return IsNumber(fields[0], scratch) && IsNumber(fields[1], scratch);
        }
        else
            fields[field].push_back(c);
    }
    // A line of exactly two fields has no second separator and ends up here; with one field, field
    // is still 0 and the answer is false.
    return field == 1 && IsNumber(fields[0], scratch) && IsNumber(fields[1], scratch);
}

// The field shown in a message: at most 40 characters, a byte that is not UTF-8 shown as the
// replacement character.
std::wstring Quoted(std::string_view field)
{
    std::wstring shown;
    std::size_t at = 0;
    while (at < field.size() && shown.size() < 40)
    {
        std::size_t length = 1;
        std::wstring character;
        // Tries one to four bytes, the lengths a UTF-8 character can have, until the conversion
        // gives something. When none does, one byte is passed over and the next one starts a new
        // attempt.
        for (; length <= 4 && at + length <= field.size(); ++length)
        {
            character = glo::FromUtf8(std::string(field.substr(at, length)));
            if (!character.empty())
                break;
        }
        shown += character.empty() ? std::wstring(L"\uFFFD") : character;
        at += character.empty() ? 1 : length;
    }
    return L"\"" + shown + (at < field.size() ? L"...\"" : L"\"");
}

// Six decimals at most, with a decimal point whatever the process's language (the window sets
// the user's, whose decimal comma std::to_wstring would take).
std::wstring Number(double value)
{
    // Large enough for any finite double: the greatest has 309 digits before the point, and sign,
    // point and six decimals add 8.
    char digits[400];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6).ptr;
    std::wstring text(digits, end);
    // The fixed format with six decimals has a point in it, so the trimming cannot eat into the
    // whole part: "200.000000" becomes "200." and then "200", "190.500000" becomes "190.5".
    text.erase(text.find_last_not_of(L'0') + 1);
    if (text.back() == L'.')
        text.pop_back();
    return text;
}

std::wstring SeparatorName(char separator)
{
    switch (separator)
    {
    case ';':
        return L"semicolon";
    case '\t':
        return L"tab";
    default:
        return L"comma";
    }
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

const wchar_t gcLongitudeNames[] = L"lon, lng, long, longitude or x";
const wchar_t gcLatitudeNames[] = L"lat, latitude or y";
} // namespace

CsvReader_t::CsvReader_t(const std::wstring& source, PointListIntf_t& points, SkipLine_t skip)
    : mSource(source), mPoints(points), mSkip(std::move(skip))
{
}

void CsvReader_t::Feed(const char* bytes, std::size_t count)
{
    std::size_t i = 0;
    // mBomBytes lives on between calls, so a mark split over several pieces is still recognised.
    for (; i < count && mBomBytes < 3; ++i)
    {
        if (bytes[i] != gcBom[mBomBytes])
        {
            EndBom();
            break;
        }
        ++mBomBytes;
    }
    // Scan may settle the separator in the middle of the piece; it has then already parsed the
    // bytes it took, and the rest goes to Parse below.
    if (i < count && mSeparator == 0)
        i += Scan(bytes + i, count - i);
    if (i < count)
        Parse(bytes + i, bytes + count);
}

void CsvReader_t::EndBom()
{
    // Not a byte order mark after all: its bytes so far are text.
    const std::size_t held = mBomBytes;
    mBomBytes = 3;
    // These are at most two bytes, neither a quote nor a line break, so Scan just puts them in
    // mPending ahead of the bytes that follow.
    if (held > 0)
        Scan(gcBom, held);
}

void CsvReader_t::Finish()
{
    if (mBomBytes < 3)
        EndBom();
    // The source ended within its first line, or held blank lines alone. This also parses the
    // bytes held, so it has to come before the test of mCarried.
    if (mSeparator == 0)
        DecideSeparator();
    // Nothing is carried when the source was empty or its last record ended with a line break.
    // Otherwise Parse has moved the open record into mCarry, which is why mCarry can serve as its
    // base below.
    if (mCarried == 0)
        return;
    if (mState == eQuoted)
        Fault(L"a quoted field is not closed", mCarried - 1);
    EndField(mCarried);
    EndRecord(mCarry.data(), mCarried);
}

std::size_t CsvReader_t::Scan(const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const char byte = bytes[i];
        mPending.push_back(byte);
        if (byte == '"')
        {
            mPendingQuoted = !mPendingQuoted;
            mPendingNonBlank = true;
        }
        else if (!mPendingQuoted)
        {
            if (byte == '\r' || byte == '\n')
            {
                if (mPendingNonBlank)
                {
                    DecideSeparator();
                    return i + 1;
                }
                // A blank line may hold tabs; without this reset they would count as separators of
                // the line that follows.
                std::fill(std::begin(mPendingCounts), std::end(mPendingCounts), 0);
                mPendingLine = mPending.size();
            }
            else if (byte != ' ' && byte != '\t')
                mPendingNonBlank = true;
            for (std::size_t s = 0; s < 3; ++s)
                mPendingCounts[s] += byte == gcSeparators[s] ? 1 : 0;
        }
        // A first line past the cap: the record reader names it.
        if (mPending.size() > gcMaxCsvRecordBytes)
        {
            DecideSeparator();
            return i + 1;
        }
    }
    return count;
}

void CsvReader_t::DecideSeparator()
{
    // A separator under which the line starts with two numbers (a decimal comma read as a
    // point) splits a line of data rightly; else the most frequent one, a tie going to the
    // later: a semicolon or a tab is rarely text beside a comma.
    const std::string_view line = std::string_view(mPending).substr(mPendingLine);
    mSeparator = 0;
    // The semicolon is tried before the comma: in "13,4;52,5;A" both occur twice, but split at the
    // semicolon the line starts with 13.4 and 52.5, which settles it. The test for 0 keeps the
    // first match.
    for (char separator : {';', '\t', ','})
        if (mSeparator == 0 && StartsWithTwoNumbers(line, separator))
            mSeparator = separator;
    std::size_t most = mPendingCounts[0];
    for (std::size_t i = 0; i < 3 && mSeparator == 0; ++i)
        most = std::max(most, mPendingCounts[i]);
    // Runs from tab to comma so that a tie falls to the later entry. With no separator on the line
    // all counts are 0, and the comma is taken.
    for (std::size_t i = 3; i-- > 0 && mSeparator == 0;)
        if (mPendingCounts[i] == most && (most > 0 || i == 0))
            mSeparator = gcSeparators[i];
    // The tables depend on the separator, so they are filled here, before the first call of Parse.
    // A CR is not among the quoted stops: inside quotes it is plain text.
    for (const unsigned char stop :
         {static_cast<unsigned char>(mSeparator), static_cast<unsigned char>('\r'),
          static_cast<unsigned char>('\n'), static_cast<unsigned char>(0)})
        mStopUnquoted[stop] = true;
    for (const unsigned char stop : {'"', '\n', '\0'})
        mStopQuoted[stop] = true;
    // Moved to a local so that the reader no longer holds the scanned bytes while Parse works on
    // them.
    const std::string pending = std::move(mPending);
    mPending = std::string();
    Parse(pending.data(), pending.data() + pending.size());
}

void CsvReader_t::Parse(const char* begin, const char* end)
{
    const char* p = begin;
    // The last piece ended in CR. An LF opening this one belongs to that line break and would
    // otherwise count as a blank line.
    if (mSkipLf && p < end)
    {
        mSkipLf = false;
        if (*p == '\n')
            ++p;
    }
    // The record's first byte in this piece; the offset of a byte in the record.
    const char* start = p;
    // start is captured by reference, so the offsets follow it when it moves to the next record;
    // EndRecord sets mCarried back to 0 for the same reason.
    const auto at = [&](const char* byte)
    { return mCarried + static_cast<std::size_t>(byte - start); };
    while (p < end)
    {
        const char c = *p;
        switch (mState)
        {
        case eFieldStart:
            if (c == '"')
            {
                // Blanks before the opening quote are no part of the value.
                mFieldBegin = at(p + 1);
                mFieldQuoted = true;
                mRecordQuoted = true;
                mState = eQuoted;
                ++p;
            }
            else if (c == ' ' || (c == '\t' && mSeparator != '\t'))
                ++p;
            else
                mState = eUnquoted;
            // When just the state changed, p has not moved and the same byte is looked at again in
            // the new state.
            continue;
        case eUnquoted:
            while (p < end && !mStopUnquoted[static_cast<unsigned char>(*p)])
                ++p;
            if (p == end)
                continue;
            if (*p == '\0')
            {
                // The byte is passed over and the field read on, as the end of the lost record
                // must still be found.
                Fault(L"the text holds a NUL byte", at(p));
                ++p;
                continue;
            }
            break;
        case eQuoted:
            while (p < end && !mStopQuoted[static_cast<unsigned char>(*p)])
                ++p;
            if (p == end)
                continue;
            if (*p == '"')
            {
                // Taken as the field's end for now. If a second quote follows, the field goes on
                // and the next quote sets this anew.
                mFieldEnd = at(p);
                mState = eClosingQuote;
            }
            else if (*p == '\n')
                ++mLine;
            else
                Fault(L"the text holds a NUL byte", at(p));
            ++p;
            continue;
        case eClosingQuote:
            if (c == '"')
            {
                mDoubledQuote = true;
                mState = eQuoted;
                ++p;
                continue;
            }
            mState = eAfterQuote;
            continue;
        case eAfterQuote:
            if (c == ' ' || (c == '\t' && mSeparator != '\t'))
            {
                ++p;
                continue;
            }
            if (c != mSeparator && c != '\r' && c != '\n')
            {
                // The record is lost; the field reads on to find where it ends.
                Fault(L"text after a closing quote", at(p));
                mState = eUnquoted;
                continue;
            }
            break;
        }
        // A separator or the record's end.
        EndField(at(p));
        if (*p == mSeparator)
        {
            ++p;
            StartField(at(p));
            continue;
        }
        const bool cr = *p == '\r';
        // Counts the terminator, so a record ended by a line break may hold 65535 bytes of its
        // own.
        const std::size_t bytes = at(p) + 1;
        const char* base = start;
        if (mCarried > 0)
        {
            // Joins the rest of the record to what earlier pieces left, so that all field offsets
            // apply to one block. A record past the cap is cut here, but EndRecord then reports it
            // without reading the block.
            mCarry.append(start, std::min<std::size_t>(static_cast<std::size_t>(p - start),
                                                       gcMaxCsvRecordBytes + 1 - mCarry.size()));
            base = mCarry.data();
        }
        EndRecord(base, bytes);
        ++p;
        if (cr && p < end && *p == '\n')
            ++p;
        else if (cr && p == end)
            mSkipLf = true;
        start = p;
    }
    if (start < end)
    {
        // The record goes on in the next piece: keep what the cap allows of it.
        const std::size_t room =
            gcMaxCsvRecordBytes + 1 - std::min(mCarry.size(), gcMaxCsvRecordBytes + 1);
        // mCarry stops at one byte past the cap while mCarried counts on, so memory stays bounded
        // and the true length is still known.
        mCarry.append(start, std::min(room, static_cast<std::size_t>(end - start)));
        mCarried += static_cast<std::size_t>(end - start);
    }
}

void CsvReader_t::StartField(std::size_t at)
{
    mFieldBegin = at;
    mFieldQuoted = false;
    mDoubledQuote = false;
    mState = eFieldStart;
}

void CsvReader_t::EndField(std::size_t at)
{
    // A lost record needs no fields, and one with more fields than a record within the cap can
    // hold (a line of separators) is lost.
    if (mFields.size() > gcMaxCsvRecordBytes)
        Fault(gcTooLong, at);
    if (mFault == nullptr)
        mFields.push_back(mFieldQuoted ? Field_t{mFieldBegin, mFieldEnd, true, mDoubledQuote}
                                       : Field_t{mFieldBegin, at, false, false});
}

void CsvReader_t::Fault(const wchar_t* reason, std::size_t at)
{
    // The first reason stands. At an offset of 65536 or more the record is already too long, and
    // that is reported instead.
    if (mFault == nullptr)
        mFault = at >= gcMaxCsvRecordBytes ? gcTooLong : reason;
}

void CsvReader_t::EndRecord(const char* base, std::size_t bytes)
{
    // Has to come before the choice below: a record that is too long may be cut in mCarry, and
    // ReadRecord would read past its end.
    if (bytes > gcMaxCsvRecordBytes)
        Fault(gcTooLong, bytes - 1);
    if (mFault != nullptr)
        Skip(mFault);
    else
        ReadRecord(base);
    mFault = nullptr;
    mFields.clear();
    mRecordQuoted = false;
    mCarry.clear();
    mCarried = 0;
    StartField(0);
    // mLine has also counted the LFs inside quoted fields, so a message names the line on which
    // its record starts.
    mRecordLine = ++mLine;
}

void CsvReader_t::ReadRecord(const char* base)
{
    mTexts.clear();
    std::size_t unquoted = 0;
    for (const Field_t& field : mFields)
    {
        const std::string_view raw(base + field.mBegin, field.mEnd - field.mBegin);
        if (!field.mQuoted)
            mTexts.push_back(Trimmed(raw));
        else if (!field.mDoubledQuote)
            mTexts.push_back(raw);
        else
        {
            // "" is one quote.
            if (mUnquoted.size() == unquoted)
                mUnquoted.emplace_back();
            // Strings are reused from record to record. The views in mTexts point into them, so
            // the container must not move its elements when it grows, which a deque guarantees for
            // additions at its end.
            std::string& text = mUnquoted[unquoted++];
            text.clear();
            for (std::size_t i = 0; i < raw.size(); ++i)
            {
                text.push_back(raw[i]);
                // Each quote met here is the first of a pair, as Parse ends the field at a single
                // one; skipping the second turns ""hi"" into "hi".
                i += raw[i] == '"' ? 1 : 0;
            }
            mTexts.push_back(text);
        }
    }
    // A row of separators only, as spreadsheets leave below their data, is a blank line too.
    const bool blank = !mRecordQuoted && std::all_of(mTexts.begin(), mTexts.end(),
                                                     [](std::string_view f) { return f.empty(); });
    if (!blank)
        Record();
}

void CsvReader_t::Record()
{
    const std::vector<std::string_view>& fields = mTexts;
    const bool first = mFirstRecord;
    // Blank and faulty records do not get this far, so a header may still follow them.
    mFirstRecord = false;
    if (first && fields.size() >= 2 && !IsNumber(fields[0], mNumber) &&
        !IsNumber(fields[1], mNumber))
    {
        Header();
        return;
    }
    const Columns_t& columns = mColumns;
    if (fields.size() < columns.mMinFields)
        return Skip(!columns.mFromHeader
                        ? std::wstring(
                              L"too few fields (longitude, latitude, name and an optional comment)")
                        : L"too few fields (the header's coordinates are in column " +
                              std::to_wstring(columns.mMinFields) + L")");
    // Empty extra fields are let through, such as those from trailing separators.
    for (std::size_t i = columns.mMaxFields; i < fields.size(); ++i)
        if (!fields[i].empty())
            return Skip(L"too many fields (a " + SeparatorName(Separator()) +
                        L" inside a field must be in double quotes)");
    double longitude = 0.0;
    double latitude = 0.0;
    for (const auto& [field, number, what] :
         {std::tuple{fields[columns.mLongitude], &longitude, L"longitude"},
          std::tuple{fields[columns.mLatitude], &latitude, L"latitude"}})
    {
        // Quoted fields come with their inner blanks, so they are trimmed for this test.
        if (Trimmed(field).empty())
            return Skip(std::wstring(L"the ") + what + L" is empty");
        // Infinities and NaN parse as numbers. NaN has to be stopped here, since it would pass
        // both range comparisons below.
        if (!ReadNumber(field, *number, mNumber) || !std::isfinite(*number))
            return Skip(std::wstring(L"the ") + what + L" is not a number: " + Quoted(field));
    }
    if (longitude < -180.0 || longitude > 180.0)
        return Skip(L"the longitude " + Number(longitude) + L" is outside -180 to 180");
    if (latitude < -90.0 || latitude > 90.0)
        return Skip(L"the latitude " + Number(latitude) + L" is outside -90 to 90");
    if (mPoints.Count() >= gcMaxPointsPerFile)
        Fail(L"more than " + std::to_wstring(gcMaxPointsPerFile) + L" points");
    PointView_t point;
    point.mPosition.LatDegrees(latitude);
    point.mPosition.LonDegrees(longitude);
    for (const auto& [column, text] :
         {std::pair{columns.mName, &point.mName}, std::pair{columns.mComment, &point.mComment}})
    {
        // A column the header does not have is npos, which is past any field count, so its text is
        // left unset.
        if (column >= fields.size())
            continue;
        if (!IsUtf8(fields[column]))
            return Skip(L"the text is not UTF-8");
        *text = fields[column];
    }
    mPoints.Add(point);
}

void CsvReader_t::Header()
{
    const std::vector<std::string_view>& fields = mTexts;
    Columns_t columns{npos, npos, npos, npos, 0, fields.size(), true};
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        std::string name(Trimmed(fields[i]));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        std::size_t* column = nullptr;
        if (OneOf(name, {"lon", "lng", "long", "longitude", "x"}))
            column = &columns.mLongitude;
        else if (OneOf(name, {"lat", "latitude", "y"}))
            column = &columns.mLatitude;
        else if (OneOf(name, {"name", "title"}))
            column = &columns.mName;
        else if (OneOf(name, {"comment", "desc", "description", "note"}))
            column = &columns.mComment;
        // When two names mean the same column, the first one keeps it.
        if (column != nullptr && *column == npos)
            *column = i;
    }
    if (columns.mLongitude == npos && columns.mLatitude == npos)
        Fail(std::wstring(L"the header names no longitude (") + gcLongitudeNames +
             L") and no latitude (" + gcLatitudeNames + L") column");
    if (columns.mLongitude == npos)
        Fail(std::wstring(L"the header names no longitude column (") + gcLongitudeNames + L")");
    if (columns.mLatitude == npos)
        Fail(std::wstring(L"the header names no latitude column (") + gcLatitudeNames + L")");
    // Past the header's columns the documented order stands: a header "lon,lat,name" leaves
    // the fourth field to the comment.
    if (columns.mName == npos && fields.size() <= 2)
        columns.mName = 2;
    if (columns.mComment == npos && fields.size() <= 3)
        columns.mComment = 3;
    for (std::size_t column : {columns.mName, columns.mComment})
        if (column != npos)
            columns.mMaxFields = std::max(columns.mMaxFields, column + 1);
    // The name and comment do not count: under "lat,lon,name" a record with two fields is
    // accepted.
    columns.mMinFields = std::max(columns.mLongitude, columns.mLatitude) + 1;
    mColumns = columns;
}

void CsvReader_t::Skip(const std::wstring& reason) const
{
    mSkip(SourceLine(mSource, mRecordLine, reason));
}

void CsvReader_t::Fail(const std::wstring& reason) const
{
    throw SourceError_t(__FILE__, __LINE__, mSource, mRecordLine, reason);
}
} // namespace poi
