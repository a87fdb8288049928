// The package's metadata document "metadata.adv": the adventure written into the binding of
// the adventure schema (libs/ADV/OADV1) and read back from it. Layout and field rules:
// docs/adventure-package.md.

#include "ADV/adv_Adventure.h"

#include "ADV/OADV1/oadv1_Adventure.h"
#include "ADV/adv_AdventureId.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageNames.h"
#include "ADV/adv_WaypointOrder.h"
#include "DOC/doc_DocumentFile.h"
#include "DOC/doc_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PackageFolder.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_WPath.h"
#include "XML/xml_Document.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace adv
{
namespace
{
using oadv1::String_t;

struct WptTypeText_t
{
    odb::WaypointType_t::Type_t mType;
    const wchar_t* mText;
};

// The kinds of ordered waypoints that the document names, exact and with case.
constexpr WptTypeText_t gcWptTypeTexts[] = {
    {odb::WaypointType_t::GeotaggedPhoto, L"Photo"},
    {odb::WaypointType_t::Annotation, L"Annotation"},
    {odb::WaypointType_t::Video, L"Video"},
    {odb::WaypointType_t::Geocache, L"Geocache"},
};

// No text for any other type: the attribute is left out.
xml::Optional_t<String_t> AdventureWptTypeString(const odb::WaypointType_t& type)
{
    for (const WptTypeText_t& entry : gcWptTypeTexts)
        if (entry.mType == type.Value())
            return String_t(std::wstring(entry.mText));
    return {};
}

// Any other text is a plain waypoint.
odb::WaypointType_t AdventureWptTypeFromString(const std::wstring& text)
{
    for (const WptTypeText_t& entry : gcWptTypeTexts)
        if (text == entry.mText)
            return entry.mType;
    return odb::WaypointType_t::UserWaypoint;
}

const xml::Namespaces_t& AdventureNamespaces()
{
    static const xml::Namespaces_t scTable =
        oadv1::Namespaces(win::ResourceId_t(L"OrveltAdventurev1.xsd"));
    return scTable;
}

template <class Value, class Converter>
xml::Optional_t<xml::SchemaBuiltIn_t<Converter>> KnownValue(const glo::Optional_t<Value>& value)
{
    if (!value.IsKnown())
        return {};
    return xml::SchemaBuiltIn_t<Converter>(value.Value());
}

xml::Optional_t<String_t> NonEmptyText(const std::wstring& text)
{
    return text.empty() ? xml::Optional_t<String_t>() : xml::Optional_t<String_t>(String_t(text));
}

std::wstring TextOrAbsent(const xml::Optional_t<String_t>& value, const std::wstring& absent)
{
    return value.IsKnown() ? value.Value().Value() : absent;
}

// Runs the write of the document at the path; its failures become adv::FailedWrite_t.
template <class Write>
void AdvFileWritten(const std::string& id, const std::wstring& path, Write write)
{
    try
    {
        write();
    }
    catch (const glo::Exception_t& e)
    {
        throw FailedWrite_t(__FILE__, __LINE__, id, path, e.Reason());
    }
    catch (...)
    {
        throw FailedWrite_t(__FILE__, __LINE__, id, path, std::wstring());
    }
}

// The whole document: a regular file, not a link, of at most gcMaxMetadataFileBytes. A
// missing file fails with no reason.
std::string MetadataBytes(const std::wstring& path)
{
    if (!win::FileExists(path))
        throw FailedRead_t(__FILE__, __LINE__, path, std::wstring());
    try
    {
        const std::vector<unsigned char> bytes =
            doc::ReadDocumentFile(path, gcMaxMetadataFileBytes);
        return std::string(bytes.begin(), bytes.end());
    }
    catch (const doc::FileNotRead_t& e)
    {
        throw FailedRead_t(__FILE__, __LINE__, path, e.Reason());
    }
}
} // namespace

void Adventure_t::WriteAdvFile() const
{
    WriteAdvFile(mAdvFilePath, *mWaypointOrder);
}

void Adventure_t::WriteAdvFile(const std::wstring& path) const
{
    WriteAdvFile(path, *mWaypointOrder);
}

void Adventure_t::WriteAdvFile(const std::wstring& path, const WaypointOrder_t& order) const
{
    WriteAdvFile(path, order, mDeviceUserDataFiles);
}

void Adventure_t::WriteAdvFile(const std::wstring& path, const WaypointOrder_t& order,
                               const UserDataFiles_t& files) const
{
    AdvFileWritten(mId, path,
                   [&]
                   {
                       win::EnsureValidPath(path);
                       win::SafeReplaceBytes(path, AdvDocument(order, files));
                   });
}

void Adventure_t::WritePackageAdvFile(const std::wstring& path, const WaypointOrder_t& order,
                                      const UserDataFiles_t& files) const
{
    AdvFileWritten(mId, mRootFolderPath + path,
                   [&]
                   { win::ReplacePackageFile(mRootFolderPath, path, AdvDocument(order, files)); });
}

std::string Adventure_t::AdvDocument(const WaypointOrder_t& order,
                                     const UserDataFiles_t& files) const
{
    xml::Vector_t<oadv1::Item_t> items;
    for (const UserDataFile_t& file : files)
        items.push_back(
            oadv1::Item_t(oadv1::NonZeroToken_t(String_t(file.first)), String_t(file.second), {}));

    xml::Optional_t<String_t> author;
    if (mAuthorDisplayName.empty() && !mAuthorId.empty())
        author = String_t(mAuthorId);

    const oadv1::StartPosition_t start(
        oadv1::LatitudeType_t(oadv1::Decimal_t(mStartPosition.LatDegrees())),
        oadv1::LongitudeType_t(oadv1::Decimal_t(mStartPosition.LonDegrees())), {});

    xml::Optional_t<oadv1::Decimal_t> duration;
    if (mDuration.IsKnown())
        duration = oadv1::Decimal_t(mDuration.Value().Seconds());

    xml::Optional_t<oadv1::Tags_t> tags;
    if (!mMetadata.Tags().empty())
    {
        xml::Vector_t<String_t> tagValues;
        for (const std::wstring& tag : mMetadata.Tags())
            tagValues.push_back(String_t(tag));
        tags = oadv1::Tags_t(tagValues, {});
    }

    xml::Optional_t<oadv1::Order_t> waypointOrder;
    if (!order.empty())
    {
        xml::Vector_t<oadv1::Waypoint_t> waypoints;
        for (const WaypointOrderItem_t& item : order.get<WaypointOrderByIndexTag_t>())
        {
            odb::WaypointType_t type = item.mWptId.Type();
            // An entry may carry type 0 for a waypoint stored as a photo, video or
            // annotation: the stored key tells.
            if (type.Value() == odb::WaypointType_t::UserWaypoint)
            {
                const auto stored = mDatabase.wpt_find(item.mWptId);
                if (stored != mDatabase.wpt_end())
                    type = stored->first.Type();
            }
            waypoints.push_back(oadv1::Waypoint_t(String_t(item.mWptId.Name()),
                                                  oadv1::UnsignedInt_t(item.mOrder), {},
                                                  AdventureWptTypeString(type)));
        }
        waypointOrder = oadv1::Order_t(waypoints, {});
    }

    xml::Optional_t<oadv1::CoverPhoto_t> coverPhoto;
    if (mMetadata.CoverPhotoId().IsKnown())
    {
        const auto cover = mDatabase.wpt_find(mMetadata.CoverPhotoId().Value());
        if (cover != mDatabase.wpt_end() && cover->second.HasPhoto())
            coverPhoto = oadv1::CoverPhoto_t(
                String_t(mMetadata.CoverPhotoId().Value().Name()),
                String_t(win::WPath_t(cover->second.PhotoPath()).BaseExtension()), {});
    }

    xml::Vector_t<oadv1::Comment_t> comments;
    for (const Comment_t& comment : mComments)
        comments.push_back(
            oadv1::Comment_t(NonEmptyText(comment.Reviewer()),
                             KnownValue<glo::Time_t, xml::dateTimeConverter_t>(comment.TimeStamp()),
                             NonEmptyText(comment.Title()), String_t(comment.Text()),
                             NonEmptyText(comment.URL()), {}));

    const oadv1::Adventure_t root(
        String_t(glo::FromUtf8(mId)), NonEmptyText(glo::FromUtf8(mServerId)),
        String_t(mMetadata.Title()), items, author, NonEmptyText(mAuthorDisplayName),
        String_t(mMetadata.Description()), start, String_t(mMetadata.Type()),
        oadv1::UnsignedInt_t(mLength), duration,
        KnownValue<double, xml::decimalConverter_t>(mAscent),
        KnownValue<double, xml::decimalConverter_t>(mDescent),
        oadv1::PositiveInteger_t(mMetadata.Difficulty()),
        KnownValue<float, xml::floatConverter_t>(mOverallRating),
        oadv1::UnsignedInt_t(mRatingsCount), String_t(mMetadata.MainTrackId().Name()), tags,
        NonEmptyText(mDeviceName), waypointOrder, coverPhoto, comments,
        KnownValue<glo::Time_t, xml::dateTimeConverter_t>(mDatePosted), {});

    xml::OStringStream_t stream;
    root.Write(stream);
    return stream.Str();
}

void Adventure_t::ReadAdvFileImpl(const std::wstring& path)
{
    const std::string bytes = MetadataBytes(path);
    try
    {
        xml::IBytesStream_t stream(bytes, path, AdventureNamespaces());
        xml::Document_t document;
        document.Read(stream);
        const oadv1::Adventure_t& root = document.Get<oadv1::Adventure_t>();

        // The id names the package folder: nothing is taken from a document whose id cannot.
        const std::string adventureId = glo::Utf8(root.GlobalId().Value());
        CheckAdventureId(adventureId, __FILE__, __LINE__);

        if (root.ServerId().IsKnown())
            mServerId = glo::Utf8(root.ServerId().Value().Value());
        mId = adventureId;
        mMetadata.MainTrackId(
            odb::TrackId_t(odb::Name_t(root.MainTrackId().Value()), odb::TrackType_t::UserTrack));
        mMetadata.Description(root.Description().Value());
        mMetadata.Title(root.Name().Value());
        mMetadata.Type(root.Activity().Value());
        std::vector<std::wstring> tags;
        if (root.Tags().IsKnown())
            for (const String_t& tag : root.Tags().Value().Tag())
                tags.push_back(tag.Value());
        mMetadata.Tags(tags);
        mMetadata.Difficulty(root.Difficulty().Value());
        mDeviceName = TextOrAbsent(root.DeviceName(), std::wstring());
        mAuthorDisplayName = TextOrAbsent(root.AuthorDisplayName(), std::wstring());
        mAuthorId = UpperCase(TextOrAbsent(root.Author(), std::wstring()));
        mOverallRating = root.Rating().IsKnown() ? glo::Optional_t<float>(root.Rating().Value())
                                                 : glo::Optional_t<float>();
        mRatingsCount = root.NumRatings().IsKnown() ? root.NumRatings().Value().Value() : 0;

        mComments.clear();
        for (const oadv1::Comment_t& element : root.Comment())
        {
            Comment_t comment;
            comment.Reviewer(TextOrAbsent(element.Reviewer(), std::wstring()));
            if (element.TimeStamp().IsKnown())
                comment.TimeStamp(element.TimeStamp().Value().Value());
            comment.Title(TextOrAbsent(element.Title(), std::wstring()));
            comment.Text(element.Text().Value());
            comment.URL(TextOrAbsent(element.URL(), std::wstring()));
            mComments.push_back(comment);
        }
        mDatePosted = root.DatePosted().IsKnown()
                          ? glo::Optional_t<glo::Time_t>(root.DatePosted().Value().Value())
                          : glo::Optional_t<glo::Time_t>();
        mMetadata.CoverPhotoId(root.CoverPhoto().IsKnown()
                                   ? glo::Optional_t<odb::WaypointId_t>(odb::WaypointId_t(
                                         odb::Name_t(root.CoverPhoto().Value().ID().Value()),
                                         odb::WaypointType_t::GeotaggedPhoto))
                                   : glo::Optional_t<odb::WaypointId_t>());

        mDeviceUserDataFiles.clear();
        // Looked up once per photo of the order.
        std::unordered_set<std::wstring> photoLocations;
        for (const oadv1::Item_t& item : root.Item())
        {
            mDeviceUserDataFiles.emplace_back(item.DataType().Value(), item.Location().Value());
            if (item.DataType().Value() == gcDeviceDataTypeGeotaggedPhotos)
                photoLocations.insert(item.Location().Value());
        }

        mWaypointOrder->clear();
        if (root.WaypointOrder().IsKnown())
            for (const oadv1::Waypoint_t& element : root.WaypointOrder().Value().Waypoints())
            {
                const odb::WaypointType_t type =
                    element.WptType().IsKnown()
                        ? AdventureWptTypeFromString(element.WptType().Value().Value())
                        : odb::WaypointType_t(odb::WaypointType_t::UserWaypoint);
                if (type.IsGeotaggedPhoto())
                {
                    const std::wstring file = element.ID().Value() + L".jpg";
                    if (photoLocations.count(file) == 0)
                        mDeviceUserDataFiles.emplace_back(gcDeviceDataTypeGeotaggedPhotos, file);
                }
                // A later element naming an earlier one's waypoint (names compare without
                // regard to case) is not entered.
                mWaypointOrder->insert(WaypointOrderItem_t(
                    element.DistanceFromOrigin().Value(),
                    odb::WaypointId_t(odb::Name_t(element.ID().Value()), type.Value())));
            }
    }
    catch (const glo::Exception_t& e)
    {
        throw FailedRead_t(__FILE__, __LINE__, path, e.Reason());
    }
    catch (...)
    {
        throw FailedRead_t(__FILE__, __LINE__, path, std::wstring());
    }
}
} // namespace adv
