// CSV sources: accepted forms, the records that cannot be read skipped and named by file and
// line, and what spoils a whole source.

#include "POI/poi_CsvReader.h"
#include "POI/poi_Exception.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{
using namespace poi;

// The points read, fed whole (piece 0) or in pieces of that size; the records skipped go to
// skipped.
PointList_t Read(const std::string& text, std::vector<std::wstring>& skipped, std::size_t piece = 0)
{
    // Declared before the reader, which is handed the list and fills it while it is fed.
    PointList_t points;
    CsvReader_t reader(L"pois.csv", points,
                       [&](const std::wstring& line) { skipped.push_back(line); });
    // A size of 0 stands for one single Feed, which also happens for an empty text. The loop could
    // not take 0 as its step, as it would never advance.
    if (piece == 0)
        reader.Feed(text.data(), text.size());
    else
        for (std::size_t i = 0; i < text.size(); i += piece)
            reader.Feed(text.data() + i, std::min(piece, text.size() - i));
    // Ends the text. A last record without a line break, such as "1,2,Berlin", and a quote still
    // open are settled only here, because until then more bytes could follow.
    reader.Finish();
    return points;
}

// The first record skipped, or what ended the read.
std::wstring Failure(const std::string& text)
{
    std::vector<std::wstring> skipped;
    // A source that is spoiled as a whole throws, while a single bad record goes to the callback.
    // If both happen, the exception's reason is returned and the records skipped before it are not
    // told.
    try
    {
        Read(text, skipped);
    }
    catch (const SourceError_t& error)
    {
        return error.Reason();
    }
    // A text no reason uses, so a bad case that is read without complaint shows up as a mismatch.
    return skipped.empty() ? L"(no failure)" : skipped.front();
}

// Where points is 0 the two texts are null, and the test leaves the case before it looks at them.
struct GoodCase_t
{
    const char* name;
    std::string text;
    std::size_t points;
    const wchar_t* firstName;
    const wchar_t* firstComment;
    // Most rows write the first point as longitude 1 and latitude 2 and can leave these out. As
    // the two differ, swapped columns are noticed.
    double lon = 1.0; // of the first point
    double lat = 2.0;
};

TEST(CsvReader, ReadsEveryAcceptedForm)
{
    // Some rows pin down how columns and separators are chosen. Past "lat,lon,name" a fourth field
    // is the comment, but under "x,y,title,kind" the fourth column has another name and its text
    // is dropped. In "13,4;52,5;A,B" three commas stand against two semicolons and the semicolon
    // still separates, while in "1,2,Cafe; Bar" the comma does; the plain count does not decide
    // alone.
    const GoodCase_t cases[] = {
        {"plain", "13.4,52.5,Berlin,capital\n", 1, L"Berlin", L"capital", 13.4, 52.5},
        {"no comment, no final line break", "1,2,Berlin", 1, L"Berlin", L""},
        {"header", "lon,lat,name,comment\n1,2,Berlin,x\n", 1, L"Berlin", L"x"},
        {"header lat first", "lat,lon,name\n2,1,A\n", 1, L"A", L""},
        {"header any case, blanks, other names", " Title ;Y; Note ;LNG\nA;2;n;1\n", 1, L"A", L"n"},
        {"header with other columns", "id,x,y,kind,desc,name\n7,1,2,cafe,d,A\n", 1, L"A", L"d"},
        {"header without name", "Latitude\tLongitude\n2\t1\n", 1, L"", L""},
        {"documented order past the header", "lon,lat\n1,2,A,b\n", 1, L"A", L"b"},
        {"comment past a header of three", "lat,lon,name\n2,1,A,b\n", 1, L"A", L"b"},
        {"no comment past a named column", "x,y,title,kind\n1,2,A,b\n", 1, L"A", L""},
        {"header in quotes", "\"lon\",\"lat\",\"name\"\n1,2,A\n", 1, L"A", L""},
        {"byte order mark and header", "\xEF\xBB\xBFLongitude,Latitude,Name\n1,2,A\n", 1, L"A",
         L""},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "1,2,A\n",
         1, L"A", L""},
        {"CRLF and blank lines", "1,2,A\r\n\r\n   \r\n3,4,B\r\n", 2, L"A", L""},
        {"CR only", "1,2,A\r3,4,B\r", 2, L"A", L""},
        {"semicolons", "1;2;A;b\n", 1, L"A", L"b"},
        {"semicolons, decimal commas", "13,4;52,5;A,B\n", 1, L"A,B", L"", 13.4, 52.5},
        {"tabs, decimal commas", "13,4\t52,5\tA B\n", 1, L"A B", L"", 13.4, 52.5},
        {"quoted decimal commas with commas", "\"13,4\",\"52,5\",Name\n", 1, L"Name", L"", 13.4,
         52.5},
        {"semicolons after blank lines", "\n  \n1;2;A\n", 1, L"A", L""},
        {"commas outnumber a semicolon in a name", "1,2,Cafe; Bar\n", 1, L"Cafe; Bar", L""},
        {"separators in quotes do not count", "1,2,\"a;b;c;d\"\n", 1, L"a;b;c;d", L""},
        {"blanks around quoted fields", "1, 2 , \"A, B\" ,\t\"c\"\t\n", 1, L"A, B", L"c"},
        {"blanks kept inside quotes", "1,2,\" A \"\n", 1, L" A ", L""},
        {"blanks around plain fields", "1,2,  Berlin Mitte  ,  x \n", 1, L"Berlin Mitte", L"x"},
        {"empty fields at the end", "1;2;A;;;\n", 1, L"A", L""},
        {"doubled quotes in every field",
         "\"1\",\"2\",\"A\"\"1\",\"B\"\"2\"\n\"3\",\"4\",\"C\"\"\"\n", 2, L"A\"1", L"B\"2"},
        {"quoted comma and doubled quote", "1,2,\"Cafe, \"\"Blue\"\"\",\"a,b\"\n", 1,
         L"Cafe, \"Blue\"", L"a,b"},
        {"line break inside quotes", "1,2,A,\"two\r\nlines\"\n3,4,B\n", 2, L"A", L"two\r\nlines"},
        {"UTF-8 and blanks around numbers", " +1.5 , -2e1 ,Caf\xC3\xA9\n", 1, L"Caf\u00E9", L"",
         1.5, -20.0},
        {"the limits", "-180,-90,S\n180,90,N\n", 2, L"S", L"", -180.0, -90.0},
        {"numbers without a leading or trailing digit", ".5,-.5,A\n", 1, L"A", L"", 0.5, -0.5},
        {"a trailing point and leading zeros", "1.,007.250,A\n", 1, L"A", L"", 1.0, 7.25},
        {"more digits than a double holds", "13.40000000000000001,52.5,A\n", 1, L"A", L"", 13.4,
         52.5},
        {"text starting like a byte order mark", "1,2,\xEF\x80\x80\n", 1, L"\uF000", L""},
        {"empty", "", 0, nullptr, nullptr},
        {"only a byte order mark and blank lines", "\xEF\xBB\xBF\r\n \r\n", 0, nullptr, nullptr},
        {"header only", "lon;lat;name\r\n", 0, nullptr, nullptr},
        {"rows of separators only", "lat;lon;name\n;;\n2;1;A\n ; ;\t;\n;;;;;\n", 1, L"A", L""},
        {"separators only before the header", ",,,\nlon,lat,name\n1,2,A\n,,\n", 1, L"A", L""},
        {"tabs only", "1\t2\tA\n\t\t\t\n", 1, L"A", L""},
        {"nothing but separators", ";;;\r\n ;\t;\r\n", 0, nullptr, nullptr},
    };
    for (const GoodCase_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each text is read whole and then byte by byte. Single bytes put a piece's end inside the
        // byte order mark, between CR and LF, between doubled quotes and inside a UTF-8 character,
        // so the reader has to carry its state from one Feed to the next.
        for (std::size_t piece : {std::size_t{0}, std::size_t{1}})
        {
            std::vector<std::wstring> skipped;
            const PointList_t points = Read(c.text, skipped, piece);
            // Blank lines and rows of separators give no point, and they must not be reported as
            // skipped records either.
            EXPECT_TRUE(skipped.empty());
            // Stops the test on a wrong count, since the first point is taken by index below.
            ASSERT_EQ(points.Count(), c.points);
            // There is no first point to look at, and comparing a string with a null pointer would
            // be undefined.
            if (c.points == 0)
                continue;
            const Point_t& first = points.Points()[0];
            EXPECT_EQ(first.mName, c.firstName);
            EXPECT_EQ(first.mComment, c.firstComment);
            // Values such as 13.4 have no exact binary form, so a small rounding is allowed: 1e-7
            // degrees of latitude is about a centimetre on the ground.
            EXPECT_NEAR(first.mPosition.LonDegrees(), c.lon, 1e-7);
            EXPECT_NEAR(first.mPosition.LatDegrees(), c.lat, 1e-7);
        }
    }
}

// The reason is the full text, with the file name Read gives the reader and the line the record
// starts on.
struct BadCase_t
{
    const char* name;
    std::string text;
    std::wstring reason;
};

TEST(CsvReader, NamesTheFirstBadRecordWithFileAndLine)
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
        {"half a byte order mark", "\xEF\xBB",
         L"pois.csv:1: too few fields (longitude, latitude, "
         L"name and an optional comment)"},
        {"NUL byte", std::string("1,2,A\0B\n", 8), L"pois.csv:1: the text holds a NUL byte"},
        {"first line one number", "1,lat,name\n",
         L"pois.csv:1: the latitude is not a number: \"lat\""},
        {"header without coordinates", "name,comment\n",
         L"pois.csv:1: the header names no longitude (lon, lng, long, longitude or x) and no "
         L"latitude (lat, latitude or y) column"},
        {"header without latitude", "\n\nname;lon;height\n",
         L"pois.csv:3: the header names no latitude column (lat, latitude or y)"},
        {"header without longitude", "lat,name\n",
         L"pois.csv:1: the header names no longitude "
         L"column (lon, lng, long, longitude or x)"},
        {"short of the header's coordinates", "name,lat,lon\nA,2\n",
         L"pois.csv:2: too few fields (the header's coordinates are in column 3)"},
        {"text past the header's columns", "lon,lat,name,comment\n1,2,A,b,c\n",
         L"pois.csv:2: too many fields (a comma inside a field must be in double quotes)"},
        {"semicolon inside an unquoted field", "1;2;A;b;c\n",
         L"pois.csv:1: too many fields (a semicolon inside a field must be in double quotes)"},
        {"decimal commas unquoted in a comma file", "13,4,52,5,Name\n",
         L"pois.csv:1: too many fields (a comma inside a field must be in double quotes)"},
        {"two decimal commas", "lon;lat;name\n1,5,5;2;A\n",
         L"pois.csv:2: the longitude is not a number: \"1,5,5\""},
        {"a point and a decimal comma", "lon;lat;name\n1.5,5;2;A\n",
         L"pois.csv:2: the longitude is not a number: \"1.5,5\""},
        {"a sign alone", "-,2,A\n", L"pois.csv:1: the longitude is not a number: \"-\""},
        {"text after a closing quote and blanks", "1,2,\"A\" x\n",
         L"pois.csv:1: text after a closing quote"},
        {"empty latitude", "1,,A\n", L"pois.csv:1: the latitude is empty"},
        {"blank quoted longitude", "\" \",2,A\n", L"pois.csv:1: the longitude is empty"},
        {"empty coordinates past a header", "x;y;name\n;;A\n",
         L"pois.csv:2: the longitude is empty"},
        {"a number that is not UTF-8", "1\xFF,2,A\n",
         L"pois.csv:1: the longitude is not a number: \"1\uFFFD\""},
        {"a long field cut between characters",
         "1,2" + std::string(38, '0') + "\xC3\xA9\xC3\xA9,A\n",
         L"pois.csv:1: the latitude is not a number: \"2" + std::wstring(38, L'0') +
             L"\u00E9...\""},
    };
    for (const BadCase_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The whole text is compared, so a change of wording in the reader needs the same change
        // in the table.
        EXPECT_EQ(Failure(c.text), c.reason);
    }
}

// The window runs in the user's language, whose numbers may have a decimal comma: the reasons
// keep the decimal point of the file.
TEST(CsvReader, NamesNumbersWithADecimalPointInAnyLanguage)
{
    // Copied into a string, because a later setlocale may overwrite the text its pointer refers
    // to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A null result means the locale was not changed, so the skip has nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no language with a decimal comma (de_DE.UTF-8) is installed here";
    // Both texts are read while the decimal comma is in force. One number is whole and one has a
    // fraction; only the second would show a comma, as -180,25, if it were written by the locale's
    // rules.
    const std::wstring whole = Failure("1,91,A\n");
    const std::wstring part = Failure("-180.25,0,A\n");
    // The locale belongs to the whole process, so it is put back before the results are compared
    // and before other tests run.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(whole, L"pois.csv:1: the latitude 91 is outside -90 to 90");
    EXPECT_EQ(part, L"pois.csv:1: the longitude -180.25 is outside -180 to 180");
}

TEST(CsvReader, CapsTheLineLengthAndThePointCount)
{
    // Four bytes of coordinates, 65536 letters and the line break make 65541 bytes, clearly over
    // the cap.
    const std::string longLine = "1,2," + std::string(gcMaxCsvRecordBytes, 'a') + "\n";
    EXPECT_EQ(Failure("1,2,A\n" + longLine), L"pois.csv:2: the line is longer than 65536 bytes");
    // The cap counts a record's line break: 65,536 bytes at the end of the file are a record.
    const std::string longest = "1,2," + std::string(gcMaxCsvRecordBytes - 4, 'a');
    std::vector<std::wstring> skipped;
    // 4 + 65532 bytes are exactly 65536 and give a point. The next check adds just a line break,
    // and the same record is one byte too long.
    EXPECT_EQ(Read(longest, skipped).Count(), 1u);
    EXPECT_EQ(Failure(longest + "\n"), L"pois.csv:1: the line is longer than 65536 bytes");

    // Counts without keeping.
    struct Counter_t : PointListIntf_t
    {
        void Add(const PointView_t&) override { ++count; }
        std::uint32_t Count() const override { return count; }
        // There are no points to walk, since only their number is held.
        void ForEach(const std::function<void(const PointView_t&)>&) const override {}
        std::uint32_t count = 0;
    } points;
    // The reader writes through the list's interface, so this counter can take the place of a real
    // list and the cap is reached without storing the points.
    CsvReader_t reader(L"pois.csv", points, [](const std::wstring&) {});
    const std::string line = "1,2,A\n";
    for (std::uint32_t i = 0; i < gcMaxPointsPerFile; ++i)
        reader.Feed(line.data(), line.size());
    // Finish is not called: each line ends in a break, so its point has been added by the time
    // Feed returns. Reaching the cap exactly is allowed.
    EXPECT_EQ(points.Count(), gcMaxPointsPerFile);
    // One point more ends the read with an exception out of Feed; it is not passed to the callback
    // like a bad record.
    EXPECT_THROW(reader.Feed(line.data(), line.size()), SourceError_t);
}
// One bad record sinks neither its neighbours nor the source: each is skipped and named, and
// the reader finds the next record after a stray quote, a line over the cap (across pieces
// too, and one of separators, whose fields are not kept) and a NUL. A header without coordinates
// spoils the rest and ends the read.
TEST(CsvReader, SkipsEachRecordItCannotReadAndReadsOn)
{
    const std::string longLine = "5,6," + std::string(gcMaxCsvRecordBytes, 'a') + "\n";
    // 262144 semicolons, four times the cap. Kept as fields they would be that many empty strings
    // for one line that is refused anyway.
    const std::string separators(4 * gcMaxCsvRecordBytes, ';');
    // Lines as the reader counts them: 1 is the header, 2 is A, 3 has the bad latitude. The record
    // with the stray quote covers 4 and 5, as its next field holds a line break. D is on 6, the
    // long line on 7, E on 8, the NUL on 9 and the separators on 10. The quote opened on 11 never
    // closes and takes the line of H with it.
    const std::string text = "lon;lat;name;comment\n"
                             "1;2;A\n"
                             "1;x;B\n"
                             "3;4;\"C\"x;\"two\nlines; still one field\"\n"
                             "5;6;D\n" +
                             longLine + "7;8;E\n" + std::string("9;\0;F\n", 6) + separators +
                             "x\n" +
                             "1;2;\"G\n"
                             "3;4;H\n";
    const std::vector<std::wstring> expected = {L"pois.csv:3: the latitude is not a number: \"x\"",
                                                L"pois.csv:4: text after a closing quote",
                                                L"pois.csv:7: the line is longer than 65536 bytes",
                                                L"pois.csv:9: the text holds a NUL byte",
                                                L"pois.csv:10: the line is longer than 65536 bytes",
                                                L"pois.csv:11: a quoted field is not closed"};
    // Pieces of 4096 bytes spread the long line over some 17 calls, so its length has to be added
    // up across them. The size of the pieces must change neither the reasons nor the points.
    for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{4096}})
    {
        SCOPED_TRACE(piece);
        std::vector<std::wstring> skipped;
        const PointList_t points = Read(text, skipped, piece);
        EXPECT_EQ(skipped, expected);
        std::vector<std::wstring> names;
        for (const Point_t& point : points.Points())
            names.push_back(point.mName);
        // E stands between two refused lines, so the reader found the start of the next record
        // after the long line.
        EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"D", L"E"}));
    }

    std::vector<std::wstring> skipped;
    try
    {
        Read("\nname,comment\n1,2\n", skipped);
        // Reached only if Read returns; the header has to end it with an exception, not be skipped
        // like a record.
        ADD_FAILURE();
    }
    catch (const SourceError_t& error)
    {
        EXPECT_EQ(error.Reason(), L"pois.csv:2: the header names no longitude (lon, lng, long, "
                                  L"longitude or x) and no latitude (lat, latitude or y) column");
    }
}
} // namespace
