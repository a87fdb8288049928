/*
 * Body runs a writer callback on an in-memory document output and returns the bytes; rec puts a
 * frame around such a body and Joined strings the pieces together. The two structs describe one
 * old record each: a test changes the fields it cares about and Write emits all of them in a fixed
 * order. The bodies carry no field names, so that order and the width of each value must match the
 * reader exactly. The data version and the header version in the output steer the layout
 * separately.
 */
#pragma once
// Documents of the old layout built record by record: framed records (rec) over bodies written
// through a document output of the chosen versions, and writers of the old overlay bodies,
// which the program itself never writes.

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "ODB/core/odb_Name.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace odb::test
{
using BodyWriter_t = std::function<void(doc::Output_t&)>;

// The callback can ask the output for both versions and choose its layout by them, as the Write
// methods below do.
inline Bytes_t Body(const BodyWriter_t& write, std::uint16_t dataVersion,
                    std::uint16_t headerVersion = gcHeaderVersion)
{
    bin::stringstream stream;
    doc::Output_t out(stream, Header(dataVersion, headerVersion), L"");
    write(out);
    return stream.Buffer();
}

// One framed record: body length, type letter, body.
inline Bytes_t rec(char type, const Bytes_t& payload)
{
    // The length counts the payload alone: 3 bytes of payload give a record of 4 + 1 + 3 = 8 bytes
    // whose length field says 3.
    LeBytes_t bytes;
    bytes.U32(static_cast<std::uint32_t>(payload.size()))
        .U8(static_cast<std::uint8_t>(type))
        .Text(Raw(payload));
    return bytes.Vector();
}

// Puts nothing between the parts, so each must already carry its own frame if it needs one.
inline Bytes_t Joined(std::initializer_list<Bytes_t> parts)
{
    LeBytes_t bytes;
    for (const Bytes_t& part : parts)
        bytes.Text(Raw(part));
    return bytes.Vector();
}

// An old ground overlay body, key first. With a tile text it carries tile metadata.
struct OldGovl_t
{
    std::wstring id = L"g1";
    std::wstring filePath = L"/kml/a.kml";
    std::wstring imagePath = L"images/a.png";
    glo::Optional_t<std::wstring> name;
    glo::Optional_t<std::int32_t> drawOrder;
    bool hasBox = true;
    double north = 1;
    double south = 0;
    double east = 1;
    double west = 0;
    glo::Optional_t<double> rotation;
    glo::Optional_t<std::wstring> tileText;
    geo::Box_t metadataBox;
    std::int32_t downloadState = 4;
    bool relative = true;
    bool downloadable = false;
    float width = 0;
    float height = 0;
    // Kept at 64 bits, so a test can store sizes that a 32-bit field could not hold.
    std::uint64_t fileSize = 0;
    geo::Box_t tileBox;
    geo::Box_t clipBox;

    void Write(doc::Output_t& out) const
    {
        bin::ostream& stream = out.Stream();
        // Below header version 1.02 an absent box or tile metadata block still takes up its space
        // with filler values after a false flag. From 1.02 on only the flag is written.
        const bool placeholder = out.Info().HeaderVersion().Value() < 102;
        String_t(id).Write(out);
        String_t(filePath).Write(out);
        String_t(imagePath).Write(out);
        OptionalString_t(name).Write(out);
        stream << true;
        // Fields that no test varies are written as unknown. They cannot be skipped, because every
        // later field would then be read from the wrong place.
        out << glo::Optional_t<bool>();
        for (int i = 0; i < 4; ++i)
            OptionalString_t().Write(out);
        out << glo::Optional_t<KmlGroundOverlay_t::LookAtType_t>();
        OptionalString_t().Write(out);
        out << glo::Optional_t<std::uint32_t>() << drawOrder
            << glo::Optional_t<KmlGroundOverlay_t::Icon_t>() << glo::Optional_t<double>()
            << glo::Optional_t<std::uint32_t>();
        stream << hasBox;
        // The rotation belongs to the box group, which is why the filler for an absent box has
        // five values and not four.
        if (hasBox)
            out << glo::Optional_t<double>(north) << glo::Optional_t<double>(south)
                << glo::Optional_t<double>(east) << glo::Optional_t<double>(west) << rotation;
        else if (placeholder)
            for (int i = 0; i < 5; ++i)
                out << glo::Optional_t<double>();
        stream << tileText.IsKnown();
        if (tileText.IsKnown() || placeholder)
        {
            // The literal types fix the widths: 8, 4, 2 and 2 bytes. A plain 7 would go out as an
            // int and 256 would take four bytes instead of two.
            stream << 2.5 << std::uint32_t{7} << std::uint16_t{256} << std::uint16_t{128};
            String_t(tileText.IsKnown() ? tileText.Value() : std::wstring()).Write(out);
            out << geo::BoxWithAlt_t(metadataBox);
        }
        // std::uint64_t is a different built-in type on different platforms; the cast settles
        // which stream overload is used.
        stream << downloadState << relative << downloadable << width << height
               << static_cast<unsigned long long>(fileSize);
        out << geo::BoxWithAlt_t(tileBox) << geo::BoxWithAlt_t(clipBox);
    }
};

// An old overlay body, key first. With jnx it carries JNX metadata (header version 1.02).
struct OldOvl_t
{
    std::wstring id = L"Alps";
    geo::Box_t box;
    std::wstring folder = L"alps";
    bool jnx = false;
    std::wstring texts[4] = {L"Name", L"Provider", L"Third", L"Fourth"};
    std::uint16_t number = 3;
    geo::Box_t metadataBox;
    std::vector<JnxProviderLayer_t> layers;
    // Only this number is written, never any entries, so a value other than zero gives a damaged
    // body.
    std::uint32_t furtherEntries = 0;
    std::uint32_t flags = 0;
    bool extraFlag = false;
    glo::Optional_t<glo::Time_t> time;
    std::vector<std::wstring> ids;

    void Write(doc::Output_t& out) const
    {
        bin::ostream& stream = out.Stream();
        Name_t(id).Write(out);
        out << geo::BoxWithAlt_t(box);
        String_t(folder).Write(out);
        stream << jnx;
        if (jnx)
        {
            for (int i = 0; i < 3; ++i)
                String_t(texts[i]).Write(out);
            stream << number;
            out << geo::BoxWithAlt_t(metadataBox);
            // The fourth text sits between the box and the layer count. A 1.26 body goes straight
            // from one to the other.
            if (DataVersion(out) >= 127)
                String_t(texts[3]).Write(out);
            stream << static_cast<std::uint32_t>(layers.size());
            for (const JnxProviderLayer_t& layer : layers)
                layer.Write(out);
            stream << furtherEntries;
        }
        stream << flags << extraFlag;
        WriteTime(out, time);
        // Cast because std::size_t varies in width between platforms, while the body holds a
        // 32-bit count.
        stream << static_cast<std::uint32_t>(ids.size());
        for (const std::wstring& ground : ids)
            String_t(ground).Write(out);
    }
};
} // namespace odb::test
