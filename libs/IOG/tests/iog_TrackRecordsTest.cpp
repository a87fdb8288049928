/*
 * Checks track point and track header records in both directions: from a frame body to the odb
 * types, and from the odb types back to a body. Each test makes a record through MakeTrackPoint or
 * MakeTrackHeader, loads it with a frame or an odb object, then compares the produced object or
 * body with a literal one built by Bytes_t. A record keeps its state between calls, and several
 * tests depend on that to show which fields a later call replaces and which it leaves alone.
 */
#include "IOG/iog_Exception.h"
#include "IOG/iog_TrackHeader.h"
#include "IOG/iog_TrackPoint.h"

#include "IOA/ioa_Exception.h"
#include "IOG/tests/iog_TestBytes.h"
#include "IOL/iol_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace iog
{
namespace
{
using test::Bytes_t;
using Data_t = std::vector<unsigned char>;

// Builds the frame with the record's own packet id, so a rejection in these tests comes from the
// body and not from a mismatched id.
void TrackRecordsAccept(Record_t& record, const Data_t& body)
{
    record.AcceptFrame(iol::Frame_t(record.PacketId(), body));
}

Data_t TrackRecordsBody(const Record_t& record)
{
    return record.ProduceFrame().Data();
}

geo::Position_t TrackRecordsPos(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// What a track point record produces. The flag starts as true, so a record that begins no segment
// has to clear it actively for a test to see false.
struct Point_t
{
    odb::Trackpoint_t point;
    bool newSegment = true;
};

Point_t TrackRecordsProduce(const TrackPoint_t& record)
{
    Point_t out;
    // A leftover value. A record whose type gives no heart rate must reset the field, or 99 would
    // show up as a known reading.
    out.point.mHeartRate = 99;
    record.ProduceOdbTrackPoint(out.point, out.newSegment);
    return out;
}

// The twelve bytes the point types share: latitude 100, longitude -200 and the device time.
// Callers append the fields of their own type, ending with the segment or sensor byte.
Bytes_t Start(std::uint32_t time)
{
    return Bytes_t().I32(100).I32(-200).U32(time);
}

TEST(TrackRecords, FactoriesPickTheClassAndNewPointsWriteTheirSizes)
{
    struct Case_t
    {
        std::uint16_t dataType;
        Data_t body;
    };
    // Bodies of untouched records, 13, 21, 25, 17 and 23 bytes long. Fields that can be absent
    // start as the unknown float, except that D304 marks an absent heart rate with 0 and an absent
    // cadence with 0xFF.
    const Case_t cases[] = {
        {300, Bytes_t().Zeros(13)},
        {301, Bytes_t().Zeros(12).Unknown().Unknown().U8(0)},
        {302, Bytes_t().Zeros(12).Unknown().Unknown().Unknown().U8(0)},
        {303, Bytes_t().Zeros(12).Unknown().U8(0)},
        {304, Bytes_t().Zeros(12).Unknown().Unknown().U8(0).U8(0xFF).U8(0)},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.dataType);
        auto record = MakeTrackPoint({'D', c.dataType});
        EXPECT_EQ(record->PacketId(), 34);
        EXPECT_EQ(TrackRecordsBody(*record), c.body);
        // One byte less than the full size is refused. One byte more is accepted, but the extra 7
        // is not stored, so the body written afterwards has its normal length.
        Data_t shorter = c.body;
        shorter.pop_back();
        EXPECT_THROW(TrackRecordsAccept(*record, shorter), iol::BadFrame_t);
        Data_t longer = c.body;
        longer.push_back(7);
        TrackRecordsAccept(*record, longer);
        EXPECT_EQ(TrackRecordsBody(*record), c.body);
    }
    EXPECT_EQ(MakeTrackHeader({'D', 311})->PacketId(), 99);
    EXPECT_NE(dynamic_cast<D310TrkHdr_t*>(MakeTrackHeader({'D', 310}).get()), nullptr);
    EXPECT_NE(dynamic_cast<D312TrkHdr_t*>(MakeTrackHeader({'D', 312}).get()), nullptr);
    EXPECT_THROW(MakeTrackPoint({'D', 305}), ioa::DataTypeNotFound_t);
    // The number alone does not select a class: 300 is a valid point type under the tag D, yet it
    // is not found under A.
    EXPECT_THROW(MakeTrackPoint({'A', 300}), ioa::DataTypeNotFound_t);
    EXPECT_THROW(MakeTrackHeader({'D', 313}), ioa::DataTypeNotFound_t);
}

TEST(TrackRecords, DeviceTimesZeroHalfAndAllAreUnknown)
{
    auto record = MakeTrackPoint({'D', 300});
    // Three device times stand for no time. Zero is among them, so the epoch itself cannot be
    // received as a point time and 1 is the earliest known one.
    for (const std::uint32_t unknown : {0U, 0x7FFFFFFFU, 0xFFFFFFFFU})
    {
        TrackRecordsAccept(*record, Start(unknown).U8(0));
        EXPECT_FALSE(TrackRecordsProduce(*record).point.Time().IsKnown()) << unknown;
    }
    TrackRecordsAccept(*record, Start(1).U8(1));
    const Point_t got = TrackRecordsProduce(*record);
    // Device times count seconds from the start of 31 December 1989, so 1 becomes 00:00:01 on that
    // day.
    EXPECT_EQ(got.point.Time().Value().Get(), glo::Time_t(1989, 12, 31, 0, 0, 1).Get());
    EXPECT_EQ(got.point.Position().Lon().Value(), -200);
    EXPECT_TRUE(got.newSegment);
    EXPECT_FALSE(got.point.mHeartRate.IsKnown());
}

// The position-only point goes out with time 0, and so does a time one second before the epoch,
// which an unsigned count cannot express. The first of January 1990 is one full day after the
// epoch, hence 86400.
TEST(TrackRecords, SentTimesBeforeTheEpochOrUnknownAreZero)
{
    auto record = MakeTrackPoint({'D', 300});
    odb::Trackpoint_t point(TrackRecordsPos(1, 2));
    record->AcceptOdbTrackPoint(point, true);
    EXPECT_EQ(TrackRecordsBody(*record), Bytes_t().I32(1).I32(2).U32(0).U8(1).Data());
    point.mTime = glo::Time_t(1989, 12, 30, 23, 59, 59);
    record->AcceptOdbTrackPoint(point, false);
    EXPECT_EQ(TrackRecordsBody(*record), Bytes_t().I32(1).I32(2).U32(0).U8(0).Data());
    point.mTime = glo::Time_t(1990, 1, 1, 0, 0, 0);
    record->AcceptOdbTrackPoint(point, false);
    EXPECT_EQ(TrackRecordsBody(*record), Bytes_t().I32(1).I32(2).U32(86400).U8(0).Data());
}

TEST(TrackRecords, OnlyTheUnknownFloatIsUnknown)
{
    auto d301 = MakeTrackPoint({'D', 301});
    TrackRecordsAccept(*d301, Start(5).Unknown().F32(0).U8(0));
    Point_t got = TrackRecordsProduce(*d301);
    EXPECT_FALSE(got.point.mAltitude.IsKnown());
    ASSERT_TRUE(got.point.mDepth.IsKnown());
    EXPECT_EQ(got.point.mDepth.Value(), 0.0);
    EXPECT_FALSE(got.newSegment);

    // A NaN is passed on as a known value, because only the exact marker means unknown. The
    // segment byte 2 shows that a nonzero value other than 1 also starts a segment.
    TrackRecordsAccept(*d301,
                       Start(5).F32(std::numeric_limits<float>::quiet_NaN()).Unknown().U8(2));
    got = TrackRecordsProduce(*d301);
    ASSERT_TRUE(got.point.mAltitude.IsKnown());
    EXPECT_TRUE(std::isnan(got.point.mAltitude.Value()));
    EXPECT_TRUE(got.newSegment);

    auto d302 = MakeTrackPoint({'D', 302});
    TrackRecordsAccept(*d302, Start(5).F32(10).Unknown().F32(-4.5F).U8(0));
    got = TrackRecordsProduce(*d302);
    EXPECT_EQ(got.point.mAltitude.Value(), 10.0);
    EXPECT_FALSE(got.point.mDepth.IsKnown());
    EXPECT_EQ(got.point.mTemperature.Value(), -4.5);

    odb::Trackpoint_t point(TrackRecordsPos(1, 2));
    // Only the temperature is set, so altitude and depth must go out as the marker and not as 0,
    // which would read back as a real measurement.
    point.mTemperature = 21.0;
    d302->AcceptOdbTrackPoint(point, true);
    EXPECT_EQ(TrackRecordsBody(*d302),
              Bytes_t().I32(1).I32(2).U32(0).Unknown().Unknown().F32(21).U8(1).Data());
}

TEST(TrackRecords, FitnessPointsStartNoSegmentAndKeepTheirSensorFields)
{
    auto d303 = MakeTrackPoint({'D', 303});
    TrackRecordsAccept(*d303, Start(5).F32(300).U8(150));
    // The heart rate of 150 in the body is not handed to the odb point, and the 99 placed there
    // beforehand is cleared. The segment flag turns false although the caller's variable began as
    // true.
    const Point_t got = TrackRecordsProduce(*d303);
    EXPECT_FALSE(got.newSegment);
    EXPECT_EQ(got.point.mAltitude.Value(), 300.0);
    EXPECT_FALSE(got.point.mHeartRate.IsKnown());

    odb::Trackpoint_t point(TrackRecordsPos(1, 2));
    point.mHeartRate = 120;
    point.mCadence = 80;
    auto d304 = MakeTrackPoint({'D', 304});
    // Heart rate 120 and cadence 80 of the odb point are not copied into the record, so the body
    // still shows the values of a new D304.
    d304->AcceptOdbTrackPoint(point, true);
    EXPECT_EQ(TrackRecordsBody(*d304),
              Bytes_t().I32(1).I32(2).U32(0).Unknown().Unknown().U8(0).U8(0xFF).U8(0).Data());
    // After a frame has filled the sensor fields, the next odb point replaces position, time and
    // altitude only. Distance 2500, heart rate 130, cadence 90 and the sensor byte stay from the
    // frame.
    TrackRecordsAccept(*d304, Start(5).F32(1).F32(2500).U8(130).U8(90).U8(1));
    d304->AcceptOdbTrackPoint(point, true);
    EXPECT_EQ(TrackRecordsBody(*d304),
              Bytes_t().I32(1).I32(2).U32(0).Unknown().F32(2500).U8(130).U8(90).U8(1).Data());
}

TEST(TrackRecords, ABadLatitudeIsInvalidUserDataOrADroppedPoint)
{
    for (const std::uint16_t dataType : {300, 301, 302})
    {
        auto record = MakeTrackPoint({'D', dataType});
        // A quarter turn is 2^30 semicircles, so this latitude lies one step beyond -90 degrees.
        // Twelve bytes plus 13 zeros make 25, enough for D302, and the shorter types ignore the
        // rest.
        TrackRecordsAccept(*record, Bytes_t().I32(-(1 << 30) - 1).I32(0).U32(5).Zeros(13));
        try
        {
            TrackRecordsProduce(*record);
            ADD_FAILURE() << dataType;
        }
        catch (const InvalidUserData_t& e)
        {
            EXPECT_EQ(e.Kind(), InvalidUserData_t::Track);
            EXPECT_EQ(e.Name(), "");
        }
    }
    for (const std::uint16_t dataType : {303, 304})
    {
        auto record = MakeTrackPoint({'D', dataType});
        // One step beyond +90 degrees, in 23 bytes, the size of D304. The fitness types report it
        // with TrackPositionUnknown_t, a separate exception that also carries the segment flag, so
        // a caller can drop one point and go on.
        TrackRecordsAccept(*record, Bytes_t().I32((1 << 30) + 1).I32(0).U32(5).Zeros(11));
        try
        {
            TrackRecordsProduce(*record);
            ADD_FAILURE() << dataType;
        }
        catch (const TrackPositionUnknown_t& e)
        {
            EXPECT_FALSE(e.NewSegment());
        }
    }
}

// What a header record produces. The id begins with a wrong name and type so that a test can see
// both overwritten.
struct TrackRecordsHeader_t
{
    std::string text;
    odb::TrackId_t id{odb::Name_t(L"Stale"), odb::TrackType_t::SonarTrack};
    odb::Track_t track;
};

TrackRecordsHeader_t TrackRecordsProduce(const TrackHeader_t& record)
{
    TrackRecordsHeader_t out;
    // The track holds a point before the call, so an empty track afterwards proves that the record
    // cleared it.
    out.track.push_back(odb::Trackpoint_t());
    record.ProduceOdbTrack(out.text, out.id, out.track);
    return out;
}

TEST(TrackRecords, D310ColoursAndTheDefaultName)
{
    auto header = MakeTrackHeader({'D', 310});
    // Colour code 255 means unset and gives track colour 9. An empty name gives the text of
    // DefaultTrackName, while the name inside the id stays empty: the name is returned as text
    // only.
    TrackRecordsAccept(*header, Bytes_t().U8(0).U8(255).Sz(""));
    TrackRecordsHeader_t got = TrackRecordsProduce(*header);
    EXPECT_EQ(got.track.Color(), 9);
    EXPECT_FALSE(got.track.Display());
    EXPECT_TRUE(got.track.empty());
    EXPECT_EQ(got.text, "Track");
    EXPECT_EQ(got.text, header->DefaultTrackName());
    EXPECT_EQ(got.id.Name(), L"");
    EXPECT_EQ(got.id.Type().Value(), odb::TrackType_t::UserTrack);

    const Data_t body = Bytes_t().U8(1).U8(3).Sz("Walk");
    TrackRecordsAccept(*header, body);
    got = TrackRecordsProduce(*header);
    EXPECT_EQ(got.track.Color(), 4);
    EXPECT_TRUE(got.track.Display());
    EXPECT_EQ(got.text, "Walk");
    EXPECT_EQ(TrackRecordsBody(*header), body);

    // A fresh record has nothing left from the frame, so equal bodies show the inverse mapping:
    // track colour 4 goes out as code 3, one less.
    auto sent = MakeTrackHeader({'D', 310});
    sent->AcceptOdbTrack(odb::TrackId_t(odb::Name_t(L"Walk"), odb::TrackType_t::UserTrack),
                         got.track);
    EXPECT_EQ(TrackRecordsBody(*sent), body);

    // D310 refuses colour code 16, and a name without its closing NUL.
    EXPECT_THROW(TrackRecordsAccept(*header, Bytes_t().U8(0).U8(16).Sz("")), iol::BadFrame_t);
    EXPECT_THROW(TrackRecordsAccept(*header, Bytes_t().U8(0).U8(1).Text("NoEnd")), iol::BadFrame_t);
}

TEST(TrackRecords, D312KeepsTransparentAndStoresOtherCodesAsUnset)
{
    auto header = MakeTrackHeader({'D', 312});
    odb::Track_t track;
    // Track colour 17 is transparent and goes out as 16, by the same step of one that turns 4 into
    // 3.
    track.Color(17);
    header->AcceptOdbTrack(odb::TrackId_t(odb::Name_t(L"Glass"), odb::TrackType_t::UserTrack),
                           track);
    const Data_t body = Bytes_t().U8(1).U8(16).Sz("Glass");
    EXPECT_EQ(TrackRecordsBody(*header), body);
    TrackRecordsAccept(*header, body);
    EXPECT_EQ(TrackRecordsProduce(*header).track.Color(), 17);

    // Code 20 is accepted but stored as 255, so the odd code is lost at once and cannot be sent
    // back. D310 throws for code 16 instead.
    TrackRecordsAccept(*header, Bytes_t().U8(0).U8(20).Sz("Odd"));
    EXPECT_EQ(TrackRecordsBody(*header), Bytes_t().U8(0).U8(255).Sz("Odd").Data());
    EXPECT_EQ(TrackRecordsProduce(*header).track.Color(), 9);

    // Transparent has no D310 code.
    auto d310 = MakeTrackHeader({'D', 310});
    d310->AcceptOdbTrack(odb::TrackId_t(odb::Name_t(L"Glass"), odb::TrackType_t::UserTrack), track);
    EXPECT_EQ(TrackRecordsBody(*d310), Bytes_t().U8(1).U8(255).Sz("Glass").Data());
}

TEST(TrackRecords, D311NamesTheTrackByItsIndex)
{
    auto header = MakeTrackHeader({'D', 311});
    const odb::TrackId_t id(odb::Name_t(L"Walk"), odb::TrackType_t::UserTrack);
    // The body carries an index and no name, so the id has no effect on it: a new record writes 0
    // for "Walk", and after a frame with 5 it still writes 5. Display and colour are not carried
    // either and keep the defaults of a new track.
    header->AcceptOdbTrack(id, odb::Track_t());
    EXPECT_EQ(TrackRecordsBody(*header), Bytes_t().U16(0).Data());
    TrackRecordsAccept(*header, Bytes_t().U16(5));
    const TrackRecordsHeader_t got = TrackRecordsProduce(*header);
    EXPECT_EQ(got.text, "5");
    EXPECT_EQ(got.track.Display(), odb::Track_t().Display());
    EXPECT_EQ(got.track.Color(), odb::Track_t().Color());
    header->AcceptOdbTrack(id, odb::Track_t());
    EXPECT_EQ(TrackRecordsBody(*header), Bytes_t().U16(5).Data());
    EXPECT_THROW(TrackRecordsAccept(*header, Bytes_t().U8(1)), iol::BadFrame_t);
}
} // namespace
} // namespace iog
