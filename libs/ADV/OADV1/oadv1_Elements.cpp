/*
 * Binds each element below the root to its DOM node in both directions. A reading constructor
 * checks its node and then fetches its members by name through the reading helpers, which throw
 * before the object exists; a value constructor copies its arguments and checks nothing itself.
 * For nested elements the helpers call the reading constructors here in turn, so one read descends
 * the tree. AttachChildNodes uses the same names in the same sequence, so a name or position
 * changed on one side must change on the other.
 */
#include "ADV/OADV1/oadv1_Elements.h"

#include "ADV/OADV1/oadv1_Reading.h"

namespace oadv1
{
using reading::Children;
using reading::Optional;
using reading::Repeated;
using reading::Required;

// The depth check is evaluated as an argument of the wildcards' constructor, so it runs before an
// extension element is bound; a nested adventure could otherwise lead back here without limit.
// Children is not called, because elements under other prefixes belong in this slot.
Extensions_t::Extensions_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : mWildcards(reading::ExtensionSlot(node), stream)
{
}

void Extensions_t::AttachChildNodes(xml::DomElement_t& element) const
{
    mWildcards.MakeWildcardNodes(element);
}

StartPosition_t::StartPosition_t(const LatitudeType_t& lat, const LongitudeType_t& lon,
                                 const xml::Optional_t<Extensions_t>& extensions)
    : mLat(lat), mLon(lon), mExtensions(extensions)
{
}

// Members are initialised in declaration order, so Children, wrapped around the node of the first
// one, checks the prefix of every child element before the first lookup by name. A member declared
// ahead of mLat would have to take over that call. The element classes below follow the same
// pattern.
StartPosition_t::StartPosition_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : mLat(Required<LatitudeType_t>(Children(node), L"Lat", stream)),
      mLon(Required<LongitudeType_t>(node, L"Lon", stream)),
      mExtensions(Optional<Extensions_t>(node, L"Extensions", stream))
{
}

void StartPosition_t::AttachChildNodes(xml::DomElement_t& element) const
{
    mLat.AttachNodeTree(element, L"Lat");
    // The override in LongitudeType_t does the writing, so a value read as 179.99999999 goes out
    // as 179.9999999 and not as 180.0000000.
    mLon.AttachNodeTree(element, L"Lon");
    mExtensions.AttachNodeTree(element, L"Extensions");
}

Comment_t::Comment_t(const xml::Optional_t<String_t>& reviewer,
                     const xml::Optional_t<DateTime_t>& timeStamp,
                     const xml::Optional_t<String_t>& title, const String_t& text,
                     const xml::Optional_t<String_t>& url,
                     const xml::Optional_t<Extensions_t>& extensions)
    : mReviewer(reviewer), mTimeStamp(timeStamp), mTitle(title), mText(text), mUrl(url),
      mExtensions(extensions)
{
}

// Children runs even when there is no Reviewer, since the argument is evaluated before Optional
// looks for the name. An absent optional child leaves its member unknown, while a missing Text
// throws.
Comment_t::Comment_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : mReviewer(Optional<String_t>(Children(node), L"Reviewer", stream)),
      mTimeStamp(Optional<DateTime_t>(node, L"TimeStamp", stream)),
      mTitle(Optional<String_t>(node, L"Title", stream)),
      mText(Required<String_t>(node, L"Text", stream)),
      mUrl(Optional<String_t>(node, L"URL", stream)),
      mExtensions(Optional<Extensions_t>(node, L"Extensions", stream))
{
}

void Comment_t::AttachChildNodes(xml::DomElement_t& element) const
{
    mReviewer.AttachNodeTree(element, L"Reviewer");
    mTimeStamp.AttachNodeTree(element, L"TimeStamp");
    mTitle.AttachNodeTree(element, L"Title");
    mText.AttachNodeTree(element, L"Text");
    mUrl.AttachNodeTree(element, L"URL");
    mExtensions.AttachNodeTree(element, L"Extensions");
}

Waypoint_t::Waypoint_t(const String_t& id, const UnsignedInt_t& distanceFromOrigin,
                       const xml::Optional_t<Extensions_t>& extensions,
                       const xml::Optional_t<String_t>& wptType)
    : mId(id), mDistanceFromOrigin(distanceFromOrigin), mExtensions(extensions), mWptType(wptType)
{
}

// WptType is an attribute, so it is looked up apart from the child elements that Children
// examines. Without it the member stays unknown and the waypoint is still read.
Waypoint_t::Waypoint_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : mId(Required<String_t>(Children(node), L"ID", stream)),
      mDistanceFromOrigin(Required<UnsignedInt_t>(node, L"DistanceFromOrigin", stream)),
      mExtensions(Optional<Extensions_t>(node, L"Extensions", stream)),
      mWptType(reading::Attribute<String_t>(node, L"WptType", stream))
{
}

void Waypoint_t::AttachChildNodes(xml::DomElement_t& element) const
{
    mId.AttachNodeTree(element, L"ID");
    mDistanceFromOrigin.AttachNodeTree(element, L"DistanceFromOrigin");
    mExtensions.AttachNodeTree(element, L"Extensions");
    mWptType.MakeAttributeNode(element, L"WptType");
}

Order_t::Order_t(const xml::Vector_t<Waypoint_t>& waypoints,
                 const xml::Optional_t<Extensions_t>& extensions)
    : mWaypoints(waypoints), mExtensions(extensions)
{
}

// Finding no "Waypoints" child gives an empty vector, not a refusal.
Order_t::Order_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : mWaypoints(Repeated<Waypoint_t>(Children(node), L"Waypoints", stream)),
      mExtensions(Optional<Extensions_t>(node, L"Extensions", stream))
{
}

void Order_t::AttachChildNodes(xml::DomElement_t& element) const
{
    // Two waypoints give two sibling "Waypoints" elements, with "Extensions" after them.
    mWaypoints.AttachNodeTrees(element, L"Waypoints");
    mExtensions.AttachNodeTree(element, L"Extensions");
}

CoverPhoto_t::CoverPhoto_t(const String_t& id, const String_t& fileName,
                           const xml::Optional_t<Extensions_t>& extensions)
    : mId(id), mFileName(fileName), mExtensions(extensions)
{
}

// A photo lacking both ID and FileName is refused for its ID, because mId is initialised first.
CoverPhoto_t::CoverPhoto_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : mId(Required<String_t>(Children(node), L"ID", stream)),
      mFileName(Required<String_t>(node, L"FileName", stream)),
      mExtensions(Optional<Extensions_t>(node, L"Extensions", stream))
{
}

void CoverPhoto_t::AttachChildNodes(xml::DomElement_t& element) const
{
    mId.AttachNodeTree(element, L"ID");
    mFileName.AttachNodeTree(element, L"FileName");
    mExtensions.AttachNodeTree(element, L"Extensions");
}

Tags_t::Tags_t(const xml::Vector_t<String_t>& tags, const xml::Optional_t<Extensions_t>& extensions)
    : mTag(tags), mExtensions(extensions)
{
}

// A single "Tag" that cannot be bound refuses the whole list, as the exception leaves Repeated
// before the vector is returned.
Tags_t::Tags_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : mTag(Repeated<String_t>(Children(node), L"Tag", stream)),
      mExtensions(Optional<Extensions_t>(node, L"Extensions", stream))
{
}

void Tags_t::AttachChildNodes(xml::DomElement_t& element) const
{
    mTag.AttachNodeTrees(element, L"Tag");
    mExtensions.AttachNodeTree(element, L"Extensions");
}

// No test for empty text is needed here: NonZeroToken_t makes it when built from a String_t.
Item_t::Item_t(const NonZeroToken_t& dataType, const String_t& location,
               const xml::Optional_t<Extensions_t>& extensions)
    : mDataType(dataType), mLocation(location), mExtensions(extensions)
{
}

Item_t::Item_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : mDataType(Required<NonZeroToken_t>(Children(node), L"DataType", stream)),
      mLocation(Required<String_t>(node, L"Location", stream)),
      mExtensions(Optional<Extensions_t>(node, L"Extensions", stream))
{
}

void Item_t::AttachChildNodes(xml::DomElement_t& element) const
{
    mDataType.AttachNodeTree(element, L"DataType");
    mLocation.AttachNodeTree(element, L"Location");
    mExtensions.AttachNodeTree(element, L"Extensions");
}
} // namespace oadv1
