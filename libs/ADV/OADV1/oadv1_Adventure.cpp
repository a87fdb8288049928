/*
 * Turns an adventure between its XML element and a typed object, and registers the class for its
 * XML namespace. One constructor takes finished values, the other reads them from a DOM node, and
 * AttachChildNodes writes them back as child elements. Reading and writing share no table of
 * names: each spells out the same 24 elements in the same order, so a change to one has to be made
 * in the other too.
 */
#include "ADV/OADV1/oadv1_Adventure.h"

#include "ADV/OADV1/oadv1_Reading.h"

namespace oadv1
{
using reading::Optional;
using reading::Repeated;
using reading::Required;

// The parameter types tell how often an element may occur: a plain value exactly once, an
// Optional_t at most once, a Vector_t any number of times. Neighbours often share a type, such as
// duration, ascent and descent or author and authorDisplayName, so the compiler does not notice
// swapped arguments.
Adventure_t::Adventure_t(
    const String_t& globalId, const xml::Optional_t<String_t>& serverId, const String_t& name,
    const xml::Vector_t<Item_t>& item, const xml::Optional_t<String_t>& author,
    const xml::Optional_t<String_t>& authorDisplayName, const String_t& description,
    const xml::Optional_t<StartPosition_t>& startPosition, const String_t& activity,
    const xml::Optional_t<UnsignedInt_t>& distance, const xml::Optional_t<Decimal_t>& duration,
    const xml::Optional_t<Decimal_t>& ascent, const xml::Optional_t<Decimal_t>& descent,
    const PositiveInteger_t& difficulty, const xml::Optional_t<Float_t>& rating,
    const xml::Optional_t<UnsignedInt_t>& numRatings, const String_t& mainTrackId,
    const xml::Optional_t<Tags_t>& tags, const xml::Optional_t<String_t>& deviceName,
    const xml::Optional_t<Order_t>& waypointOrder, const xml::Optional_t<CoverPhoto_t>& coverPhoto,
    const xml::Vector_t<Comment_t>& comment, const xml::Optional_t<DateTime_t>& datePosted,
    const xml::Optional_t<Extensions_t>& extensions, const xml::OptXercesString_t& schemaLocation,
    const xml::OptXercesString_t& prefix)
    : xml::Wildcard_t(xml::OptXercesString_t(gXmlNamespace), schemaLocation, prefix),
      mGlobalId(globalId), mServerId(serverId), mName(name), mItem(item), mAuthor(author),
      mAuthorDisplayName(authorDisplayName), mDescription(description),
      mStartPosition(startPosition), mActivity(activity), mDistance(distance), mDuration(duration),
      mAscent(ascent), mDescent(descent), mDifficulty(difficulty), mRating(rating),
      mNumRatings(numRatings), mMainTrackId(mainTrackId), mTags(tags), mDeviceName(deviceName),
      mWaypointOrder(waypointOrder), mCoverPhoto(coverPhoto), mComment(comment),
      mDatePosted(datePosted), mExtensions(extensions)
{
}

// Reads each member from the child element named beside it, through Required, Optional or
// Repeated. Six are required: GlobalId, Name, Description, Activity, Difficulty and MainTrackId.
// Item and Comment may repeat, and the other sixteen are optional. The choice has to match the
// member's type, so making an element optional means changing both constructors and the class. The
// base is built first, from the node's children, before any member is read.
Adventure_t::Adventure_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(reading::Children(node)),
      mGlobalId(Required<String_t>(node, L"GlobalId", stream)),
      mServerId(Optional<String_t>(node, L"ServerId", stream)),
      mName(Required<String_t>(node, L"Name", stream)),
      mItem(Repeated<Item_t>(node, L"Item", stream)),
      mAuthor(Optional<String_t>(node, L"Author", stream)),
      mAuthorDisplayName(Optional<String_t>(node, L"AuthorDisplayName", stream)),
      mDescription(Required<String_t>(node, L"Description", stream)),
      mStartPosition(Optional<StartPosition_t>(node, L"StartPosition", stream)),
      mActivity(Required<String_t>(node, L"Activity", stream)),
      mDistance(Optional<UnsignedInt_t>(node, L"Distance", stream)),
      mDuration(Optional<Decimal_t>(node, L"Duration", stream)),
      mAscent(Optional<Decimal_t>(node, L"Ascent", stream)),
      mDescent(Optional<Decimal_t>(node, L"Descent", stream)),
      mDifficulty(Required<PositiveInteger_t>(node, L"Difficulty", stream)),
      mRating(Optional<Float_t>(node, L"Rating", stream)),
      mNumRatings(Optional<UnsignedInt_t>(node, L"NumRatings", stream)),
      mMainTrackId(Required<String_t>(node, L"MainTrackId", stream)),
      mTags(Optional<Tags_t>(node, L"Tags", stream)),
      mDeviceName(Optional<String_t>(node, L"DeviceName", stream)),
      mWaypointOrder(Optional<Order_t>(node, L"WaypointOrder", stream)),
      mCoverPhoto(Optional<CoverPhoto_t>(node, L"CoverPhoto", stream)),
      mComment(Repeated<Comment_t>(node, L"Comment", stream)),
      mDatePosted(Optional<DateTime_t>(node, L"DatePosted", stream)),
      mExtensions(Optional<Extensions_t>(node, L"Extensions", stream))
{
}

// Writes the members under the names the reading constructor looks for. A name changed here alone
// would produce files whose element is not found again when read. Keep the order of the calls as
// well, since the order of child elements counts in XML and in schemas that declare a sequence.
void Adventure_t::AttachChildNodes(xml::DomElement_t& element) const
{
    mGlobalId.AttachNodeTree(element, L"GlobalId");
    mServerId.AttachNodeTree(element, L"ServerId");
    mName.AttachNodeTree(element, L"Name");
    // Item and Comment are vectors and go through AttachNodeTrees, the plural form; the single
    // members use AttachNodeTree.
    mItem.AttachNodeTrees(element, L"Item");
    mAuthor.AttachNodeTree(element, L"Author");
    mAuthorDisplayName.AttachNodeTree(element, L"AuthorDisplayName");
    mDescription.AttachNodeTree(element, L"Description");
    mStartPosition.AttachNodeTree(element, L"StartPosition");
    mActivity.AttachNodeTree(element, L"Activity");
    mDistance.AttachNodeTree(element, L"Distance");
    mDuration.AttachNodeTree(element, L"Duration");
    mAscent.AttachNodeTree(element, L"Ascent");
    mDescent.AttachNodeTree(element, L"Descent");
    mDifficulty.AttachNodeTree(element, L"Difficulty");
    mRating.AttachNodeTree(element, L"Rating");
    mNumRatings.AttachNodeTree(element, L"NumRatings");
    mMainTrackId.AttachNodeTree(element, L"MainTrackId");
    mTags.AttachNodeTree(element, L"Tags");
    mDeviceName.AttachNodeTree(element, L"DeviceName");
    mWaypointOrder.AttachNodeTree(element, L"WaypointOrder");
    mCoverPhoto.AttachNodeTree(element, L"CoverPhoto");
    mComment.AttachNodeTrees(element, L"Comment");
    mDatePosted.AttachNodeTree(element, L"DatePosted");
    mExtensions.AttachNodeTree(element, L"Extensions");
}

// Builds the table that leads from a namespace and an element name to the factory for the class.
// Adventure_t is the only class registered; nested types such as Item_t and Tags_t need no entry
// here, because the reading constructor names their types itself.
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    xml::Namespaces_t table;
    // The index creates the entry for the namespace, and the reference fills it in place, so
    // factories and schema end up in the returned table.
    xml::Classes_t& classes = table[gXmlNamespace];
    classes.factories[Adventure_t::ClassNodeName()] =
        glo::SmartPtr_t<xml::WildcardFactoryBase_t>(new xml::WildcardFactory_t<Adventure_t>());
    // The schema is the caller's choice and is kept next to the factories of the namespace it
    // belongs to.
    classes.schema = schema;
    return table;
}
} // namespace oadv1
