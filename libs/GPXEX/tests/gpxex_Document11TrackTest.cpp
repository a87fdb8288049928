// Tracks through GPX 1.1: segments by the "SegmentHandling" setting, the sensor values of the
// points in each write mode, colours and device statistics, and sailing races.
#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_DocumentFactory.h"

#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/settings/odb_Registry.h"
#include "THR/thr_CancelRequested.h"

#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

namespace
{
using namespace gpxex;
using namespace gpxex::test;

// The latitude is text, so it reaches the file exactly as given. The longitude is fixed, since
// these tests tell points apart by latitude or by count.
std::string Trkpt(const std::string& lat, const std::string& extensions = "")
{
    return "<trkpt lat=\"" + lat + "\" lon=\"2\">" + extensions + "</trkpt>";
}

// A trkseg of n points.
std::string Trkseg(int n)
{
    // The index is appended to the text: three points get 1.000, 1.001 and 1.002. Up to ten points
    // differ; the eleventh would be 1.0010, the same place as the second. With n = 0 the result is
    // an empty trkseg.
    std::string points;
    for (int i = 0; i < n; ++i)
        points += Trkpt("1.00" + std::to_string(i));
    return "<trkseg>" + points + "</trkseg>";
}

geo::Position_t Position(double lat, double lon)
{
    geo::Position_t position;
    position.LatDegrees(lat);
    position.LonDegrees(lon);
    return position;
}

// Name and type together form the key, so inserting, finding and updating a track in these tests
// all have to go through the same type.
odb::TrackId_t TrackKey(const std::wstring& name)
{
    return odb::TrackId_t(odb::Name_t(name), odb::TrackType_t::UserTrack);
}

// Per track: name, points, points that start a segment, colour, and "s" + the number of statistics
// values set.
std::string Tracks(const odb::Database_t& database)
{
    std::string text;
    for (auto entry = database.trk_begin(); entry != database.trk_end(); ++entry)
    {
        const odb::Track_t& track = entry->second;
        // Counts marks, not segments: a track stored without marks gives 0 although its points
        // form one segment.
        int segments = 0;
        for (const odb::Trackpoint_t& point : track)
            segments += point.mNewSegment ? 1 : 0;
        text += glo::Utf8(entry->first.Name()) + "/" + std::to_string(track.size()) + "/" +
                std::to_string(segments) + " c" + std::to_string(track.Color());
        // Known but empty statistics give a bare "s", unknown ones give nothing. The tests use
        // this to tell an empty statistics element from a missing one.
        if (track.DeviceStats().IsKnown())
        {
            const odb::DeviceTrackStats_t& s = track.DeviceStats().Value();
            text += " s" + std::string(s.Distance.IsKnown() ? "d" : "") +
                    (s.Calories.IsKnown() ? "c" : "") + (s.AvgCadence.IsKnown() ? "a" : "");
        }
        text += "\n";
    }
    return text;
}

// The points of every written trkseg: "3,2;" for one trk of two segments.
std::string WrittenSegments(const std::string& gpx)
{
    std::string text;
    std::string::size_type trk = 0;
    // The closing bracket in the search text keeps trkseg and trkpt from matching.
    while ((trk = gpx.find("<trk>", trk)) != std::string::npos)
    {
        const std::string body = gpx.substr(trk, gpx.find("</trk>", trk) - trk);
        // The pattern takes both an empty-element tag and a pair of tags. It matches as little as
        // possible, so that two segments do not run together, and uses [\s\S] because a dot would
        // stop at a line break.
        static const std::regex segment("<trkseg(/>|>[\\s\\S]*?</trkseg>)");
        std::string counts;
        for (auto match = std::sregex_iterator(body.begin(), body.end(), segment);
             match != std::sregex_iterator(); ++match)
        {
            // For an empty-element tag the group is just "/>", in which no point is found, so the
            // segment counts as 0. A trk without any trkseg adds no number and leaves only the
            // semicolon.
            const std::string content = (*match)[1];
            std::string::size_type points = 0;
            for (std::string::size_type at = 0;
                 (at = content.find("<trkpt ", at)) != std::string::npos; ++at)
                ++points;
            counts += (counts.empty() ? "" : ",") + std::to_string(points);
        }
        text += counts + ";";
        // Steps past the match; otherwise the next search would find the same trk forever.
        ++trk;
    }
    return text;
}

// The extensions between the first start text and the end text after it, without namespace
// declarations and the space between elements; "-" when there are none.
std::string WrittenExtensions(const std::string& gpx, const std::string& startText,
                              const std::string& endText)
{
    const std::string::size_type start = gpx.find(startText);
    // The end is searched from the start text on, so an earlier element of the same kind does not
    // cut the range short.
    const std::string::size_type end = gpx.find(endText, start);
    const std::string::size_type from = gpx.find("<extensions>", start);
    // An extensions element beyond the end text belongs to something later and does not count. A
    // start text that does not occur also ends here, so "-" can mean a mistyped start text as
    // well.
    if (from == std::string::npos || from > end)
        return "-";
    const std::string::size_type to = gpx.find("</extensions>", from);
    // 12 is the length of the opening tag "<extensions>", which is left out of the result.
    std::string text = gpx.substr(from + 12, to - from - 12);
    text = std::regex_replace(text, std::regex(" xmlns:[A-Za-z0-9]+=\"[^\"]*\""), "");
    // Only space between two tags is removed; the text inside an element is compared as written.
    text = std::regex_replace(text, std::regex(">\\s+<"), "><");
    return std::regex_replace(text, std::regex("^\\s+|\\s+$"), "");
}

// The values a point holds.
std::string Point(const odb::Trackpoint_t& p)
{
    std::ostringstream out;
    // Unknown values add nothing, so an empty result means a point without values. The unary plus
    // promotes the 8-bit values to int; without it a heart rate of 65 would print as the letter A.
    const auto add = [&out](const char* name, const auto& value)
    {
        if (value.IsKnown())
            out << name << "=" << +value.Value() << " ";
    };
    add("temp", p.mTemperature);
    add("water", p.mWaterTemperature);
    add("air", p.mAirTemperature);
    add("depth", p.mDepth);
    add("hr", p.mHeartRate);
    add("cad", p.mCadence);
    add("p1", p.mAmbientPressure);
    add("p2", p.mBarometricPressure);
    // The samples come out in order of their offset, whatever their order in the file was.
    for (const auto& [offset, v] : p.mAccelerations)
        out << "acc" << offset << "=" << v.x << "," << v.y << "," << v.z << " ";
    add("power", p.mPower);
    return out.str();
}

class Document11TrackTest : public ::testing::Test
{
protected:
    // The setting lives outside the fixture, so its old value is saved before the body changes it,
    // and the destructor puts it back even after a failed test. Each test starts from setting 0.
    Document11TrackTest() : mBefore(odb::Registry().SegmentHandling()) { Handling(0); }
    ~Document11TrackTest() override { odb::Registry().SegmentHandling(mBefore); }

    // Takes a plain number so that a test can also store values such as 7, which the first test
    // expects to act like 0.
    static void Handling(int value)
    {
        odb::Registry().SegmentHandling(static_cast<odb::SegmentHandling_t>(value));
    }
    // Each call overwrites the same scratch file, while the database keeps what it already holds.
    // A test that wants only the content of this text has to pass a new database.
    void Read(const std::string& gpx, odb::Database_t& database)
    {
        ReadDatabaseFromDocument(mScratch.Write("in.gpx", gpx), mNever, database);
    }
    // Written text depends on the SegmentHandling value at the time of this call, not on the one
    // that was set when the database was filled.
    std::string Written(const odb::Database_t& database,
                        WriteExtensionMode_t mode = WriteExtensionMode_t::Both) const
    {
        std::ostringstream out;
        WriteDocument(out, database, mNever, mode);
        return out.str();
    }
    // A database of one track "T" holding the point.
    static odb::Database_t WithPoint(const odb::Trackpoint_t& point)
    {
        odb::Database_t database{odb::Name_t(L"P"), 32};
        odb::Track_t track;
        track.push_back(point);
        database.trk_insert(TrackKey(L"T"), track);
        return database;
    }

    odb::SegmentHandling_t mBefore;
    tst::ScratchFolder_t mScratch;
    thr::CancelRequestedFunctor_t mNever{nullptr};
};

// Segments of 3, 0 and 2 points show the settings apart. 0 joins them to five points without
// marks; 2 joins them too but marks the first point of each segment that has points, so they are
// written as 3 and 2. 1 makes a track of each segment with points, and each gets the colour and
// statistics of the trk. Empty segments vanish, and a trk without points is not stored.
TEST_F(Document11TrackTest, SegmentHandlingDecidesTracksAndWrittenSegments)
{
    const std::string stats = "<gpxtrkx:TrackStatsExtension/>";
    const std::string red = "<gpxx:TrackExtension><gpxx:DisplayColor>Red</gpxx:DisplayColor>"
                            "</gpxx:TrackExtension>";
    const struct
    {
        int handling;
        std::string trk;
        std::string tracks;
        std::string written;
    } cases[] = {
        {0, "<name>Run</name>" + Trkseg(3) + Trkseg(0) + Trkseg(2), "Run/5/0 c9\n", "5;"},
        {7, "<name>Run</name>" + Trkseg(3) + Trkseg(0) + Trkseg(2), "Run/5/0 c9\n", "5;"},
        {2, "<name>Run</name>" + Trkseg(3) + Trkseg(0) + Trkseg(2), "Run/5/2 c9\n", "3,2;"},
        {1, "<name>Run</name>" + Ext(red + stats) + Trkseg(2) + Trkseg(0) + Trkseg(1),
         "Run/2/0 c10 s\nRun 001/1/0 c10 s\n", "2;1;"},
        {0, "<name>Run</name><trkseg/>", "", ""},
        {1, "<name>Run</name><trkseg/><trkseg/>", "", ""},
        {2, "<name>Run</name>", "", ""},
    };
    for (const auto& c : cases)
    {
        // Must come before both the read and the write, since each of them follows the setting.
        Handling(c.handling);
        odb::Database_t database{odb::Name_t(L"S"), 32};
        Read(Gpx11WithExtensions("<trk>" + c.trk + "</trk>"), database);
        EXPECT_EQ(Tracks(database), c.tracks) << c.handling << " " << c.trk;
        EXPECT_EQ(WrittenSegments(Written(database)), c.written) << c.handling << " " << c.trk;
    }
}

// A read into a database maps the points as the file streams by; a tree read maps them from
// the tree. Both store the same tracks; a trk nested in a foreign extension is no track.
TEST_F(Document11TrackTest, StreamedPointsAreStoredAsTheTreesAre)
{
    // One value from the track point extension and one from the pressure extension, so that both
    // ways of reading have to handle more than one kind of element in a point.
    const std::string sensors =
        Ext("<gpxtpx:TrackPointExtension><gpxtpx:hr>140</gpxtpx:hr></gpxtpx:TrackPointExtension>"
            "<prs:PressureExtension><prs:apres>101325</prs:apres></prs:PressureExtension>");
    const std::string gpx =
        Gpx11WithExtensions("<trk><name>A</name><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>5</ele>"
                            "<time>2020-01-01T00:00:00Z</time>" +
                            sensors + "</trkpt>" + Trkpt("1.5") + "</trkseg><trkseg/>" + Trkseg(2) +
                            "</trk><trk><name>B</name>" + Trkseg(0) + Trkseg(3) +
                            "</trk><trk><name>C</name></trk><extensions><other:wrap><trk><trkseg>" +
                            Trkpt("9") + "</trkseg></trk></other:wrap></extensions>");
    // Every point's position, altitude, time and values, by track.
    const auto points = [](const odb::Database_t& database)
    {
        // Latitude and longitude are printed as stored integers, so the comparison has no
        // rounding. Unknown altitude and time show as -1, which this file does not use as a real
        // value, and a plus marks the start of a segment.
        std::ostringstream out;
        for (auto entry = database.trk_begin(); entry != database.trk_end(); ++entry)
        {
            out << glo::Utf8(entry->first.Name()) << ":";
            for (const odb::Trackpoint_t& p : entry->second)
                out << " " << p.Position().Lat().Value() << "," << p.Position().Lon().Value()
                    << (p.mNewSegment ? "+" : "") << " "
                    << (p.mAltitude.IsKnown() ? p.mAltitude.Value() : -1) << " "
                    << (p.Time().IsKnown() ? p.Time().Value().Get() : -1) << " " << Point(p);
            out << "\n";
        }
        return out.str();
    };
    for (const int handling : {0, 1, 2})
    {
        Handling(handling);
        const std::wstring path = mScratch.Write("in.gpx", gpx);
        odb::Database_t streamed{odb::Name_t(L"S"), 32};
        ReadDatabaseFromDocument(path, mNever, streamed);
        odb::Database_t tree{odb::Name_t(L"T"), 32};
        // The same file by way of the tree. The temporary document lives until the end of this
        // statement, which is long enough for SendToDatabase.
        ReadDocument(path)->SendToDatabase(tree, mNever);
        EXPECT_EQ(Tracks(streamed), Tracks(tree)) << handling;
        EXPECT_EQ(points(streamed), points(tree)) << handling;
        // With setting 1, track A splits in two and B stays one, because their empty segments give
        // nothing, which makes three. Otherwise there are A and B. C has no points, and the trk
        // inside the foreign element would raise the count if it were taken for a track.
        EXPECT_EQ(streamed.trk_size(), handling == 1 ? 3u : 2u);

        // The entry point that takes only GPX 1.1 has to store the same points as the other two
        // ways.
        odb::Database_t only11{odb::Name_t(L"O"), 32};
        ReadDatabaseFromDocument11(path, mNever, only11);
        EXPECT_EQ(points(only11), points(tree)) << handling;
    }
}

// Written as the file goes, the points come out byte for byte as the tree's serializer writes
// them: across batches, segments, tracks without points and every mode.
TEST_F(Document11TrackTest, StreamedPointsAreWrittenAsTheTreeWritesThem)
{
    odb::Database_t database{odb::Name_t(L"W"), 32};
    odb::Track_t track;
    for (int i = 0; i < 600; ++i)
    {
        // Leaves the value unknown at each index that is a multiple of the given number. As the
        // numbers differ, the points carry many different combinations: point 0 has none of these
        // values, point 1 has them all.
        const auto when = [i](int every, auto value)
        { return i % every == 0 ? glo::Optional_t<decltype(value)>() : value; };
        // Each seventh point gets one sample, with offset 0, 1 or 2: index 7 gives offset 1, index
        // 14 gives offset 2.
        odb::Trackpoint_t::Accelerations_t accelerations;
        if (i % 7 == 0)
            accelerations[static_cast<std::uint16_t>(i % 3)] = {0.5, -1.0, 9.8};
        odb::Trackpoint_t point(
            Position(47.0 + i * 1e-5, 8.0 - i * 1e-5), when(5, glo::Time_t(1600000000L + i)),
            when(3, 400.0 + i * 0.25), when(4, i * 0.5), when(6, 15.5), when(8, 12.0),
            when(9, 14.0), when(2, static_cast<std::uint8_t>(60 + i % 100)),
            when(3, static_cast<std::uint8_t>(i % 255)), when(10, 101000.0 + i), when(11, 99000.5),
            accelerations, when(4, static_cast<std::uint16_t>(i)));
        // The marks divide the 600 points into runs of 300, 1, 298 and 1, which covers a segment
        // of a single point in the middle and one at the very end.
        point.mNewSegment = i == 300 || i == 301 || i == 599;
        track.push_back(point);
    }
    database.trk_insert(TrackKey(L"Long"), track);
    // A track without points still has to come out the same way from both writers.
    database.trk_insert(TrackKey(L"Empty"), odb::Track_t());
    odb::Track_t one;
    one.push_back(
        odb::Trackpoint_t(Position(1, 2), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    // The name contains characters that XML requires to be escaped.
    database.trk_insert(TrackKey(L"One & <only>"), one);
    // Values at the edge of their types or of number formatting: negative zero, very large and
    // very small numbers, time 0, and 8-bit values of 0 and 255. A difference in how the two
    // writers format numbers would show here first.
    odb::Track_t edges;
    edges.push_back(odb::Trackpoint_t(Position(-33.9, -151.2), {}, {}, {}, {}, {}, {},
                                      static_cast<std::uint8_t>(0), {}, {}, {}, {}, {}));
    edges.push_back(odb::Trackpoint_t(Position(-0.0, 179.9999999), glo::Time_t(0L), -12.5, 1e-7,
                                      -0.0, 1e20, {}, static_cast<std::uint8_t>(255),
                                      static_cast<std::uint8_t>(255), 1e-300, {},
                                      {{65535, {0.1f, -1e-9f, 3e38f}}}, {}));
    database.trk_insert(TrackKey(L"Edges"), edges);
    database.wpt_insert(odb::WaypointId_t(odb::Name_t(L"W"), odb::WaypointType_t::UserWaypoint),
                        odb::Waypoint_t(Position(3, 4)));
    // Without the metadata's time, which is the time of writing.
    const auto timeless = [](std::string text)
    {
        // Erases only the first time in the text. Metadata comes before the tracks in GPX 1.1, so
        // the times of the points remain part of the comparison. The closing tag is left standing
        // in both texts alike.
        const std::size_t from = text.find("<time>");
        return text.erase(from, text.find("</time>") - from);
    };
    for (const int handling : {0, 2})
        for (const WriteExtensionMode_t mode :
             {WriteExtensionMode_t::Both, WriteExtensionMode_t::V3Only,
              WriteExtensionMode_t::V1Only})
        {
            Handling(handling);
            Document11_t tree(mode);
            tree.GetFromDatabase(database, mNever);
            // The qualified name picks the helper that serializes a tree; the plain name in the
            // next statement is the fixture's method, which writes straight from the database.
            const std::string expected = timeless(test::Written(tree));
            const std::string streamed = timeless(Written(database, mode));
            // Stops at the end of the shorter text, so the position is valid in both even if one
            // is just the beginning of the other.
            const auto [at, unused] =
                std::mismatch(expected.begin(), expected.end(), streamed.begin(), streamed.end());
            // Compared as a bool so that a failure prints 80 characters from the first difference
            // and not two whole files.
            EXPECT_TRUE(expected == streamed)
                << handling << " " << static_cast<int>(mode) << " differ from "
                << expected.substr(at - expected.begin(), 80) << "\n"
                << streamed.substr(at - expected.begin(), 80);
        }
}

TEST_F(Document11TrackTest, KeptSegmentsWriteAsOneSegmentWithSettingZero)
{
    Handling(2);
    odb::Database_t database{odb::Name_t(L"S"), 32};
    Read(
        Gpx11WithExtensions("<trk><name>Run</name>" + Trkseg(3) + Trkseg(0) + Trkseg(2) + "</trk>"),
        database);
    // The database still has the marks from the read with setting 2. The writer looks at the
    // setting of the moment, so the marks are ignored and all five points go into one segment.
    Handling(0);
    EXPECT_EQ(WrittenSegments(Written(database)), "5;");

    // A track without points is written in either case, but differently: with setting 0 it gets
    // one empty trkseg, with setting 2 none at all.
    odb::Database_t empty{odb::Name_t(L"E"), 32};
    empty.trk_insert(TrackKey(L"Empty"), odb::Track_t());
    EXPECT_EQ(WrittenSegments(Written(empty)), "0;");
    Handling(2);
    EXPECT_EQ(WrittenSegments(Written(empty)), ";");
}

// Of the three track point extensions, gpxtpx wins over gpxx and gpxx over gpxx2, whatever their
// order in the file: with the first two present, depth is 3 and not 4, and Temperature 25 is not
// read. Repeats are settled differently by kind: the first sample with offset 5 stays, while the
// last power value, 200, replaces 150.
TEST_F(Document11TrackTest, PointExtensionsAreReadByPrecedence)
{
    const std::string v1 = "<gpxtpx:TrackPointExtension><gpxtpx:atemp>20</gpxtpx:atemp>"
                           "<gpxtpx:wtemp>12</gpxtpx:wtemp><gpxtpx:depth>3</gpxtpx:depth>"
                           "<gpxtpx:hr>140</gpxtpx:hr><gpxtpx:cad>90</gpxtpx:cad>"
                           "</gpxtpx:TrackPointExtension>";
    const std::string v3 = "<gpxx:TrackPointExtension><gpxx:Temperature>25</gpxx:Temperature>"
                           "<gpxx:Depth>4</gpxx:Depth></gpxx:TrackPointExtension>";
    const std::string v2 = "<gpxx2:TrackPointExtension><gpxx2:Temperature>26</gpxx2:Temperature>"
                           "</gpxx2:TrackPointExtension>";
    const struct
    {
        std::string extensions;
        std::string point;
    } cases[] = {
        {"", ""},
        {v3 + v1, "water=12 air=20 depth=3 hr=140 cad=90 "},
        {v2 + v3, "temp=25 depth=4 "},
        {v2, "temp=26 "},
        {"<prs:PressureExtension><prs:apres>101325</prs:apres><prs:bpres>99000.5</prs:bpres>"
         "</prs:PressureExtension>",
         "p1=101325 p2=99000.5 "},
        {"<acc:AccelerationExtension><acc:accel offset=\"5\" x=\"1\" y=\"2\" z=\"3\"/>"
         "<acc:accel offset=\"1\" x=\"0\" y=\"0\" z=\"-1\"/>"
         "<acc:accel offset=\"5\" x=\"9\" y=\"9\" z=\"9\"/></acc:AccelerationExtension>",
         "acc1=0,0,-1 acc5=1,2,3 "},
        {"<pwr:PowerInWatts>150</pwr:PowerInWatts><pwr:PowerInWatts>200</pwr:PowerInWatts>",
         "power=200 "},
    };
    for (const auto& c : cases)
    {
        odb::Database_t database{odb::Name_t(L"P"), 32};
        // Without extension text the point gets no extensions element at all, instead of an empty
        // one.
        Read(Gpx11WithExtensions("<trk><name>T</name><trkseg>" +
                                 Trkpt("1", c.extensions.empty() ? "" : Ext(c.extensions)) +
                                 "</trkseg></trk>"),
             database);
        // The next check indexes into the first track, so the test has to stop if nothing was
        // stored.
        ASSERT_EQ(database.trk_size(), 1u) << c.extensions;
        EXPECT_EQ(Point(database.trk_begin()->second[0]), c.point) << c.extensions;
    }
}

// A heart rate of 0 is known but not written, yet its extension element remains, empty. V3Only has
// no place for it and writes no extensions at all. Cadence 255 is written as 254. A water
// temperature alone becomes the gpxx Temperature, and pressure is left out in V3Only, while
// samples and power appear in both modes tested with them.
TEST_F(Document11TrackTest, PointExtensionsAreWrittenByMode)
{
    odb::Trackpoint_t temperature(Position(1, 2));
    temperature.mTemperature = 10.0;
    odb::Trackpoint_t heart(Position(1, 2));
    heart.mHeartRate = std::uint8_t(0);
    odb::Trackpoint_t cadence(Position(1, 2));
    cadence.mCadence = std::uint8_t(255);
    cadence.mWaterTemperature = 8.0;
    odb::Trackpoint_t other(Position(1, 2));
    other.mAmbientPressure = 100.0;
    // Inserted with the higher offset first, to show that the samples are written by offset and
    // not by insertion.
    other.mAccelerations[7] = {1, 2, 3};
    other.mAccelerations[2] = {4, 5, 6};
    other.mPower = std::uint16_t(250);
    const std::string emptyV1 = "<gpxtpx:TrackPointExtension/>";
    const std::string emptyV3 = "<gpxx:TrackPointExtension/>";
    const std::string others =
        "<acc:AccelerationExtension><acc:accel offset=\"2\" x=\"4\" y=\"5\" z=\"6\"/>"
        "<acc:accel offset=\"7\" x=\"1\" y=\"2\" z=\"3\"/></acc:AccelerationExtension>"
        "<pwr:PowerInWatts>250</pwr:PowerInWatts>";
    const struct
    {
        const char* name;
        odb::Trackpoint_t point;
        WriteExtensionMode_t mode;
        std::string extensions;
    } cases[] = {
        {"temperature, both", temperature, WriteExtensionMode_t::Both,
         "<gpxtpx:TrackPointExtension><gpxtpx:atemp>10</gpxtpx:atemp>"
         "</gpxtpx:TrackPointExtension><gpxx:TrackPointExtension><gpxx:Temperature>10"
         "</gpxx:Temperature></gpxx:TrackPointExtension>"},
        {"heart rate 0, v1", heart, WriteExtensionMode_t::V1Only, emptyV1},
        {"heart rate 0, both", heart, WriteExtensionMode_t::Both, emptyV1 + emptyV3},
        {"heart rate 0, v3", heart, WriteExtensionMode_t::V3Only, "-"},
        {"cadence 255", cadence, WriteExtensionMode_t::V1Only,
         "<gpxtpx:TrackPointExtension><gpxtpx:wtemp>8</gpxtpx:wtemp><gpxtpx:cad>254</gpxtpx:cad>"
         "</gpxtpx:TrackPointExtension>"},
        {"water temperature, v3", cadence, WriteExtensionMode_t::V3Only,
         "<gpxx:TrackPointExtension><gpxx:Temperature>8</gpxx:Temperature>"
         "</gpxx:TrackPointExtension>"},
        {"pressure, samples, power, both", other, WriteExtensionMode_t::Both,
         "<prs:PressureExtension><prs:apres>100</prs:apres></prs:PressureExtension>" + others},
        {"samples, power, v3", other, WriteExtensionMode_t::V3Only, others},
    };
    // The search starts at the point because the track has extensions too, for its colour. Those
    // come before the first trkseg, so they are not picked up.
    for (const auto& c : cases)
        EXPECT_EQ(WrittenExtensions(Written(WithPoint(c.point), c.mode), "<trkpt", "</trkpt>"),
                  c.extensions)
            << c.name;
}

// The tree made for writing keeps the extension elements of all its points in one document.
TEST_F(Document11TrackTest, PointExtensionsOfAWrittenTreeShareOneDocument)
{
    odb::Trackpoint_t point(Position(1, 2));
    point.mHeartRate = std::uint8_t(80);
    odb::Database_t database = WithPoint(point);
    // A second track with the same point, so that the sharing is checked across tracks and not
    // only within one.
    database.trk_insert(TrackKey(L"U"), database.trk_begin()->second);
    Document11_t document(WriteExtensionMode_t::Both);
    document.GetFromDatabase(database, mNever);
    ASSERT_EQ(document.Gpx().trk().size(), 2u);
    const auto& first = document.Gpx().trk()[0].trkseg()[0].trkpt()[0].extensions();
    const auto& second = document.Gpx().trk()[1].trkseg()[0].trkpt()[0].extensions();
    // Both are optional, and the checks below dereference them.
    ASSERT_TRUE(first && second);
    // Mode Both gives two elements for the heart rate, one per version of the track point
    // extension, although only the first can hold it.
    EXPECT_EQ(first->any().size(), 2u);
    // Compares addresses: two equal but separate documents would fail.
    EXPECT_EQ(&first->dom_document(), &second->dom_document());
}

// Mode Both writes the value twice, as atemp and as Temperature. On reading, the extension with
// atemp takes precedence, so the value returns in another field and the plain temperature stays
// unknown.
TEST_F(Document11TrackTest, TemperatureWrittenAsBothComesBackAsAirTemperature)
{
    odb::Trackpoint_t point(Position(1, 2));
    point.mTemperature = 10.0;
    odb::Database_t database{odb::Name_t(L"R"), 32};
    Read(Written(WithPoint(point)), database);
    EXPECT_EQ(Point(database.trk_begin()->second[0]), "air=10 ");
}

TEST_F(Document11TrackTest, ColoursAndStatisticsRoundTrip)
{
    const std::string stats = "<gpxtrkx:TrackStatsExtension><gpxtrkx:Distance>1234.5"
                              "</gpxtrkx:Distance><gpxtrkx:Calories>300</gpxtrkx:Calories>"
                              "<gpxtrkx:AvgCadence>80.5</gpxtrkx:AvgCadence>"
                              "</gpxtrkx:TrackStatsExtension>";
    odb::Database_t database{odb::Name_t(L"C"), 32};
    Read(Gpx11WithExtensions("<trk><name>A</name>" +
                             Ext("<gpxx:TrackExtension><gpxx:DisplayColor>Red</gpxx:DisplayColor>"
                                 "</gpxx:TrackExtension>" +
                                 stats) +
                             Trkseg(1) + "</trk><trk><name>B</name>" + Trkseg(1) + "</trk><trk>" +
                             Ext("<gpxtrkx:TrackStatsExtension/>") + Trkseg(1) + "</trk><trk>" +
                             Trkseg(1) + "</trk>"),
         database);
    // Red is colour 10, and a track without a colour gets 9. The third track has an empty
    // statistics element and keeps it as a bare "s"; the fourth has none.
    EXPECT_EQ(Tracks(database), "A/1/0 c10 sdca\nB/1/0 c9\nTrack/1/0 c9 s\nTrack 001/1/0 c9\n");

    std::string written = Written(database);
    EXPECT_EQ(WrittenExtensions(written, "<name>A</name>", "</trk>"),
              "<gpxx:TrackExtension><gpxx:DisplayColor>Red</gpxx:DisplayColor>"
              "</gpxx:TrackExtension>" +
                  stats);
    // The default colour is written out by name, so a file that came without a colour leaves with
    // DarkGray.
    EXPECT_EQ(WrittenExtensions(written, "<name>B</name>", "</trk>"),
              "<gpxx:TrackExtension><gpxx:DisplayColor>DarkGray</gpxx:DisplayColor>"
              "</gpxx:TrackExtension>");
    EXPECT_EQ(WrittenExtensions(written, "<name>Track</name>", "</trk>"),
              "<gpxx:TrackExtension><gpxx:DisplayColor>DarkGray</gpxx:DisplayColor>"
              "</gpxx:TrackExtension><gpxtrkx:TrackStatsExtension/>");

    // A copy, because the change only reaches the database through trk_update below.
    odb::Track_t uncoloured = database.trk_find(TrackKey(L"B"))->second;
    // Outside the table (the record turns 0 into the default colour).
    uncoloured.Color(odb::gcLastColor + 1);
    database.trk_update(TrackKey(L"B"), uncoloured);
    EXPECT_EQ(WrittenExtensions(Written(database), "<name>B</name>", "</trk>"), "-");
}

// Colour, statistics and the waypoint survive in each mode, but the point does not. V3Only has one
// temperature, which takes the air value 5 over the water value 6, and it loses heart rate,
// cadence and pressure. The other two modes bring back every value set here.
TEST_F(Document11TrackTest, MixedDatabaseRoundTripsInEveryMode)
{
    odb::Trackpoint_t point(Position(1, 2));
    point.mAirTemperature = 5.0;
    point.mWaterTemperature = 6.0;
    point.mDepth = 2.0;
    point.mHeartRate = std::uint8_t(120);
    point.mCadence = std::uint8_t(80);
    point.mAmbientPressure = 100.0;
    point.mAccelerations[1] = {1, 2, 3};
    point.mPower = std::uint16_t(300);
    odb::Database_t database = WithPoint(point);
    odb::Track_t track = database.trk_begin()->second;
    track.Color(3);
    odb::DeviceTrackStats_t stats;
    // Only one statistics value is set, so the "sc" expected below also shows that the unset ones
    // do not come back as known zeros.
    stats.Calories = 12u;
    track.DeviceStats(stats);
    database.trk_update(TrackKey(L"T"), track);
    database.wpt_insert(odb::WaypointId_t(odb::Name_t(L"W"), odb::WaypointType_t::UserWaypoint),
                        odb::Waypoint_t(Position(3, 4)));
    const std::string v1 = "water=6 air=5 depth=2 hr=120 cad=80 p1=100 acc1=1,2,3 power=300 ";
    const struct
    {
        WriteExtensionMode_t mode;
        std::string point;
    } cases[] = {
        {WriteExtensionMode_t::Both, v1},
        {WriteExtensionMode_t::V3Only, "temp=5 depth=2 acc1=1,2,3 power=300 "},
        {WriteExtensionMode_t::V1Only, v1},
    };
    for (const auto& c : cases)
    {
        odb::Database_t read{odb::Name_t(L"R"), 32};
        Read(Written(database, c.mode), read);
        EXPECT_EQ(Tracks(read), "T/1/0 c3 sc\n");
        EXPECT_EQ(Point(read.trk_begin()->second[0]), c.point);
        EXPECT_EQ(read.wpt_size(), 1u);
    }
}

// True from the second poll on.
class CancelSecond_t : public thr::CancelRequestedFunctor_t
{
public:
    CancelSecond_t() : thr::CancelRequestedFunctor_t(nullptr) {}
    // Counts its own calls, so an object serves for one run only: used again, it would cancel at
    // once.
    bool operator()() const override { return ++mPolls >= 2; }

private:
    // Mutable because the call operator it overrides is const.
    mutable int mPolls = 0;
};

TEST_F(Document11TrackTest, CancelStopsAtTheNextTrack)
{
    odb::Database_t database = WithPoint(odb::Trackpoint_t(Position(1, 2)));
    // Sorted after T, so this is the track that must be missing. There are no waypoints whose loop
    // could use up a poll: the first one lets T through and the second stops before U.
    database.trk_insert(TrackKey(L"U"), odb::Track_t());
    Document11_t document(WriteExtensionMode_t::Both);
    document.GetFromDatabase(database, CancelSecond_t());
    ASSERT_EQ(document.Gpx().trk().size(), 1u);
    EXPECT_EQ(*document.Gpx().trk()[0].name(), L"T");
}

// GPX has no element for a starting line, so the writer puts its ends into the waypoints SL1_Race
// and SL2_Race, renames the track to SR_Race and adds the keyword. The reader undoes all of this:
// the line returns to the track, the prefix is dropped and the waypoints disappear.
TEST_F(Document11TrackTest, StartingLinesTravelAsWaypointsAndComeBack)
{
    odb::Database_t database{odb::Name_t(L"W"), 32};
    odb::Track_t race;
    race.push_back(odb::Trackpoint_t(Position(10, 20)));
    race.StartingLine({Position(10.001, 20.001), Position(10.002, 20.002)});
    database.trk_insert(TrackKey(L"Race"), race);
    // Kept for comparison: the extra waypoints and the changed name may exist only in the output,
    // never in the database being written.
    const odb::Database_t before(database);

    const std::string written = Written(database);
    EXPECT_NE(written.find("<keywords>sail_race</keywords>"), std::string::npos);
    for (const std::string name : {"SL1_Race", "SL2_Race"})
        EXPECT_TRUE(std::regex_search(
            written, std::regex("<name>" + name + "</name>\\s*<sym>Dot, White</sym>")))
            << written;
    EXPECT_NE(written.find("<name>SR_Race</name>"), std::string::npos);
    EXPECT_EQ(Tracks(database), Tracks(before));
    EXPECT_EQ(database.wpt_size(), 0u);

    odb::Database_t read{odb::Name_t(L"R"), 32};
    Read(written, read);
    EXPECT_EQ(Tracks(read), "Race/1/0 c9\n");
    EXPECT_EQ(read.wpt_size(), 0u);
    const auto& line = read.trk_begin()->second.StartingLine();
    // The line is optional, and the checks below take its value.
    ASSERT_TRUE(line.IsKnown());
    // One coordinate from each end is enough to notice swapped ends: 10.001 belongs to the first,
    // 20.002 to the second.
    EXPECT_NEAR(line.Value().first.LatDegrees(), 10.001, 1e-6);
    EXPECT_NEAR(line.Value().second.LonDegrees(), 20.002, 1e-6);
}

// Half a line is not used. The lone SL1_A is still erased because of the keyword, but the track
// keeps its SR_ prefix and gets no starting line, since there is no SL2_A to complete it.
TEST_F(Document11TrackTest, StartWithoutStopIsErasedAndChangesNoTrack)
{
    odb::Database_t database{odb::Name_t(L"W"), 32};
    Read(Gpx11WithExtensions(
             "<wpt lat=\"1\" lon=\"1\"><name>SL1_A</name></wpt><trk><name>SR_A</name>" + Trkseg(1) +
                 "</trk>",
             "<metadata><keywords>sail_race</keywords></metadata>"),
         database);
    EXPECT_EQ(database.wpt_size(), 0u);
    EXPECT_EQ(Tracks(database), "SR_A/1/0 c9\n");
    EXPECT_FALSE(database.trk_begin()->second.StartingLine().IsKnown());
}
} // namespace
