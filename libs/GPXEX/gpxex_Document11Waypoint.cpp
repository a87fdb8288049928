// The waypoint mappings of the GPX 1.1 document: wpt elements to database records and back.

#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_CreationTimeExtensionv1.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_Geocache.h"
#include "GPXEX/gpxex_GeocacheV10.h"
#include "GPXEX/gpxex_OpenCachingv1.h"
#include "GPXEX/gpxex_RedAvuvirudozv2.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_Symbols.h"
#include "GPXEX/gpxex_Utilities.h"
#include "GPXEX/gpxex_WaypointExtensionv1.h"

#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Uri.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <array>
#include <utility>
#include <vector>

namespace gpxex
{
namespace
{
constexpr odb::DisplayMode_t scSymbolOnly = 0;
constexpr odb::DisplayMode_t scSymbolAndName = 1;
constexpr odb::DisplayMode_t scSymbolAndDescription = 2;
constexpr odb::DisplayMode_t scPhotoDisplayMode = 3;

struct TypeText_t
{
    const wchar_t* text;
    odb::WaypointType_t::Type_t type;
};

// In the order the reader compares them.
constexpr std::array<TypeText_t, 5> scTypeTexts = {{
    {gcUserWptType, odb::WaypointType_t::UserWaypoint},
    {gcPhotoWptType, odb::WaypointType_t::GeotaggedPhoto},
    {gcAnnotationWptType, odb::WaypointType_t::Annotation},
    {gcVideoWptType, odb::WaypointType_t::Video},
    {gcGeocacheWptType, odb::WaypointType_t::Geocache},
}};

odb::WaypointType_t::Type_t TypeFromText(const std::wstring& text)
{
    for (const TypeText_t& entry : scTypeTexts)
        if (text == entry.text)
            return entry.type;
    return odb::WaypointType_t::UserWaypoint;
}

const wchar_t* TypeText(const odb::WaypointType_t& type)
{
    for (const TypeText_t& entry : scTypeTexts)
        if (type.Value() == entry.type)
            return entry.text;
    return type.IsUser() ? gcUserWptType : nullptr;
}

bool IsPhotoOrVideo(const odb::WaypointType_t& type)
{
    return type.IsGeotaggedPhoto() || type.IsVideo();
}

double WaypointDegrees(std::int32_t semicircles)
{
    return semicircles / geo::gcSemicirclesPerDegree;
}

// The fields the v1, v3 and v2 waypoint extensions share.
template <class Extension_t> void ReadCommon(const Extension_t& x, odb::Waypoint_t& waypoint)
{
    if (x.Proximity())
        waypoint.Proximity(static_cast<double>(*x.Proximity()));
    if (x.Temperature())
        waypoint.Temperature(static_cast<double>(*x.Temperature()));
    if (x.Depth())
        waypoint.Depth(static_cast<double>(*x.Depth()));
    waypoint.DisplayMode(scSymbolAndName);
    if (x.DisplayMode())
    {
        using Mode_t = typename Extension_t::DisplayMode_type;
        if (*x.DisplayMode() == Mode_t::SymbolOnly)
            waypoint.DisplayMode(scSymbolOnly);
        else if (*x.DisplayMode() == Mode_t::SymbolAndDescription)
            waypoint.DisplayMode(scSymbolAndDescription);
    }
    waypoint.UpdateTimeStamp();
}

// The address and phone numbers of the v1 and v3 extensions.
template <class Extension_t> void ReadContact(const Extension_t& x, odb::Waypoint_t& waypoint)
{
    if (const auto& address = x.Address())
    {
        std::wstring street;
        const wchar_t* separator = L"";
        for (const auto& line : address->StreetAddress())
        {
            street += separator + std::wstring(line);
            separator = L"\n";
        }
        waypoint.StreetAddress(street);
        if (address->City())
            waypoint.City(*address->City());
        if (address->State())
            waypoint.State(*address->State());
        if (address->Country())
            waypoint.Country(*address->Country());
        if (address->PostalCode())
            waypoint.PostalCode(*address->PostalCode());
    }
    std::vector<odb::ContactInfo_t> contacts;
    for (const auto& phone : x.PhoneNumber())
    {
        glo::Optional_t<std::wstring> category;
        if (phone.Category())
            category = std::wstring(*phone.Category());
        contacts.emplace_back(std::wstring(phone), category);
    }
    waypoint.ContactInfos(contacts);
}

// The v3 or v1 extension of a waypoint, without the v1-only fields.
template <class Extension_t> Extension_t WriteCommon(const odb::Waypoint_t& waypoint)
{
    Extension_t x;
    if (waypoint.Proximity().IsKnown())
        x.Proximity(waypoint.Proximity().Value());
    if (waypoint.Temperature().IsKnown())
        x.Temperature(waypoint.Temperature().Value());
    if (waypoint.Depth().IsKnown())
        x.Depth(waypoint.Depth().Value());
    using Mode_t = typename Extension_t::DisplayMode_type;
    switch (waypoint.DisplayMode())
    {
    case scSymbolOnly:
        x.DisplayMode(Mode_t(Mode_t::SymbolOnly));
        break;
    case scSymbolAndDescription:
        x.DisplayMode(Mode_t(Mode_t::SymbolAndDescription));
        break;
    default:
        x.DisplayMode(Mode_t(Mode_t::SymbolAndName));
        break;
    }
    const std::wstring& street = waypoint.StreetAddress();
    if (!street.empty() || !waypoint.City().empty() || !waypoint.State().empty() ||
        !waypoint.Country().empty() || !waypoint.PostalCode().empty())
    {
        typename Extension_t::Address_type address;
        // At most two lines: the first, and all the rest.
        const std::size_t end = street.find(L'\n');
        const std::wstring first = street.substr(0, end);
        const std::wstring rest = end == std::wstring::npos ? L"" : street.substr(end + 1);
        for (const std::wstring& line : {first, rest})
            if (!line.empty())
                address.StreetAddress().push_back(line);
        if (!waypoint.City().empty())
            address.City(waypoint.City());
        if (!waypoint.State().empty())
            address.State(waypoint.State());
        if (!waypoint.Country().empty())
            address.Country(waypoint.Country());
        if (!waypoint.PostalCode().empty())
            address.PostalCode(waypoint.PostalCode());
        x.Address(address);
    }
    for (const odb::ContactInfo_t& contact : waypoint.ContactInfos())
    {
        typename Extension_t::PhoneNumber_type phone(contact.Number());
        if (contact.Category().IsKnown())
            phone.Category(contact.Category().Value());
        x.PhoneNumber().push_back(phone);
    }
    return x;
}

} // namespace

void Document11_t::ReadUserWaypoint(const gpx11::wptType& wpt, odb::Database_t& database) const
{
    WaypointRecord_t record = OdbWaypoint(wpt);
    OdbWaypointExtensions(record, wpt);
    ReadUserWaypoint(std::move(record), database);
}

void Document11_t::ReadUserWaypoint(WaypointRecord_t record, odb::Database_t& database) const
{
    auto& [key, waypoint] = record;
    if (IsPhotoOrVideo(key.Type()))
    {
        waypoint.DisplayMode(scPhotoDisplayMode);
        waypoint.UpdateTimeStamp();
        waypoint.RefreshThumbnail();
    }
    else if (key.Type().IsGeocache() && waypoint.GeocacheData() == nullptr)
        record.first =
            odb::WaypointId_t(odb::Name_t(key.Name()), odb::WaypointType_t::UserWaypoint);
    SaveWaypointToDB(database, record);
}

WaypointRecord_t Document11_t::OdbWaypoint(const gpx11::wptType& wpt) const
{
    WaypointRecord_t record(
        odb::WaypointId_t(odb::Name_t(wpt.name() ? std::wstring(*wpt.name()) : std::wstring()),
                          wpt.type() ? TypeFromText(*wpt.type())
                                     : odb::WaypointType_t::UserWaypoint),
        odb::Waypoint_t());
    const odb::WaypointType_t& type = record.first.Type();
    odb::Waypoint_t& waypoint = record.second;

    geo::Position_t position;
    position.LatDegrees(static_cast<double>(wpt.lat()));
    position.LonDegrees(static_cast<double>(wpt.lon()));
    waypoint.Position(position);
    waypoint.UpdateTimeStamp();
    if (wpt.ele())
    {
        waypoint.Altitude(static_cast<double>(*wpt.ele()));
        waypoint.UpdateTimeStamp();
    }
    if (wpt.cmt())
        waypoint.Description(ToHostNewLineFormat(*wpt.cmt()));
    else if (wpt.desc())
        waypoint.Description(ToHostNewLineFormat(*wpt.desc()));
    if (wpt.sym())
        waypoint.Symbol(SymbolFromName(*wpt.sym()));
    if (wpt.time())
    {
        try
        {
            waypoint.CreationTime(DateTimeConvert(*wpt.time()));
        }
        catch (const glo::OutOfRange_t&)
        {
            // Before 1970: the time of reading stays.
        }
    }
    if (IsPhotoOrVideo(type))
    {
        if (!wpt.link().empty())
        {
            const std::wstring path = glo::DecodeUri(wpt.link().front().href());
            if (!path.empty())
            {
                if (type.IsGeotaggedPhoto())
                    waypoint.PhotoPath(path);
                else
                    waypoint.VideoUrl(path);
            }
        }
    }
    else if (!wpt.link().empty())
    {
        odb::Links_t links;
        for (const gpx11::linkType& link : wpt.link())
            links.Vector().push_back(glo::DecodeUri(link.href()));
        waypoint.AddLinks(links);
    }
    return record;
}

void Document11_t::OdbWaypointExtensions(WaypointRecord_t& record, const gpx11::wptType& wpt) const
{
    if (!wpt.extensions())
        return;
    const ElementSequence_t& elements = wpt.extensions()->any();
    odb::Waypoint_t& waypoint = record.second;
    if (const auto cache =
            FindExtension<gpxgc10::cache>(elements, gcGpxGc10Namespace, gcCacheExtName);
        cache.get())
    {
        AddCacheExtToWpt(waypoint, *cache);
        record.first =
            odb::WaypointId_t(odb::Name_t(record.first.Name()), odb::WaypointType_t::Geocache);
        if (const auto opencaching =
                FindExtension<ocx1::opencaching>(elements, gcOcx1Namespace, gcOpenCachingExtName);
            opencaching.get())
            AddOpenCachingExtToWpt(waypoint, *opencaching);
    }
    if (const auto v1 = FindExtension<wptx1::WaypointExtension_t>(elements, gcGpxWptx1Namespace,
                                                                  gcGpxxWptExtName);
        v1.get())
    {
        ReadCommon(*v1, waypoint);
        ReadContact(*v1, waypoint);
        if (v1->Samples())
            waypoint.Samples(static_cast<std::int32_t>(*v1->Samples()));
        if (v1->Expiration())
            waypoint.Expiration(DateTimeConvert(*v1->Expiration()));
        waypoint.UpdateTimeStamp();
    }
    else if (const auto v3 = FindExtension<gpxx3::WaypointExtension_t>(elements, gcGpxx3Namespace,
                                                                       gcGpxxWptExtName);
             v3.get())
    {
        ReadCommon(*v3, waypoint);
        ReadContact(*v3, waypoint);
    }
    else if (const auto v2 = FindExtension<gpxx2::WaypointExtension_t>(elements, gcGpxx2Namespace,
                                                                       gcGpxxWptExtName);
             v2.get())
        ReadCommon(*v2, waypoint);
}

std::unique_ptr<gpx11::wptType> Document11_t::GpxWaypoint(const WaypointRecord_t& record) const
{
    const auto& [key, waypoint] = record;
    auto wpt = std::make_unique<gpx11::wptType>(WaypointDegrees(waypoint.Position().Lat().Value()),
                                                WaypointDegrees(waypoint.Position().Lon().Value()));
    if (waypoint.Altitude().IsKnown())
        wpt->ele(waypoint.Altitude().Value());
    if (waypoint.CreationTime().IsKnown())
        wpt->time(DateTimeConvert(waypoint.CreationTime().Value()));
    wpt->name(key.Name());
    if (!waypoint.Description().empty())
    {
        const std::wstring text = ToStandardNewLineFormat(waypoint.Description());
        wpt->cmt(text);
        wpt->desc(text);
    }
    std::vector<std::wstring> links;
    if (key.Type().IsGeotaggedPhoto())
        links.push_back(waypoint.PhotoPath());
    else if (key.Type().IsVideo())
        links.push_back(waypoint.VideoUrl());
    else
        links = waypoint.Links().Vector();
    for (const std::wstring& link : links)
        if (const glo::Optional_t<std::wstring> address = GetLinkAsUrl(link); address.IsKnown())
            wpt->link().push_back(gpx11::linkType(address.Value()));
    wpt->sym(SymbolName(waypoint.Symbol()));
    if (const wchar_t* text = TypeText(key.Type()))
        wpt->type(text);
    return wpt;
}

void Document11_t::GpxWaypointExtensions(const WaypointRecord_t& record, gpx11::wptType& wpt)
{
    const auto& [key, waypoint] = record;
    ExtensionsWriter_t writer;
    const bool v3 = mMode == WriteExtensionMode_t::Both || mMode == WriteExtensionMode_t::V3Only;
    const bool v1 = mMode == WriteExtensionMode_t::Both || mMode == WriteExtensionMode_t::V1Only;
    glo::Assert(v3 || v1, __FILE__, __LINE__);
    if (v3)
        writer.Add(L"gpxx", gcGpxx3Namespace, gcGpxxWptExtName,
                   WriteCommon<gpxx3::WaypointExtension_t>(waypoint));
    if (v1)
    {
        wptx1::WaypointExtension_t x = WriteCommon<wptx1::WaypointExtension_t>(waypoint);
        if (waypoint.Samples().IsKnown())
            x.Samples(waypoint.Samples().Value());
        if (waypoint.Expiration().IsKnown())
            x.Expiration(DateTimeConvert(waypoint.Expiration().Value()));
        writer.Add(L"wptx1", gcGpxWptx1Namespace, gcGpxxWptExtName, x);
    }
    if (key.Type().IsGeocache() && waypoint.GeocacheData() != nullptr)
    {
        glo::PointerVector_t<xercesc::DOMDocument> geocache;
        AppendGeocacheDocuments(*waypoint.GeocacheData(), geocache);
        writer.AddCopies(geocache);
    }
    if (waypoint.CreationTime().IsKnown())
    {
        ctx::CreationTimeExtension_t x;
        x.CreationTime(DateTimeConvert(waypoint.CreationTime().Value()));
        writer.Add(L"ctx", gcCTX1Namespace, gcCTXExtName, x);
    }
    glo::PointerVector_t<xercesc::DOMDocument> documents;
    TakeDocuments(mWaypointDocuments, key, documents);
    writer.AddCopies(documents);
    if (auto extensions = writer.Take())
        wpt.extensions(std::move(extensions));
}
} // namespace gpxex
