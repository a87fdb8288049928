#pragma once
// The root element "Adventure" of the adventure metadata document ("metadata.adv"), and the
// namespace table that reads it. The document's layout is in docs/adventure-metadata.md.
//
// Reading: oadv1::Namespaces(win::ResourceId_t(L"OrveltAdventurev1.xsd")) given to an
// xml::IFileStream_t, an xml::Document_t read from it, Get<oadv1::Adventure_t>(). Writing: an
// Adventure_t from its members, Write to an xml::OFileStream_t.

#include "ADV/OADV1/oadv1_Elements.h"

#include "XML/xml_Classes.h"
#include "XML/xml_Wildcard.h"

#include "WIN/win_ResourceId.h"

namespace oadv1
{
class Adventure_t : public xml::Wildcard_t
{
public:
    // The members in element order, then the schema location (written as
    // "xsi:schemaLocation" when known) and the prefix of every element (the default namespace
    // when unknown). The namespace is gXmlNamespace.
    Adventure_t(const String_t& globalId, const xml::Optional_t<String_t>& serverId,
                const String_t& name, const xml::Vector_t<Item_t>& item,
                const xml::Optional_t<String_t>& author,
                const xml::Optional_t<String_t>& authorDisplayName, const String_t& description,
                const xml::Optional_t<StartPosition_t>& startPosition, const String_t& activity,
                const xml::Optional_t<UnsignedInt_t>& distance,
                const xml::Optional_t<Decimal_t>& duration,
                const xml::Optional_t<Decimal_t>& ascent, const xml::Optional_t<Decimal_t>& descent,
                const PositiveInteger_t& difficulty, const xml::Optional_t<Float_t>& rating,
                const xml::Optional_t<UnsignedInt_t>& numRatings, const String_t& mainTrackId,
                const xml::Optional_t<Tags_t>& tags, const xml::Optional_t<String_t>& deviceName,
                const xml::Optional_t<Order_t>& waypointOrder,
                const xml::Optional_t<CoverPhoto_t>& coverPhoto,
                const xml::Vector_t<Comment_t>& comment,
                const xml::Optional_t<DateTime_t>& datePosted,
                const xml::Optional_t<Extensions_t>& extensions,
                const xml::OptXercesString_t& schemaLocation = xml::OptXercesString_t(),
                const xml::OptXercesString_t& prefix = xml::OptXercesString_t());
    // Keeps the element's namespace and prefix; the schema location stays unknown.
    Adventure_t(const xercesc::DOMNode* node, xml::IStream_t& stream);

    // "Adventure".
    static xml::XercesString_t ClassNodeName() { return u"Adventure"; }
    xml::XercesString_t LocalName() const override { return ClassNodeName(); }
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const String_t& GlobalId() const { return mGlobalId; }
    const xml::Optional_t<String_t>& ServerId() const { return mServerId; }
    const String_t& Name() const { return mName; }
    const xml::Vector_t<Item_t>& Item() const { return mItem; }
    const xml::Optional_t<String_t>& Author() const { return mAuthor; }
    const xml::Optional_t<String_t>& AuthorDisplayName() const { return mAuthorDisplayName; }
    const String_t& Description() const { return mDescription; }
    const xml::Optional_t<StartPosition_t>& StartPosition() const { return mStartPosition; }
    const String_t& Activity() const { return mActivity; }
    const xml::Optional_t<UnsignedInt_t>& Distance() const { return mDistance; }
    const xml::Optional_t<Decimal_t>& Duration() const { return mDuration; }
    const xml::Optional_t<Decimal_t>& Ascent() const { return mAscent; }
    const xml::Optional_t<Decimal_t>& Descent() const { return mDescent; }
    const PositiveInteger_t& Difficulty() const { return mDifficulty; }
    const xml::Optional_t<Float_t>& Rating() const { return mRating; }
    const xml::Optional_t<UnsignedInt_t>& NumRatings() const { return mNumRatings; }
    const String_t& MainTrackId() const { return mMainTrackId; }
    const xml::Optional_t<Tags_t>& Tags() const { return mTags; }
    const xml::Optional_t<String_t>& DeviceName() const { return mDeviceName; }
    const xml::Optional_t<Order_t>& WaypointOrder() const { return mWaypointOrder; }
    const xml::Optional_t<CoverPhoto_t>& CoverPhoto() const { return mCoverPhoto; }
    const xml::Vector_t<Comment_t>& Comment() const { return mComment; }
    const xml::Optional_t<DateTime_t>& DatePosted() const { return mDatePosted; }
    const xml::Optional_t<Extensions_t>& Extensions() const { return mExtensions; }

private:
    String_t mGlobalId;
    xml::Optional_t<String_t> mServerId;
    String_t mName;
    xml::Vector_t<Item_t> mItem;
    xml::Optional_t<String_t> mAuthor;
    xml::Optional_t<String_t> mAuthorDisplayName;
    String_t mDescription;
    xml::Optional_t<StartPosition_t> mStartPosition;
    String_t mActivity;
    xml::Optional_t<UnsignedInt_t> mDistance;
    xml::Optional_t<Decimal_t> mDuration;
    xml::Optional_t<Decimal_t> mAscent;
    xml::Optional_t<Decimal_t> mDescent;
    PositiveInteger_t mDifficulty;
    xml::Optional_t<Float_t> mRating;
    xml::Optional_t<UnsignedInt_t> mNumRatings;
    String_t mMainTrackId;
    xml::Optional_t<Tags_t> mTags;
    xml::Optional_t<String_t> mDeviceName;
    xml::Optional_t<Order_t> mWaypointOrder;
    xml::Optional_t<CoverPhoto_t> mCoverPhoto;
    xml::Vector_t<Comment_t> mComment;
    xml::Optional_t<DateTime_t> mDatePosted;
    xml::Optional_t<Extensions_t> mExtensions;
};

// A new table on each call: gXmlNamespace validated against the schema resource, with the
// factory of "Adventure" as its one element factory.
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace oadv1
