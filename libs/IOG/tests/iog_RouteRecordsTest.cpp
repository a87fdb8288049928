/*
 * Checks the route header and route link records in both directions: frames to the program's
 * RouteId_t and Path_t, and back to bytes. RouteRecordsAccept feeds a body to a record,
 * RouteRecordsProduce collects what a header reports, and LinkBody builds link frames in which
 * only the class, direction and text vary. Targets are filled with wrong values before a record
 * writes to them, so an output that is left untouched makes a test fail. Refused input is checked
 * as well, for the exception and, with header numbers, for the state kept afterwards.
 */
#include "IOG/iog_RouteHeader.h"
#include "IOG/iog_RouteLink.h"

#include "GLO/glo_Exception.h"
#include "IOA/ioa_Exception.h"
#include "IOG/tests/iog_TestBytes.h"
#include "IOL/iol_Exception.h"

#include <gtest/gtest.h>

namespace iog
{
namespace
{
using test::Bytes_t;
using Data_t = std::vector<unsigned char>;

// The name is marked as not automatic, so a true AutoName in a result must have been set by the
// record.
odb::RouteId_t Route(const std::wstring& name)
{
    return odb::RouteId_t(odb::Name_t(name), false);
}

// Receives the three outputs of ProduceOdbRouteId. The name "Stale" should not survive the call.
struct RouteRecordsHeader_t
{
    std::string text;
    odb::RouteId_t id = Route(L"Stale");
    bool active = false;
};

RouteRecordsHeader_t RouteRecordsProduce(const RouteHeader_t& header)
{
    RouteRecordsHeader_t out;
    // Starts as true so that a header which reports no active route has to clear it actively.
    out.active = true;
    header.ProduceOdbRouteId(out.text, out.id, out.active);
    return out;
}

void RouteRecordsAccept(Record_t& record, const Data_t& body)
{
    record.AcceptFrame(iol::Frame_t(record.PacketId(), body));
}

TEST(RouteRecords, FactoriesPickTheClassForTheDataType)
{
    EXPECT_NE(dynamic_cast<D200RteHdr_t*>(MakeRouteHeader({'D', 200}).get()), nullptr);
    EXPECT_NE(dynamic_cast<D201RteHdr_t*>(MakeRouteHeader({'D', 201}).get()), nullptr);
    EXPECT_NE(dynamic_cast<D202RteHdr_t*>(MakeRouteHeader({'D', 202}).get()), nullptr);
    EXPECT_NE(dynamic_cast<D210RteLink_t*>(MakeRouteLink({'D', 210}).get()), nullptr);
    EXPECT_EQ(MakeRouteHeader({'D', 200})->PacketId(), 29);
    EXPECT_EQ(MakeRouteLink({'D', 210})->PacketId(), 98);
    // Both the letter and the number must match: D203 is unknown, and 200 under the letter A is no
    // header type either.
    EXPECT_THROW(MakeRouteHeader({'D', 203}), ioa::DataTypeNotFound_t);
    EXPECT_THROW(MakeRouteHeader({'A', 200}), ioa::DataTypeNotFound_t);
    EXPECT_THROW(MakeRouteLink({'D', 211}), ioa::DataTypeNotFound_t);
}

TEST(RouteRecords, D200NumberZeroIsTheActiveRoute)
{
    auto header = MakeRouteHeader({'D', 200});
    RouteRecordsAccept(*header, Bytes_t().U8(0));
    RouteRecordsHeader_t got = RouteRecordsProduce(*header);
    EXPECT_TRUE(got.active);
    EXPECT_EQ(got.text, "");
    // A D200 frame carries nothing but the number, so the name comes out empty and marked
    // automatic.
    EXPECT_EQ(got.id.Name(), L"");
    EXPECT_TRUE(got.id.AutoName());

    header->AcceptOdbRouteId(Route(L"Tour"), 3);
    EXPECT_EQ(header->ProduceFrame().Data(), Bytes_t().U8(3).Data());
    EXPECT_FALSE(RouteRecordsProduce(*header).active);

    // The number is sent as one byte and 256 would wrap to 0, which means the active route. It is
    // refused, and the earlier 3 stays in place.
    EXPECT_THROW(header->AcceptOdbRouteId(Route(L"Tour"), 256), glo::OutOfRange_t);
    EXPECT_EQ(header->ProduceFrame().Data(), Bytes_t().U8(3).Data());
}

TEST(RouteRecords, D201SendsTheNameAsAnUpperCasedComment)
{
    auto header = MakeRouteHeader({'D', 201});
    header->AcceptOdbRouteId(Route(L"Lake Tour"), 2);
    const Data_t sent = header->ProduceFrame().Data();
    // The comment field has 20 characters: "LAKE TOUR" takes 9 and 11 spaces fill the rest. They
    // are trimmed again on reading.
    EXPECT_EQ(sent, Bytes_t().U8(2).Text("LAKE TOUR").Spaces(11).Data());

    auto received = MakeRouteHeader({'D', 201});
    RouteRecordsAccept(*received, sent);
    const RouteRecordsHeader_t got = RouteRecordsProduce(*received);
    EXPECT_EQ(got.text, "LAKE TOUR");
    EXPECT_FALSE(got.active);
    EXPECT_EQ(received->ProduceFrame().Data(), sent);

    // 25 characters are cut to the 20 of the field, without a terminator.
    header->AcceptOdbRouteId(Route(std::wstring(25, L'x')), 0);
    EXPECT_EQ(header->ProduceFrame().Data(), Bytes_t().U8(0).Text(std::string(20, 'X')).Data());
    // A refused number must leave the comment alone too, so "Other" may not appear in the next
    // frame.
    EXPECT_THROW(header->AcceptOdbRouteId(Route(L"Other"), 300), glo::OutOfRange_t);
    EXPECT_EQ(header->ProduceFrame().Data(), Bytes_t().U8(0).Text(std::string(20, 'X')).Data());
}

TEST(RouteRecords, D202SendsAtMostSixtyThreeBytesAndNeverAnActiveRoute)
{
    auto header = MakeRouteHeader({'D', 202});
    // D202 has no number field, so 999 passes here although the other headers refuse anything that
    // exceeds a byte. The 70 characters are cut to 63 and a terminator.
    header->AcceptOdbRouteId(Route(std::wstring(70, L'r')), 999);
    EXPECT_EQ(header->ProduceFrame().Data(), Bytes_t().Sz(std::string(63, 'r')).Data());

    RouteRecordsAccept(*header, Bytes_t().Sz("Mixed Case"));
    const RouteRecordsHeader_t got = RouteRecordsProduce(*header);
    EXPECT_EQ(got.text, "Mixed Case");
    EXPECT_FALSE(got.active);
}

TEST(RouteRecords, DamagedHeadersAreBadFrames)
{
    EXPECT_THROW(RouteRecordsAccept(*MakeRouteHeader({'D', 200}), Data_t()), iol::BadFrame_t);
    // One number byte and 19 characters, one short of the 20 the comment needs.
    EXPECT_THROW(RouteRecordsAccept(*MakeRouteHeader({'D', 201}), Bytes_t().U8(1).Spaces(19)),
                 iol::BadFrame_t);
    EXPECT_THROW(RouteRecordsAccept(*MakeRouteHeader({'D', 202}), Bytes_t().Text("NoEnd")),
                 iol::BadFrame_t);
    // Bytes after the layout are ignored.
    auto header = MakeRouteHeader({'D', 200});
    RouteRecordsAccept(*header, Bytes_t().U8(4).U8(9));
    EXPECT_EQ(header->ProduceFrame().Data(), Bytes_t().U8(4).Data());
}

// Builds the 20 fixed bytes of a D210 and the text: class, direction, link type 7, map 10, link 20
// and eight id bytes. The distinct numbers reveal swapped fields.
Bytes_t LinkBody(unsigned linkClass, unsigned direction, const std::string& text)
{
    return Bytes_t()
        .U16(linkClass)
        .U8(direction)
        .U8(7)
        .U32(10)
        .U32(20)
        .Text("\x01\x02\x03\x04\x05\x06\x07\x08")
        .Sz(text);
}

TEST(RouteRecords, AReceivedLinkBecomesALegPathAndRoundTrips)
{
    auto link = MakeRouteLink({'D', 210});
    const Data_t body = LinkBody(2, 1, "Ramp");
    RouteRecordsAccept(*link, body);
    geo::Polyline_t line;
    line.push_back(geo::Position_t());
    // The path starts with another type, direction, ids and one point, so each check below proves
    // that the record replaced the old value, including the emptied line.
    odb::Path_t path(odb::Path_t::Drawn, 1, odb::ExtFeatureId_t(), 1, 1, odb::Path_t::Backward,
                     line);
    link->ProduceOdbPath(path);
    EXPECT_EQ(path.Type(), odb::Path_t::Link);
    EXPECT_EQ(path.Direction(), odb::Path_t::Forward);
    EXPECT_EQ(path.LinkType(), 7);
    EXPECT_EQ(path.MapId(), 10U);
    EXPECT_EQ(path.LinkId(), 20U);
    EXPECT_EQ(path.ExtFeatureId(),
              odb::ExtFeatureId_t(odb::ExtFeatureId_t::Bytes_t{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(path.Text(), L"Ramp");
    EXPECT_TRUE(path.Polyline().empty());

    auto sent = MakeRouteLink({'D', 210});
    sent->AcceptOdbPath(path);
    // Sending the path again yields the received bytes, so the translation of class 2 to Link and
    // direction 1 to Forward is reversible.
    EXPECT_EQ(sent->ProduceFrame().Data(), body);

    // Class 255 has no row: a direct leg.
    RouteRecordsAccept(*link, LinkBody(255, 0, ""));
    link->ProduceOdbPath(path);
    EXPECT_EQ(path.Type(), odb::Path_t::Direct);
}

TEST(RouteRecords, ALegWithAWideLinkTypeIsSentAsAnEmptyPath)
{
    // Link type 300 exceeds the single byte in the frame and would be cut to 44.
    const odb::Path_t wide(
        odb::Path_t::Routed, 5,
        odb::ExtFeatureId_t(odb::ExtFeatureId_t::Bytes_t{1, 1, 1, 1, 1, 1, 1, 1}), 9, 300,
        odb::Path_t::Forward, geo::Polyline_t());
    auto link = MakeRouteLink({'D', 210});
    link->AcceptOdbPath(wide);
    // The whole path is dropped and not just the link type: map 5, link 9 and the id bytes are
    // gone as well. The result equals the frame of a newly made record.
    const Data_t empty =
        Bytes_t().U16(3).U8(0).U8(0).U32(0).U32(0xFFFFFFFF).Fill(0xFF, 8).U8(0).Data();
    EXPECT_EQ(link->ProduceFrame().Data(), empty);
    EXPECT_EQ(MakeRouteLink({'D', 210})->ProduceFrame().Data(), empty);
}

TEST(RouteRecords, DamagedLinksAreBadFrames)
{
    auto link = MakeRouteLink({'D', 210});
    // Class 4 is refused even though 255 is accepted; the next line does the same for direction 3.
    EXPECT_THROW(RouteRecordsAccept(*link, LinkBody(4, 0, "")), iol::BadFrame_t);
    EXPECT_THROW(RouteRecordsAccept(*link, LinkBody(0, 3, "")), iol::BadFrame_t);
    // Removes the terminator of the text, the last byte of the body.
    Data_t noNul = LinkBody(0, 0, "Text").Data();
    noNul.pop_back();
    EXPECT_THROW(RouteRecordsAccept(*link, noNul), iol::BadFrame_t);
    // Only seven of the eight id bytes are present, so the frame ends inside a fixed field.
    EXPECT_THROW(
        RouteRecordsAccept(*link, Bytes_t().U16(0).U8(0).U8(0).U32(0).U32(0).Fill(0xFF, 7)),
        iol::BadFrame_t);
}
} // namespace
} // namespace iog
