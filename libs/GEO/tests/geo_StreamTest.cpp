/*
 * Checks the bytes that positions, boxes and polylines take in a stream, and what a failed read
 * leaves in its target. Written streams a value directly, while WrittenInDocument and ReadDocument
 * go through a document whose header version selects the layout. Version 101 reserves room for an
 * altitude even when it is unknown; version 102 and direct streaming leave it out. Reader and
 * writer must therefore be given the same version.
 */
#include "GEO/geo_Stream.h"
#include "GEO/geo_FilteredPolyline.h"

#include "BIN/bin_stringstream.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// Only the last version varies between the tests; it is the one that decides how altitudes are
// laid out.
doc::Info_t Header(std::uint16_t version)
{
    return doc::Info_t(1, doc::ApplicationDataVersion_t(doc::Version_t(1)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"K"), doc::Version_t(version));
}

template <class T> Bytes Written(const T& value)
{
    bin::stringstream stream;
    stream << value;
    return stream.Buffer();
}

// The buffer holds the value alone, without the header, so the sizes and bytes checked below
// belong to the value.
template <class T> Bytes WrittenInDocument(const T& value, std::uint16_t version)
{
    bin::stringstream stream;
    doc::Output_t out(stream, Header(version), L"");
    out << value;
    return stream.Buffer();
}

const geo::Position_t gcSample(geo::Semicircle_t(1), geo::Semicircle_t(-2));

TEST(Stream, PositionBytesAndRefusedLatitude)
{
    const Bytes bytes = Written(gcSample);
    // Latitude comes first, each number in four bytes with the lowest first; -2 is FE FF FF FF in
    // two's complement.
    EXPECT_EQ(bytes, (Bytes{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    bin::stringstream in(bytes);
    geo::Position_t read;
    in >> read;
    EXPECT_EQ(read, gcSample);

    // 1073741825 is one unit beyond the north pole.
    bin::stringstream beyond(Bytes{0x01, 0, 0, 0x40, 7, 0, 0, 0, 0xAA});
    geo::Position_t target = gcSample;
    beyond >> target;
    // A bad latitude marks the stream as bad and leaves the target alone. Both coordinates are
    // consumed all the same, so the stream stands at 8, just before the AA byte.
    EXPECT_TRUE(beyond.bad());
    EXPECT_EQ(target, gcSample);
    beyond.clear();
    EXPECT_EQ(beyond.tellg(), 8u);

    bin::stringstream truncated(Bytes{1, 0, 0, 0, 2, 0});
    truncated >> target;
    EXPECT_TRUE(truncated.fail());
    EXPECT_EQ(target, gcSample);
}

TEST(Stream, PositionWithAltitude)
{
    const geo::PositionWithAlt_t without(gcSample, glo::Optional_t<double>());
    // Eight bytes of position and one flag byte make 9. Version 101 adds eight altitude bytes even
    // when there is no altitude, which makes 17.
    EXPECT_EQ(Written(without).size(), 9u);
    EXPECT_EQ(WrittenInDocument(without, 101).size(), 17u);
    EXPECT_EQ(WrittenInDocument(without, 102).size(), 9u);
    const geo::PositionWithAlt_t with(gcSample, 1234.5);
    EXPECT_EQ(WrittenInDocument(with, 101).size(), 17u);

    for (const std::uint16_t version : {101, 102})
    {
        for (const auto& value : {without, with})
        {
            SCOPED_TRACE(testing::Message() << "version " << version << ", altitude "
                                            << (value.Altitude().IsKnown() ? "known" : "unknown"));
            bin::stringstream stream(WrittenInDocument(value, version));
            doc::Input_t in(stream, Header(version), L"");
            // Starting with an altitude of 9.0 shows that reading an unknown altitude clears the
            // old one.
            geo::PositionWithAlt_t read(geo::Position_t(), 9.0);
            in >> read;
            EXPECT_FALSE(stream.fail());
            EXPECT_EQ(read.Position(), gcSample);
            EXPECT_TRUE(read.Altitude().Equal(value.Altitude()));
            // The whole buffer must be consumed, including the unused altitude bytes of version
            // 101, or the next value in a document would be read from the wrong place.
            EXPECT_EQ(stream.tellg(), stream.Buffer().size());
        }
    }

    // Any non-zero flag byte means an altitude follows; a missing altitude fails the read.
    Bytes bytes = Written(with);
    // Byte 8 is the flag, directly after the eight bytes of the position.
    bytes[8] = 7;
    bin::stringstream flagged(bytes);
    geo::PositionWithAlt_t read;
    flagged >> read;
    EXPECT_EQ(read.Altitude().Value(), 1234.5);
    // Twelve bytes leave only three of the altitude's eight, so the read fails and the previous
    // altitude stays.
    bytes.resize(12);
    bin::stringstream cut(bytes);
    cut >> read;
    EXPECT_TRUE(cut.fail());
    EXPECT_EQ(read.Altitude().Value(), 1234.5);
}

TEST(Stream, Boxes)
{
    // The first byte is 1 for an empty box, and nothing follows it. Any other box takes that byte
    // and two positions: 1 + 8 + 8 = 17.
    EXPECT_EQ(Written(geo::Box_t()), (Bytes{1}));
    const geo::Box_t box(
        geo::Position_t(geo::Semicircle_t(100), geo::Semicircle_t(-2147483647 - 1)),
        geo::Position_t(geo::Semicircle_t(-100), geo::Semicircle_t(2147483000)));
    const Bytes bytes = Written(box);
    EXPECT_EQ(bytes.size(), 17u);
    EXPECT_EQ(WrittenInDocument(box, 102), bytes);

    bin::stringstream in(bytes);
    geo::Box_t read;
    in >> read;
    EXPECT_TRUE(read.Equals(box));
    bin::stringstream empty(Bytes{1});
    empty >> read;
    EXPECT_TRUE(read.IsEmpty());

    // A south-west corner cut short stays at (0, 0).
    bin::stringstream cut(Bytes(bytes.begin(), bytes.end() - 2));
    cut >> read;
    EXPECT_TRUE(cut.fail());
    // Unlike a failed position read, this one does change its target: the north-east corner read
    // before the cut is kept.
    EXPECT_TRUE(read.Equals(geo::Box_t(box.NE(), geo::Position_t())));

    const geo::BoxWithAlt_t withAlt(geo::PositionWithAlt_t(box.NE(), 5.0),
                                    geo::PositionWithAlt_t(box.SW(), {}));
    // The corner with an altitude takes 17 bytes and the one without takes 9; in version 101 both
    // take 17.
    EXPECT_EQ(Written(withAlt).size(), 1u + 17 + 9);
    EXPECT_EQ(WrittenInDocument(withAlt, 101).size(), 1u + 17 + 17);
    bin::stringstream stream(WrittenInDocument(withAlt, 101));
    doc::Input_t docIn(stream, Header(101), L"");
    geo::BoxWithAlt_t readAlt;
    docIn >> readAlt;
    EXPECT_FALSE(stream.fail());
    EXPECT_EQ(readAlt.NE().Altitude().Value(), 5.0);
    EXPECT_FALSE(readAlt.SW().Altitude().IsKnown());
    EXPECT_TRUE(geo::Box_t(readAlt).Equals(box));
    EXPECT_EQ(Written(geo::BoxWithAlt_t()), (Bytes{1}));
}

// Reads a document value of the given header version from bytes.
template <class T>
void ReadDocument(const Bytes& bytes, std::uint16_t version, T& target, bool& failed)
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, Header(version), L"");
    in >> target;
    failed = stream.fail();
}

std::vector<geo::Position_t> StreamVertices(const geo::Polyline_t& polyline)
{
    return {polyline.begin(), polyline.end()};
}

TEST(Stream, PolylineBytesAndFailedReads)
{
    const geo::Position_t second(geo::Semicircle_t(-3), geo::Semicircle_t(4));
    geo::Polyline_t polyline;
    polyline.push_back(gcSample);
    polyline.push_back(second);
    const Bytes bytes = WrittenInDocument(polyline, 102);
    // A four-byte count comes first, then eight bytes per position: 4 + 2 * 8 = 20.
    EXPECT_EQ(bytes, (Bytes{2,    0,    0,    0,    1,    0,    0, 0, 0xFE, 0xFF,
                            0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 4, 0, 0,    0}));

    // Read whole into a filtered polyline, which does not thin what it reads.
    geo::FilteredPolyline_t read(1e9);
    bool failed = true;
    ReadDocument(bytes, 102, read, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(StreamVertices(read), StreamVertices(polyline));

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    Bytes countOfThree = bytes;
    countOfThree[0] = 3;
    Bytes beyondThePole = bytes;
    // The second latitude occupies bytes 12 to 15, lowest first, so byte 15 is its top byte. The
    // result is greater than 0x40000000, the pole.
    beyondThePole[15] = 0x40; // second latitude 0x40FFFFFD
    // At eight bytes each, 2^32 - 1 positions would need about 32 GiB, so the count has to end in
    // an ordinary failed read although only one position follows.
    const Case damaged[] = {
        {"count of three, two positions", countOfThree},
        {"forged count 2^32 - 1", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0}},
        {"count cut short", Bytes{2, 0}},
        {"latitude beyond the pole", beyondThePole},
    };
    for (const Case& c : damaged)
    {
        geo::Polyline_t target = polyline;
        // The target holds the same vertices in reverse order, so even a partly stored read would
        // show: the damaged bytes begin with gcSample, the target with second.
        target.reverse();
        ReadDocument(c.bytes, 102, target, failed);
        EXPECT_TRUE(failed) << c.what;
        EXPECT_EQ(StreamVertices(target), (std::vector{second, gcSample})) << c.what;
    }

    geo::Polyline_t emptied = polyline;
    // A count of zero is valid and replaces the old vertices with none, which sets it apart from a
    // failed read.
    ReadDocument(Bytes{0, 0, 0, 0}, 102, emptied, failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(emptied.empty());
}

TEST(Stream, PolylineWithAltitudeByHeaderVersion)
{
    geo::PolylineWithAlt_t polyline;
    polyline.push_back(geo::PositionWithAlt_t(gcSample, 12.5));
    polyline.push_back(geo::PositionWithAlt_t(gcSample, {}));
    EXPECT_EQ(WrittenInDocument(polyline, 101).size(), 4u + 17 + 17);
    // The altitude layout applies to each vertex separately: 17 bytes with an altitude, 9 without.
    EXPECT_EQ(WrittenInDocument(polyline, 102).size(), 4u + 17 + 9);
    for (const std::uint16_t version : {101, 102})
    {
        SCOPED_TRACE(version);
        Bytes bytes = WrittenInDocument(polyline, version);
        geo::PolylineWithAlt_t read;
        bool failed = true;
        ReadDocument(bytes, version, read, failed);
        EXPECT_FALSE(failed);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read.begin()->Altitude().Value(), 12.5);
        EXPECT_FALSE(read.begin()[1].Altitude().IsKnown());

        // The missing byte is an unused altitude byte in version 101 and the flag of the second
        // vertex in version 102. Either way the read fails and the two vertices read before
        // remain.
        bytes.pop_back();
        ReadDocument(bytes, version, read, failed);
        EXPECT_TRUE(failed);
        EXPECT_EQ(read.size(), 2u);
    }
}
} // namespace
