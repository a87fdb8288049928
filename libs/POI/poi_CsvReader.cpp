#include "POI/poi_CsvReader.h"

#include "GLO/glo_String.h"
#include "POI/poi_Exception.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace poi
{
namespace
{
const char gcBom[] = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal number filling the whole field (blanks around it allowed); infinities and
// NaN count, the caller tests them.
bool ReadNumber(std::string_view field, double& number)
{
    std::string_view text = Trimmed(field);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// The field shown in a message: at most 40 bytes.
std::wstring Quoted(const std::string& field)
{
    const std::string shown = field.size() > 40 ? field.substr(0, 40) + "..." : field;
    const std::wstring wide = glo::FromUtf8(shown);
    return L"\"" + (wide.empty() ? std::wstring(L"?") : wide) + L"\"";
}

std::wstring Number(double value)
{
    std::wstring text = std::to_wstring(value);
    text.erase(text.find_last_not_of(L'0') + 1);
    if (text.back() == L'.')
        text.pop_back();
    return text;
}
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
            // Not a byte order mark after all: its bytes so far are text.
            const std::size_t held = mBomBytes;
            mBomBytes = 3;
            for (std::size_t k = 0; k < held; ++k)
                Byte(gcBom[k]);
        }
        Byte(byte);
    }
}

void CsvReader_t::Finish()
{
    if (mState == eQuoted)
        Fail(L"a quoted field is not closed");
    if (mState != eAfterCR && (mState != eFieldStart || !mFields.empty()))
        EndRecord();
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
    const bool separator = byte == ',' || byte == '\r' || byte == '\n';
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
        if (!separator)
            Fail(L"text after a closing quote");
        break;
    case eFieldStart:
        if (byte == '"')
        {
            mRecordQuoted = true;
            mState = eQuoted;
            return;
        }
        [[fallthrough]];
    default:
        if (!separator)
        {
            Append(byte);
            mState = eUnquoted;
            return;
        }
    }
    if (byte == ',')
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
    mFields.push_back(std::move(mField));
    mField.clear();
}

void CsvReader_t::EndRecord()
{
    EndField();
    const bool blank = mFields.size() == 1 && !mRecordQuoted && Trimmed(mFields[0]).empty();
    if (!blank)
        Record();
    mFields.clear();
    mRecordQuoted = false;
    mRecordBytes = 0;
    mRecordLine = ++mLine;
}

void CsvReader_t::Record()
{
    double longitude = 0.0;
    double latitude = 0.0;
    const bool numbers[] = {ReadNumber(mFields[0], longitude),
                            mFields.size() > 1 && ReadNumber(mFields[1], latitude)};
    const bool first = mFirstRecord;
    mFirstRecord = false;
    if (first && mFields.size() >= 2 && !numbers[0] && !numbers[1])
        return;
    if (mFields.size() < 3)
        Fail(L"too few fields (longitude, latitude, name and an optional comment)");
    if (mFields.size() > 4)
        Fail(L"too many fields (a comma inside a field must be in double quotes)");
    if (!numbers[0] || !std::isfinite(longitude))
        Fail(L"the longitude is not a number: " + Quoted(mFields[0]));
    if (!numbers[1] || !std::isfinite(latitude))
        Fail(L"the latitude is not a number: " + Quoted(mFields[1]));
    if (longitude < -180.0 || longitude > 180.0)
        Fail(L"the longitude " + Number(longitude) + L" is outside -180 to 180");
    if (latitude < -90.0 || latitude > 90.0)
        Fail(L"the latitude " + Number(latitude) + L" is outside -90 to 90");
    if (mPoints.Count() >= gcMaxPointsPerFile)
        Fail(L"more than " + std::to_wstring(gcMaxPointsPerFile) + L" points");
    Point_t point;
    point.mPosition.LatDegrees(latitude);
    point.mPosition.LonDegrees(longitude);
    point.mName = glo::FromUtf8(mFields[2]);
    if (mFields.size() == 4)
        point.mComment = glo::FromUtf8(mFields[3]);
    if ((point.mName.empty() && !mFields[2].empty()) ||
        (mFields.size() == 4 && point.mComment.empty() && !mFields[3].empty()))
        Fail(L"the text is not UTF-8");
    mPoints.Add(std::move(point));
}

void CsvReader_t::Fail(const std::wstring& reason) const
{
    throw SourceError_t(__FILE__, __LINE__, mSource, mRecordLine, reason);
}
} // namespace poi
