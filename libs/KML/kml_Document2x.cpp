#include "KML/kml_Document2x.h"

#include "KML/kml_Namespaces.h"
#include "NET/net_Utilities.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"

#include "GLO/glo_Exception.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace kml
{
namespace
{
using Icon_t = odb::KmlGroundOverlay_t::Icon_t;

// A double beyond the float range becomes an infinity (the plain conversion is undefined).
float ToFloat(double value)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        return value > 0 ? infinity : -infinity;
    return static_cast<float>(value);
}

template <class T, class Optional> glo::Optional_t<T> Known(const Optional& value)
{
    if (!value.present())
        return glo::Optional_t<T>();
    if constexpr (std::is_same_v<T, float>)
        return glo::Optional_t<T>(ToFloat(value.get()));
    else
        return glo::Optional_t<T>(static_cast<T>(value.get()));
}

kml22::altitudeModeEnumType AltitudeModeElement(odb::KmlGroundOverlay_t::AltitudeMode_t mode)
{
    switch (mode)
    {
    case odb::KmlGroundOverlay_t::eRelativeToGround:
        return kml22::altitudeModeEnumType::relativeToGround;
    case odb::KmlGroundOverlay_t::eAbsolute:
        return kml22::altitudeModeEnumType::absolute;
    default:
        return kml22::altitudeModeEnumType::clampToGround;
    }
}

odb::KmlGroundOverlay_t::AltitudeMode_t AltitudeModeRecord(const std::wstring& text)
{
    if (text == L"relativeToGround")
        return odb::KmlGroundOverlay_t::eRelativeToGround;
    if (text == L"absolute")
        return odb::KmlGroundOverlay_t::eAbsolute;
    return odb::KmlGroundOverlay_t::eClampToGround;
}

kml22::refreshModeEnumType RefreshModeElement(Icon_t::RefreshMode_t mode)
{
    switch (mode)
    {
    case Icon_t::eOnInterval:
        return kml22::refreshModeEnumType::onInterval;
    case Icon_t::eOnExpire:
        return kml22::refreshModeEnumType::onExpire;
    default:
        return kml22::refreshModeEnumType::onChange;
    }
}

Icon_t::RefreshMode_t RefreshModeRecord(const std::wstring& text)
{
    if (text == L"onInterval")
        return Icon_t::eOnInterval;
    if (text == L"onExpire")
        return Icon_t::eOnExpire;
    return Icon_t::eOnChange;
}

// The image path made relative to the base folder: everything up to the end of its first
// "<base folder>/" is cut off.
std::wstring Href(const std::wstring& imagePath, const std::wstring& baseFolder)
{
    const std::wstring marker = baseFolder + L"/";
    const std::size_t at = imagePath.find(marker);
    return at == std::wstring::npos ? imagePath : imagePath.substr(at + marker.size());
}

kml22::LinkType IconElement(const odb::KmlGroundOverlay_t& record, const std::wstring& baseFolder)
{
    const Icon_t& icon = record.Icon().Value();
    kml22::LinkType element;
    const std::wstring imagePath = record.ImagePath();
    if (!imagePath.empty())
        element.href(Href(imagePath, baseFolder));
    else if (icon.href.IsKnown())
        element.href(icon.href.Value());
    if (icon.refreshMode.IsKnown())
        element.refreshMode(RefreshModeElement(icon.refreshMode.Value()));
    if (icon.refreshInterval.IsKnown())
        element.refreshInterval(icon.refreshInterval.Value());
    if (icon.viewBoundScale.IsKnown())
        element.viewBoundScale(icon.viewBoundScale.Value());
    if (icon.viewFormat.IsKnown())
        element.viewFormat(icon.viewFormat.Value());
    if (icon.httpQuery.IsKnown())
        element.httpQuery(icon.httpQuery.Value());
    return element;
}

kml22::LatLonBoxType BoxElement(const odb::DegreesBox_t& box)
{
    kml22::LatLonBoxType element;
    if (box.North().IsKnown())
        element.north(box.North().Value());
    if (box.South().IsKnown())
        element.south(box.South().Value());
    if (box.East().IsKnown())
        element.east(box.East().Value());
    if (box.West().IsKnown())
        element.west(box.West().Value());
    if (box.Rotation().IsKnown())
        element.rotation(box.Rotation().Value());
    return element;
}

Icon_t IconRecord(const kml22::LinkType& element)
{
    glo::Optional_t<float> refreshInterval = Known<float>(element.refreshInterval());
    if (!refreshInterval.IsKnown())
        refreshInterval = Known<float>(element.viewRefreshTime());
    return Icon_t(
        Known<std::wstring>(element.href()),
        element.refreshMode().present()
            ? glo::Optional_t<Icon_t::RefreshMode_t>(RefreshModeRecord(element.refreshMode().get()))
            : glo::Optional_t<Icon_t::RefreshMode_t>(),
        refreshInterval, Known<float>(element.viewBoundScale()),
        Known<std::wstring>(element.viewFormat()), Known<std::wstring>(element.httpQuery()));
}

// The box with each absent side unknown; none when its values cannot place it (a side that
// is not finite).
glo::Optional_t<odb::DegreesBox_t> BoxRecord(const kml22::LatLonBoxType& element)
{
    try
    {
        return odb::DegreesBox_t(Known<double>(element.north()), Known<double>(element.south()),
                                 Known<double>(element.east()), Known<double>(element.west()),
                                 Known<double>(element.rotation()));
    }
    catch (const glo::OutOfRange_t&)
    {
        return glo::Optional_t<odb::DegreesBox_t>();
    }
}

// The image's file name when the href is an http or https URL whose path ends in a usable
// name.
std::optional<std::wstring> DownloadName(const std::wstring& href)
{
    std::wstring scheme, host, path, file, query;
    std::uint16_t port = 0;
    if (!net::CrackUrl(href, scheme, host, port, path, file, query))
        return std::nullopt;
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    if (scheme != L"http" && scheme != L"https")
        return std::nullopt;
    const std::wstring name =
        win::RemoveInvalidFilenameCharacters(file, glo::Optional_t<wchar_t>());
    if (name.empty() || name == L"." || name == L"..")
        return std::nullopt;
    return name;
}
} // namespace

Document2x_t::Document2x_t(const std::wstring& filePath,
                           const xml::Vector_t<kml22::DocumentType>& documents,
                           const xml::Vector_t<kml22::GroundOverlayType>& groundOverlays)
    : mGroundOverlays(groundOverlays), mFilePath(filePath)
{
    const auto named =
        std::find_if(documents.begin(), documents.end(),
                     [](const kml22::DocumentType& d) { return d.name().present(); });
    if (named != documents.end())
        mName = named->name().get();
    else
        mName = win::WPath_t(filePath).Base();
    if (mName.empty())
        mName = win::WResourceString_t(win::ResourceId_t(L"Untitled", L"KML"), __FILE__, __LINE__)
                    .Str();
    mName = win::RemoveInvalidFilenameCharacters(mName, glo::Optional_t<wchar_t>());
}

void Document2x_t::Write(std::ostream& stream)
{
    if (Empty())
        return;
    kml22::DocumentType document;
    for (const kml22::GroundOverlayType& overlay : mGroundOverlays)
        document.GroundOverlay().push_back(overlay);
    xml_schema::namespace_infomap map;
    map[L""].name = gcKml22Namespace;
    map[L""].schema = gcKml22SchemaLocation;
    std::ostringstream text;
    kml22::Document(text, document, map, L"UTF-8");
    // What the schemas refuse never reaches the file.
    xml::IStringStream_t check(text.str(), xml::Namespaces_t());
    xml::Reader_t reader(check.InputSource(), SupportedNamespaces());
    stream << text.str();
}

void Document2x_t::GetKmlGroundOverlay(const std::wstring& baseFolder,
                                       const odb::GroundOverlayMap_t& records)
{
    xml::Vector_t<kml22::GroundOverlayType> overlays;
    for (const auto& [id, record] : records)
    {
        overlays.emplace_back();
        KmlGroundOverlay(baseFolder, id, record, overlays.back());
    }
    mGroundOverlays = std::move(overlays);
}

void Document2x_t::KmlGroundOverlay(const std::wstring& baseFolder,
                                    const odb::KmlGroundOverlayId_t&,
                                    const odb::KmlGroundOverlay_t& record,
                                    kml22::GroundOverlayType& element) const
{
    if (record.Altitude().IsKnown())
        element.altitude(record.Altitude().Value());
    if (record.AltitudeMode().IsKnown())
        element.altitudeMode(AltitudeModeElement(record.AltitudeMode().Value()));
    if (record.LatLonBox().IsKnown())
        element.LatLonBox(BoxElement(record.LatLonBox().Value()));
    if (record.DrawOrder().IsKnown())
        element.drawOrder(record.DrawOrder().Value());
    if (record.Icon().IsKnown())
        element.Icon(IconElement(record, baseFolder));
    if (record.Name().IsKnown())
        element.name(record.Name().Value());
    if (record.Address().IsKnown())
        element.address(record.Address().Value());
    if (record.PhoneNumber().IsKnown())
        element.phoneNumber(record.PhoneNumber().Value());
    if (record.Description().IsKnown())
        element.description(record.Description().Value());
    if (record.Snippet().IsKnown())
        element.Snippet(kml22::SnippetType(record.Snippet().Value()));
    element.visibility(record.Visibility());
    if (record.Open().IsKnown())
        element.open(record.Open().Value());
}

void Document2x_t::BuildKmlGroundOverlay(std::vector<odb::KmlGroundOverlay_t>& records,
                                         std::set<std::wstring>& localImages,
                                         const std::wstring& kmlPath,
                                         const std::wstring& downloadFolder) const
{
    const std::wstring imageFolder = win::WPath_t(kmlPath).Folder();
    for (const kml22::GroundOverlayType& element : mGroundOverlays)
    {
        glo::Optional_t<odb::DegreesBox_t> box;
        if (element.LatLonBox().present())
            box = BoxRecord(element.LatLonBox().get());
        glo::Optional_t<std::int32_t> drawOrder = Known<std::int32_t>(element.drawOrder());
        odb::KmlGroundOverlay_t record(
            Known<std::wstring>(element.name()), Known<bool>(element.visibility()),
            Known<bool>(element.open()), Known<std::wstring>(element.address()),
            Known<std::wstring>(element.phoneNumber()),
            element.Snippet().present()
                ? glo::Optional_t<std::wstring>(std::wstring(element.Snippet().get()))
                : glo::Optional_t<std::wstring>(),
            Known<std::wstring>(element.description()), {}, Known<std::wstring>(element.styleUrl()),
            {}, drawOrder, box);
        record.FilePath(kmlPath);
        if (element.Icon().present())
        {
            const Icon_t icon = IconRecord(element.Icon().get());
            if (!icon.href.IsKnown())
                continue;
            const std::wstring local = win::NormalizePath(imageFolder + L"/" + icon.href.Value());
            if (win::FileExists(local) && win::LiesStrictlyInside(imageFolder, local))
            {
                localImages.insert(local);
            }
            else
            {
                const std::optional<std::wstring> name = DownloadName(icon.href.Value());
                if (!name)
                    continue;
                record.ImagePath(win::NormalizePath(downloadFolder + L"/" + *name), true, true);
            }
            record.Icon(icon);
        }
        if (element.altitude().present())
            record.Altitude(element.altitude().get());
        if (element.altitudeMode().present())
            record.AltitudeMode(AltitudeModeRecord(element.altitudeMode().get()));
        records.push_back(record);
    }
}

void Document2x_t::AddWarnings(const std::vector<std::wstring>& warnings)
{
    mWarnings.insert(mWarnings.end(), warnings.begin(), warnings.end());
}
} // namespace kml
