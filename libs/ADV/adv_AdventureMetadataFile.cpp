// The package's metadata document "metadata.adv": the adventure written as the text of the
// adventure schema's document, in the layout of its binding (libs/ADV/OADV1), and read back
// through the binding. Layout and field rules: docs/adventure-package.md.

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
#include "XML/xml_TextWriter.h"
#include "XML/xml_TypeConverters.h"
#include "XML/xml_XercesString.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace adv
{
namespace
{
using oadv1::String_t;

// One row links a type with its text. Writing and reading search the same table, so a kind added
// there works in both directions.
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
const wchar_t* AdventureWptTypeText(const odb::WaypointType_t& type)
{
    for (const WptTypeText_t& entry : gcWptTypeTexts)
        if (entry.mType == type.Value())
            return entry.mText;
    return nullptr;
}

// Any other text is a plain waypoint.
odb::WaypointType_t AdventureWptTypeFromString(const std::wstring& text)
{
    // The comparison is exact: "Photo" gives GeotaggedPhoto, while "photo" falls through to a user
    // waypoint.
    for (const WptTypeText_t& entry : gcWptTypeTexts)
        if (text == entry.mText)
            return entry.mType;
    return odb::WaypointType_t::UserWaypoint;
}

const xml::Namespaces_t& AdventureNamespaces()
{
    // Built once, on the first call, and shared from then on, so the schema resource is not loaded
    // for each document read.
    static const xml::Namespaces_t scTable =
        oadv1::Namespaces(win::ResourceId_t(L"OrveltAdventurev1.xsd"));
    return scTable;
}

// The text of a string element.
xml::XercesString_t Text(const std::wstring& text)
{
    return xml::stringConverter_t::DataToText(text);
}

std::wstring TextOrAbsent(const xml::Optional_t<String_t>& value, const std::wstring& absent)
{
    // Called with an empty string for absent, this makes a missing element and an empty one look
    // the same to the reader.
    return value.IsKnown() ? value.Value().Value() : absent;
}

// Runs the write of the document at the path; its failures become adv::FailedWrite_t.
template <class Write>
void AdvFileWritten(const std::string& id, const std::wstring& path, Write write)
{
    // Callers have one exception type to handle. A glo::Exception_t passes its reason on; anything
    // else arrives with an empty one.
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
    // Only FileNotRead_t is translated here; other exceptions leave as they are.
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

// The shorter overloads fill in what they were not given, namely the adventure's own path,
// waypoint order and list of device files, and end in the one that writes.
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
                       // The document is an argument, so it is complete before the replacement
                       // starts: a value refused while building it leaves the existing file as it
                       // was. Being built inside the lambda, such a refusal also becomes a
                       // FailedWrite_t.
                       win::SafeReplaceBytes(path, AdvDocument(order, files));
                   });
}

void Adventure_t::WritePackageAdvFile(const std::wstring& path, const WaypointOrder_t& order,
                                      const UserDataFiles_t& files) const
{
    // The path is relative to the package root and is joined to it without a separator here, so it
    // has to begin with a slash, as in "/metadata.adv".
    AdvFileWritten(mId, mRootFolderPath + path,
                   [&]
                   { win::ReplacePackageFile(mRootFolderPath, path, AdvDocument(order, files)); });
}

// Written straight as text, in the order and form of the binding's elements (oadv1): the
// document of an adventure with thousands of waypoints costs no tree of them.
std::string Adventure_t::AdvDocument(const WaypointOrder_t& order,
                                     const UserDataFiles_t& files) const
{
    xml::TextWriter_t out("Adventure", oadv1::gXmlNamespace);
    out.Element("GlobalId", Text(glo::FromUtf8(mId)));
    const std::wstring serverId = glo::FromUtf8(mServerId);
    // The server id is optional in the document, and no empty element is written for an adventure
    // without one.
    if (!serverId.empty())
        out.Element("ServerId", Text(serverId));
    out.Element("Name", Text(mMetadata.Title()));
    // The list comes from the caller and may differ from mDeviceUserDataFiles; only the shorter
    // WriteAdvFile overloads pass the member.
    for (const UserDataFile_t& file : files)
    {
        // The type's check refuses an empty one.
        const oadv1::NonZeroToken_t dataType{String_t(file.first)};
        out.Start("Item");
        out.Element("DataType", Text(dataType.Value()));
        out.Element("Location", Text(file.second));
        out.End();
    }
    // At most one of the two author elements is written, and the display name wins. With the id
    // "X1" and the name "Ann" only AuthorDisplayName appears, so the id does not come back when
    // the document is read.
    if (mAuthorDisplayName.empty() && !mAuthorId.empty())
        out.Element("Author", Text(mAuthorId));
    if (!mAuthorDisplayName.empty())
        out.Element("AuthorDisplayName", Text(mAuthorDisplayName));
    out.Element("Description", Text(mMetadata.Description()));

    // Both coordinates pass through the binding's own types before the StartPosition element is
    // opened.
    const oadv1::LatitudeType_t lat(oadv1::Decimal_t(mStartPosition.LatDegrees()));
    const oadv1::LongitudeType_t lon(oadv1::Decimal_t(mStartPosition.LonDegrees()));
    out.Start("StartPosition");
    out.Element("Lat", xml::decimalConverter_t::DataToText(lat.Value()));
    out.Element("Lon", lon.Text());
    out.End();

    out.Element("Activity", Text(mMetadata.Type()));
    out.Element("Distance", xml::unsignedIntConverter_t::DataToText(mLength));
    // Left out when unknown, as are ascent and descent below, so a reader can tell an unknown
    // value from a measured 0.
    if (mDuration.IsKnown())
        out.Element("Duration", xml::decimalConverter_t::DataToText(mDuration.Value().Seconds()));
    if (mAscent.IsKnown())
        out.Element("Ascent", xml::decimalConverter_t::DataToText(mAscent.Value()));
    if (mDescent.IsKnown())
        out.Element("Descent", xml::decimalConverter_t::DataToText(mDescent.Value()));
    // The type's check refuses 0.
    const oadv1::PositiveInteger_t difficulty(mMetadata.Difficulty());
    out.Element("Difficulty", xml::positiveIntegerConverter_t::DataToText(difficulty.Value()));
    if (mOverallRating.IsKnown())
        out.Element("Rating", xml::floatConverter_t::DataToText(mOverallRating.Value()));
    // Written in every case, unlike the rating: an adventure nobody has rated has 0 here and no
    // Rating element.
    out.Element("NumRatings", xml::unsignedIntConverter_t::DataToText(mRatingsCount));
    out.Element("MainTrackId", Text(mMetadata.MainTrackId().Name()));

    // An empty list leaves out the whole element. The reader turns a missing Tags element into an
    // empty list, so nothing is lost.
    if (!mMetadata.Tags().empty())
    {
        out.Start("Tags");
        for (const std::wstring& tag : mMetadata.Tags())
            out.Element("Tag", Text(tag));
        out.End();
    }
    if (!mDeviceName.empty())
        out.Element("DeviceName", Text(mDeviceName));

    if (!order.empty())
    {
        out.Start("WaypointOrder");
        for (const WaypointOrderItem_t& item : order.get<WaypointOrderByIndexTag_t>())
        {
            odb::WaypointType_t type = item.mWptId.Type();
            // An entry may carry type 0 for a waypoint stored as a photo, video or
            // annotation: the stored key tells.
            if (type.Value() == odb::WaypointType_t::UserWaypoint)
            {
                // Only the type written to the document is taken from the stored key; the entry in
                // the order is left unchanged.
                const auto stored = mDatabase.wpt_find(item.mWptId);
                if (stored != mDatabase.wpt_end())
                    type = stored->first.Type();
            }
            const wchar_t* const kind = AdventureWptTypeText(type);
            // Without the attribute the reader assumes a user waypoint, so a plain waypoint
            // survives writing and reading.
            if (kind != nullptr)
                out.Start("Waypoints", "WptType", xml::WideToXerces(kind));
            else
                out.Start("Waypoints");
            out.Element("ID", Text(item.mWptId.Name()));
            out.Element("DistanceFromOrigin", xml::unsignedIntConverter_t::DataToText(item.mOrder));
            out.End();
        }
        out.End();
    }

    if (mMetadata.CoverPhotoId().IsKnown())
    {
        // The cover is written only while its waypoint is still in the database with a photo. If
        // it was deleted, the element is left out and the adventure reads back without a cover.
        const auto cover = mDatabase.wpt_find(mMetadata.CoverPhotoId().Value());
        if (cover != mDatabase.wpt_end() && cover->second.HasPhoto())
        {
            out.Start("CoverPhoto");
            out.Element("ID", Text(mMetadata.CoverPhotoId().Value().Name()));
            // Only the file's own name goes into the document: "/p/photos/lake.jpg" is written as
            // "lake.jpg", free of the folder it has on this computer.
            out.Element("FileName", Text(win::WPath_t(cover->second.PhotoPath()).BaseExtension()));
            out.End();
        }
    }

    for (const Comment_t& comment : mComments)
    {
        out.Start("Comment");
        if (!comment.Reviewer().empty())
            out.Element("Reviewer", Text(comment.Reviewer()));
        if (comment.TimeStamp().IsKnown())
            out.Element("TimeStamp",
                        xml::dateTimeConverter_t::DataToText(comment.TimeStamp().Value()));
        if (!comment.Title().empty())
            out.Element("Title", Text(comment.Title()));
        // The text is written even when empty, since the reader takes it without asking whether it
        // is there. The comment's other fields are optional on both sides.
        out.Element("Text", Text(comment.Text()));
        if (!comment.URL().empty())
            out.Element("URL", Text(comment.URL()));
        out.End();
    }
    if (mDatePosted.IsKnown())
        out.Element("DatePosted", xml::dateTimeConverter_t::DataToText(mDatePosted.Value()));
    return out.Finish();
}

void Adventure_t::ReadAdvFileImpl(const std::wstring& path)
{
    // Read before the try, so that the FailedRead_t thrown by MetadataBytes goes out as it is and
    // is not wrapped a second time.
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

        // A document without a server id leaves mServerId as it was, whereas the other optional
        // fields are reset when missing.
        if (root.ServerId().IsKnown())
            mServerId = glo::Utf8(root.ServerId().Value().Value());
        mId = adventureId;
        // The document has only the main track's name; its type is taken to be UserTrack, as in
        // freshly made metadata.
        mMetadata.MainTrackId(
            odb::TrackId_t(odb::Name_t(root.MainTrackId().Value()), odb::TrackType_t::UserTrack));
        mMetadata.Description(root.Description().Value());
        mMetadata.Title(root.Name().Value());
        mMetadata.Type(root.Activity().Value());
        // Starts empty, so a document without tags clears the ones held before.
        std::vector<std::wstring> tags;
        if (root.Tags().IsKnown())
            for (const String_t& tag : root.Tags().Value().Tag())
                tags.push_back(tag.Value());
        mMetadata.Tags(tags);
        mMetadata.Difficulty(root.Difficulty().Value());
        mDeviceName = TextOrAbsent(root.DeviceName(), std::wstring());
        mAuthorDisplayName = TextOrAbsent(root.AuthorDisplayName(), std::wstring());
        // The author id is held in upper case whatever the document's spelling: "ab12" becomes
        // "AB12".
        mAuthorId = UpperCase(TextOrAbsent(root.Author(), std::wstring()));
        // A missing rating clears an earlier one, and a missing count below becomes 0.
        mOverallRating = root.Rating().IsKnown() ? glo::Optional_t<float>(root.Rating().Value())
                                                 : glo::Optional_t<float>();
        mRatingsCount = root.NumRatings().IsKnown() ? root.NumRatings().Value().Value() : 0;

        // The elements are appended one by one, so the list is emptied first; otherwise a second
        // read would double the comments.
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
        // The document gives the cover's name only, and the type GeotaggedPhoto is added here. The
        // FileName written beside it is not used.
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
            // Only photo entries are collected, as the set is asked only about photos. It must be
            // filled before the waypoint order is read below.
            if (item.DataType().Value() == gcDeviceDataTypeGeotaggedPhotos)
                photoLocations.insert(item.Location().Value());
        }

        mWaypointOrder->clear();
        if (root.WaypointOrder().IsKnown())
            for (const oadv1::Waypoint_t& element : root.WaypointOrder().Value().Waypoints())
            {
                // A missing attribute means a user waypoint, the counterpart of AdvDocument
                // leaving it out.
                const odb::WaypointType_t type =
                    element.WptType().IsKnown()
                        ? AdventureWptTypeFromString(element.WptType().Value().Value())
                        : odb::WaypointType_t(odb::WaypointType_t::UserWaypoint);
                if (type.IsGeotaggedPhoto())
                {
                    // A photo in the order that no Item lists gets an entry under its assumed file
                    // name: the ID "Lake" looks for "Lake.jpg", and if that location is missing,
                    // it is added to the device files as a geotagged photo.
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
        // Failures of the parser, of the binding and of the id check all end here as FailedRead_t,
        // with their reason kept.
        throw FailedRead_t(__FILE__, __LINE__, path, e.Reason());
    }
    catch (...)
    {
        // Exceptions outside the glo family have no reason to pass on, so it stays empty.
        throw FailedRead_t(__FILE__, __LINE__, path, std::wstring());
    }
}
} // namespace adv
