// CSV sources: accepted forms, and the first bad record named by file and line.

#include "POI/poi_CsvReader.h"
#include "POI/poi_Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace poi;

PointList_t Read(const std::string& text, std::size_t piece = 0)
{
    PointList_t points;
    CsvReader_t reader(L"pois.csv", points);
    if (piece == 0)
        reader.Feed(text.data(), text.size());
    else
        for (std::size_t i = 0; i < text.size(); i += piece)
            reader.Feed(text.data() + i, std::min(piece, text.size() - i));
    reader.Finish();
    return points;
}

std::wstring Failure(const std::string& text)
{
    try
    {
        Read(text);
    }
    catch (const SourceError_t& error)
    {
        return error.Reason();
    }
    return L"(no failure)";
}

struct GoodCase_t
{
    const char* name;
    std::string text;
    std::size_t points;
    const wchar_t* firstName;
    const wchar_t* firstComment;
};

TEST(CsvReader, ReadsEveryAcceptedForm)
{
    const GoodCase_t cases[] = {
        {"plain", "13.4,52.5,Berlin,capital\n", 1, L"Berlin", L"capital"},
        {"no comment, no final line break", "13.4,52.5,Berlin", 1, L"Berlin", L""},
        {"header", "lon,lat,name,comment\n13.4,52.5,Berlin,x\n", 1, L"Berlin", L"x"},
        {"byte order mark and header", "\xEF\xBB\xBFLongitude,Latitude,Name\n1,2,A\n", 1, L"A",
         L""},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "1,2,A\n",
         1, L"A", L""},
        {"CRLF and blank lines", "1,2,A\r\n\r\n   \r\n3,4,B\r\n", 2, L"A", L""},
        {"CR only", "1,2,A\r3,4,B\r", 2, L"A", L""},
        {"quoted comma and doubled quote", "1,2,\"Cafe, \"\"Blue\"\"\",\"a,b\"\n", 1,
         L"Cafe, \"Blue\"", L"a,b"},
        {"line break inside quotes", "1,2,A,\"two\r\nlines\"\n3,4,B\n", 2, L"A", L"two\r\nlines"},
        {"UTF-8 and blanks around numbers", " +1.5 , -2e1 ,Caf\xC3\xA9\n", 1, L"Caf\u00E9", L""},
        {"the limits", "-180,-90,S\n180,90,N\n", 2, L"S", L""},
        {"text starting like a byte order mark", "1,2,\xEF\x80\x80\n", 1, L"\uF000", L""},
    };
    for (const GoodCase_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (std::size_t piece : {std::size_t{0}, std::size_t{1}})
        {
            const PointList_t points = Read(c.text, piece);
            ASSERT_EQ(points.Count(), c.points);
            EXPECT_EQ(points.Points()[0].mName, c.firstName);
            EXPECT_EQ(points.Points()[0].mComment, c.firstComment);
        }
    }
    const Point_t point = Read(" +1.5 , -2e1 ,X\n").Points()[0];
    EXPECT_NEAR(point.mPosition.LonDegrees(), 1.5, 1e-7);
    EXPECT_NEAR(point.mPosition.LatDegrees(), -20.0, 1e-7);
}

struct BadCase_t
{
    const char* name;
    std::string text;
    const wchar_t* reason;
};

TEST(CsvReader, FailsOnTheFirstBadRecordWithFileAndLine)
{
    const BadCase_t cases[] = {
        {"bad number", "1,2,A\n1,x2,B\n", L"pois.csv:2: the latitude is not a number: \"x2\""},
        {"latitude 91", "lon,lat,name\n\n1,91,A\n",
         L"pois.csv:3: the latitude 91 is outside -90 to 90"},
        {"longitude -180.5", "-180.5,0,A\n",
         L"pois.csv:1: the longitude -180.5 is outside -180 to 180"},
        {"infinite", "inf,0,A\n", L"pois.csv:1: the longitude is not a number: \"inf\""},
        {"NaN", "1,nan,A\n", L"pois.csv:1: the latitude is not a number: \"nan\""},
        {"too few fields", "1,2,A\n1,2\n",
         L"pois.csv:2: too few fields (longitude, latitude, name and an optional comment)"},
        {"too many fields", "1,2,A,b,c\n",
         L"pois.csv:1: too many fields (a comma inside a field must be in double quotes)"},
        {"line counted across quoted breaks", "1,2,\"A\nB\"\n1,2\n",
         L"pois.csv:3: too few fields (longitude, latitude, name and an optional comment)"},
        {"text after a closing quote", "1,2,\"A\"x\n", L"pois.csv:1: text after a closing quote"},
        {"open quote", "1,2,A\n1,2,\"B\n", L"pois.csv:2: a quoted field is not closed"},
        {"not UTF-8", "1,2,\xFF\n", L"pois.csv:1: the text is not UTF-8"},
        {"NUL byte", std::string("1,2,A\0B\n", 8), L"pois.csv:1: the text holds a NUL byte"},
        {"first line one number", "1,lat,name\n",
         L"pois.csv:1: the latitude is not a number: \"lat\""},
    };
    for (const BadCase_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Failure(c.text), c.reason);
    }
}

TEST(CsvReader, CapsTheLineLengthAndThePointCount)
{
    const std::string longLine = "1,2," + std::string(gcMaxCsvRecordBytes, 'a') + "\n";
    EXPECT_EQ(Failure("1,2,A\n" + longLine), L"pois.csv:2: the line is longer than 65536 bytes");

    // Counts without keeping.
    struct Counter_t : PointListIntf_t
    {
        void Add(Point_t) override { ++count; }
        std::uint32_t Count() const override { return count; }
        void ForEach(const std::function<void(const Point_t&)>&) const override {}
        std::uint32_t count = 0;
    } points;
    CsvReader_t reader(L"pois.csv", points);
    const std::string line = "1,2,A\n";
    for (std::uint32_t i = 0; i < gcMaxPointsPerFile; ++i)
        reader.Feed(line.data(), line.size());
    EXPECT_EQ(points.Count(), gcMaxPointsPerFile);
    EXPECT_THROW(reader.Feed(line.data(), line.size()), SourceError_t);
}
} // namespace
