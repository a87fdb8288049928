#include "POI/poi_CsvReader.h"

#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <tuple>

namespace poi
{
namespace
{
const char gcBom[] = "\xEF\xBB\xBF";
const char gcSeparators[] = {',', ';', '\t'};
const std::size_t npos = std::string::npos;

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal number filling the whole field (blanks around it allowed), with a decimal point
// or a decimal comma; infinities and NaN count, the caller tests them.
bool ReadNumber(std::string_view field, double& number)
{
    std::string text(Trimmed(field));
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    if (text.empty())
        return false;
    if (std::count(text.begin(), text.end(), ',') == 1 && text.find('.') == npos)
        text[text.find(',')] = '.';
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

bool IsNumber(std::string_view field)
{
    double number = 0.0;
    return ReadNumber(field, number);
}

// Whether the line's first two fields, split at the separator outside quotes, are numbers.
bool StartsWithTwoNumbers(std::string_view line, char separator)
{
    std::string fields[2];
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
            if (++field == 2)
                return IsNumber(fields[0]) && IsNumber(fields[1]);
        }
        else
            fields[field].push_back(c);
    }
    return field == 1 && IsNumber(fields[0]) && IsNumber(fields[1]);
}

// The field shown in a message: at most 40 characters, a byte that is not UTF-8 shown as the
// replacement character.
std::wstring Quoted(const std::string& field)
{
    std::wstring shown;
    std::size_t at = 0;
    while (at < field.size() && shown.size() < 40)
    {
        std::size_t length = 1;
        std::wstring character;
        for (; length <= 4 && at + length <= field.size(); ++length)
        {
            character = glo::FromUtf8(field.substr(at, length));
            if (!character.empty())
                break;
        }
        shown += character.empty() ? std::wstring(L"\uFFFD") : character;
        at += character.empty() ? 1 : length;
    }
    return L"\"" + shown + (at < field.size() ? L"...\"" : L"\"");
}

std::wstring Number(double value)
{
    std::wstring text = std::to_wstring(value);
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

CsvReader_t::CsvReader_t(const std::wstring& source, PointListIntf_t& points)
    : mSource(source), mPoints(points)
{
}

void CsvReader_t::Feed(const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const char byte = bytes[i];
        if (mBomBytes < 3)
        {
            if (byte == gcBom[mBomBytes])
            {
                ++mBomBytes;
                continue;
            }
            EndBom();
        }
        Scan(byte);
    }
}

void CsvReader_t::EndBom()
{
    // Not a byte order mark after all: its bytes so far are text.
    const std::size_t held = mBomBytes;
    mBomBytes = 3;
    for (std::size_t k = 0; k < held; ++k)
        Scan(gcBom[k]);
}

void CsvReader_t::Finish()
{
    if (mBomBytes < 3)
        EndBom();
    if (mSeparator == 0)
        DecideSeparator();
    if (mState == eQuoted)
        Fail(L"a quoted field is not closed");
    if (mState != eAfterCR && (mState != eFieldStart || !mFields.empty() || !mField.empty()))
        EndRecord();
}

void CsvReader_t::Scan(char byte)
{
    if (mSeparator != 0)
    {
        Byte(byte);
        return;
    }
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
                return;
            }
            std::fill(std::begin(mPendingCounts), std::end(mPendingCounts), 0);
            mPendingLine = mPending.size();
        }
        else if (byte != ' ' && byte != '\t')
            mPendingNonBlank = true;
        for (std::size_t i = 0; i < 3; ++i)
            mPendingCounts[i] += byte == gcSeparators[i] ? 1 : 0;
    }
    // A first line past the cap: the record reader names it.
    if (mPending.size() > gcMaxCsvRecordBytes)
        DecideSeparator();
}

void CsvReader_t::DecideSeparator()
{
    // A separator under which the line starts with two numbers (a decimal comma read as a
    // point) splits a line of data rightly; else the most frequent one, a tie going to the
    // later: a semicolon or a tab is rarely text beside a comma.
    const std::string_view line = std::string_view(mPending).substr(mPendingLine);
    mSeparator = 0;
    for (char separator : {';', '\t', ','})
        if (mSeparator == 0 && StartsWithTwoNumbers(line, separator))
            mSeparator = separator;
    std::size_t most = mPendingCounts[0];
    for (std::size_t i = 0; i < 3 && mSeparator == 0; ++i)
        most = std::max(most, mPendingCounts[i]);
    for (std::size_t i = 3; i-- > 0 && mSeparator == 0;)
        if (mPendingCounts[i] == most && (most > 0 || i == 0))
            mSeparator = gcSeparators[i];
    const std::string pending = std::move(mPending);
    mPending = std::string();
    for (char byte : pending)
        Byte(byte);
}

void CsvReader_t::Byte(char byte)
{
    if (mState == eAfterCR)
    {
        mState = eFieldStart;
        if (byte == '\n')
            return;
    }
    if (mRecordBytes == gcMaxCsvRecordBytes)
        Fail(L"the line is longer than " + std::to_wstring(gcMaxCsvRecordBytes) + L" bytes");
    ++mRecordBytes;
    const bool blank = byte == ' ' || (byte == '\t' && mSeparator != '\t');
    const bool end = byte == mSeparator || byte == '\r' || byte == '\n';
    switch (mState)
    {
    case eQuoted:
        if (byte == '"')
            mState = eClosingQuote;
        else
        {
            if (byte == '\n')
                ++mLine;
            Append(byte);
        }
        return;
    case eClosingQuote:
        if (byte == '"')
        {
            Append(byte);
            mState = eQuoted;
            return;
        }
        [[fallthrough]];
    case eAfterQuote:
        if (blank)
        {
            mState = eAfterQuote;
            return;
        }
        if (!end)
            Fail(L"text after a closing quote");
        break;
    case eFieldStart:
        if (byte == '"')
        {
            // Blanks before the opening quote are no part of the value.
            mField.clear();
            mFieldQuoted = true;
            mRecordQuoted = true;
            mState = eQuoted;
            return;
        }
        if (blank)
        {
            Append(byte);
            return;
        }
        [[fallthrough]];
    default:
        if (!end)
        {
            Append(byte);
            mState = eUnquoted;
            return;
        }
    }
    if (byte == mSeparator)
    {
        EndField();
        mState = eFieldStart;
        return;
    }
    EndRecord();
    mState = byte == '\r' ? eAfterCR : eFieldStart;
}

void CsvReader_t::Append(char byte)
{
    if (byte == '\0')
        Fail(L"the text holds a NUL byte");
    mField.push_back(byte);
}

void CsvReader_t::EndField()
{
    mFields.push_back(mFieldQuoted ? std::move(mField) : std::string(Trimmed(mField)));
    mField.clear();
    mFieldQuoted = false;
}

void CsvReader_t::EndRecord()
{
    EndField();
    // A row of separators only, as spreadsheets leave below their data, is a blank line too.
    const bool blank =
        !mRecordQuoted &&
        std::all_of(mFields.begin(), mFields.end(), [](const std::string& f) { return f.empty(); });
    if (!blank)
        Record();
    mFields.clear();
    mRecordQuoted = false;
    mRecordBytes = 0;
    mRecordLine = ++mLine;
}

void CsvReader_t::Record()
{
    const bool first = mFirstRecord;
    mFirstRecord = false;
    if (first && mFields.size() >= 2 && !IsNumber(mFields[0]) && !IsNumber(mFields[1]))
    {
        Header();
        return;
    }
    const Columns_t& columns = mColumns;
    if (mFields.size() < columns.mMinFields)
        Fail(!columns.mFromHeader
                 ? std::wstring(
                       L"too few fields (longitude, latitude, name and an optional comment)")
                 : L"too few fields (the header's coordinates are in column " +
                       std::to_wstring(columns.mMinFields) + L")");
    for (std::size_t i = columns.mMaxFields; i < mFields.size(); ++i)
        if (!mFields[i].empty())
            Fail(L"too many fields (a " + SeparatorName(Separator()) +
                 L" inside a field must be in double quotes)");
    double longitude = 0.0;
    double latitude = 0.0;
    const std::string& lonField = mFields[columns.mLongitude];
    const std::string& latField = mFields[columns.mLatitude];
    for (const auto& [field, number, what] : {std::tuple{&lonField, &longitude, L"longitude"},
                                              std::tuple{&latField, &latitude, L"latitude"}})
    {
        if (Trimmed(*field).empty())
            Fail(std::wstring(L"the ") + what + L" is empty");
        if (!ReadNumber(*field, *number) || !std::isfinite(*number))
            Fail(std::wstring(L"the ") + what + L" is not a number: " + Quoted(*field));
    }
    if (longitude < -180.0 || longitude > 180.0)
        Fail(L"the longitude " + Number(longitude) + L" is outside -180 to 180");
    if (latitude < -90.0 || latitude > 90.0)
        Fail(L"the latitude " + Number(latitude) + L" is outside -90 to 90");
    if (mPoints.Count() >= gcMaxPointsPerFile)
        Fail(L"more than " + std::to_wstring(gcMaxPointsPerFile) + L" points");
    Point_t point;
    point.mPosition.LatDegrees(latitude);
    point.mPosition.LonDegrees(longitude);
    for (const auto& [column, text] :
         {std::pair{columns.mName, &point.mName}, std::pair{columns.mComment, &point.mComment}})
    {
        if (column >= mFields.size())
            continue;
        *text = glo::FromUtf8(mFields[column]);
        if (text->empty() && !mFields[column].empty())
            Fail(L"the text is not UTF-8");
    }
    mPoints.Add(std::move(point));
}

void CsvReader_t::Header()
{
    Columns_t columns{npos, npos, npos, npos, 0, mFields.size(), true};
    for (std::size_t i = 0; i < mFields.size(); ++i)
    {
        std::string name(Trimmed(mFields[i]));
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
    if (columns.mName == npos && mFields.size() <= 2)
        columns.mName = 2;
    if (columns.mComment == npos && mFields.size() <= 3)
        columns.mComment = 3;
    for (std::size_t column : {columns.mName, columns.mComment})
        if (column != npos)
            columns.mMaxFields = std::max(columns.mMaxFields, column + 1);
    columns.mMinFields = std::max(columns.mLongitude, columns.mLatitude) + 1;
    mColumns = columns;
}

void CsvReader_t::Fail(const std::wstring& reason) const
{
    throw SourceError_t(__FILE__, __LINE__, mSource, mRecordLine, reason);
}
} // namespace poi
