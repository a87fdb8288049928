#pragma once
// The route header record (packet 29) that opens each route of a route transfer: D200 (the
// route number), D201 (number and a 20-byte comment) or D202 (a variable identifier).

#include "IOA/ioa_Protocols.h"
#include "IOG/iog_IoString.h"
#include "IOG/iog_Record.h"
#include "ODB/routes/odb_RouteId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace iog
{
class RouteHeaderInterface_t
{
public:
    virtual ~RouteHeaderInterface_t() = default;
};

class RouteHeader_t : public RouteHeaderInterface_t, public Record_t
{
public:
    static constexpr std::uint16_t gcPacketId = 29;

    // Fills the header before sending the route with the key as route number `number`.
    virtual void AcceptOdbRouteId(const odb::RouteId_t& id, unsigned int number) = 0;
    // Hands back the header's name as narrow text in the system encoding, resets the key to
    // a new one and tells whether the header is the device's active route.
    virtual void ProduceOdbRouteId(std::string& text, odb::RouteId_t& id,
                                   bool& isActiveRoute) const = 0;

protected:
    RouteHeader_t() : Record_t(gcPacketId) {}
};

// 1 byte: the route number, 0 being the active route.
class D200RteHdr_t : public RouteHeader_t
{
public:
    std::uint8_t Number() const { return mNumber; }

    // A number above 255 throws glo::OutOfRange_t (empty reason) and changes nothing.
    void AcceptOdbRouteId(const odb::RouteId_t& id, unsigned int number) override;
    void ProduceOdbRouteId(std::string& text, odb::RouteId_t& id,
                           bool& isActiveRoute) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    std::uint8_t mNumber = 0;
};

// 21 bytes: the route number and the route's name as a fixed 20-byte comment.
class D201RteHdr_t : public D200RteHdr_t
{
public:
    const IdentFixedIoString_t& Comment() const { return mComment; }

    void AcceptOdbRouteId(const odb::RouteId_t& id, unsigned int number) override;
    void ProduceOdbRouteId(std::string& text, odb::RouteId_t& id,
                           bool& isActiveRoute) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    IdentFixedIoString_t mComment{20};
};

// 1 to 64 bytes: the route's name, NUL-terminated. The number is not sent and no route is
// the active one.
class D202RteHdr_t : public RouteHeader_t
{
public:
    const IdentVariableIoString_t& Ident() const { return mIdent; }

    void AcceptOdbRouteId(const odb::RouteId_t& id, unsigned int number) override;
    void ProduceOdbRouteId(std::string& text, odb::RouteId_t& id,
                           bool& isActiveRoute) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    IdentVariableIoString_t mIdent{64};
};

// D200, D201 or D202. Any other data type, and an entry that is no data type (tag 'D'),
// throws ioa::DataTypeNotFound_t.
std::unique_ptr<RouteHeader_t> MakeRouteHeader(const ioa::Protocol_t& dataType);
} // namespace iog
