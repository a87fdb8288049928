#pragma once
// The complex element classes of the adventure metadata document below its root. Each holds
// its children in schema order and writes them in that order, in the namespace and prefix of
// its own element: required values as themselves, optional ones in xml::Optional_t (written
// when known), repeated ones in xml::Vector_t (one element each). Every class also reads
// itself from its element (oadv1_Reading.h) and is copied deeply, except for the extension
// elements, which copies share.

#include "ADV/OADV1/oadv1_Types.h"

#include "XML/xml_Element.h"
#include "XML/xml_Optional.h"
#include "XML/xml_Vector.h"
#include "XML/xml_Wildcards.h"

namespace oadv1
{
// The "Extensions" slot of every element: elements of any namespace, in document order, each
// bound through the reading stream's factories; one without a factory is kept as a
// placeholder that writes nothing back.
class Extensions_t : public xml::Element_t
{
public:
    // No extension element.
    Extensions_t() = default;
    Extensions_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const xml::Wildcards_t& Wildcards() const { return mWildcards; }

private:
    xml::Wildcards_t mWildcards;
};

// "StartPosition": degrees.
class StartPosition_t : public xml::Element_t
{
public:
    StartPosition_t(const LatitudeType_t& lat, const LongitudeType_t& lon,
                    const xml::Optional_t<Extensions_t>& extensions);
    StartPosition_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const LatitudeType_t& Lat() const { return mLat; }
    const LongitudeType_t& Lon() const { return mLon; }
    const xml::Optional_t<Extensions_t>& Extensions() const { return mExtensions; }

private:
    LatitudeType_t mLat;
    LongitudeType_t mLon;
    xml::Optional_t<Extensions_t> mExtensions;
};

// "Comment": one reviewer comment.
class Comment_t : public xml::Element_t
{
public:
    Comment_t(const xml::Optional_t<String_t>& reviewer,
              const xml::Optional_t<DateTime_t>& timeStamp, const xml::Optional_t<String_t>& title,
              const String_t& text, const xml::Optional_t<String_t>& url,
              const xml::Optional_t<Extensions_t>& extensions);
    Comment_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const xml::Optional_t<String_t>& Reviewer() const { return mReviewer; }
    const xml::Optional_t<DateTime_t>& TimeStamp() const { return mTimeStamp; }
    const xml::Optional_t<String_t>& Title() const { return mTitle; }
    const String_t& Text() const { return mText; }
    const xml::Optional_t<String_t>& URL() const { return mUrl; }
    const xml::Optional_t<Extensions_t>& Extensions() const { return mExtensions; }

private:
    xml::Optional_t<String_t> mReviewer;
    xml::Optional_t<DateTime_t> mTimeStamp;
    xml::Optional_t<String_t> mTitle;
    String_t mText;
    xml::Optional_t<String_t> mUrl;
    xml::Optional_t<Extensions_t> mExtensions;
};

// One waypoint of the order, written as an element "Waypoints": its name, its order number
// and, as the attribute "WptType", the text of its kind.
class Waypoint_t : public xml::Element_t
{
public:
    Waypoint_t(const String_t& id, const UnsignedInt_t& distanceFromOrigin,
               const xml::Optional_t<Extensions_t>& extensions,
               const xml::Optional_t<String_t>& wptType);
    Waypoint_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    // The children, then the attribute.
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const String_t& ID() const { return mId; }
    const UnsignedInt_t& DistanceFromOrigin() const { return mDistanceFromOrigin; }
    const xml::Optional_t<Extensions_t>& Extensions() const { return mExtensions; }
    const xml::Optional_t<String_t>& WptType() const { return mWptType; }

private:
    String_t mId;
    UnsignedInt_t mDistanceFromOrigin;
    xml::Optional_t<Extensions_t> mExtensions;
    xml::Optional_t<String_t> mWptType;
};

// "WaypointOrder": one "Waypoints" element per waypoint, with no list element around them.
class Order_t : public xml::Element_t
{
public:
    Order_t(const xml::Vector_t<Waypoint_t>& waypoints,
            const xml::Optional_t<Extensions_t>& extensions);
    Order_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const xml::Vector_t<Waypoint_t>& Waypoints() const { return mWaypoints; }
    const xml::Optional_t<Extensions_t>& Extensions() const { return mExtensions; }

private:
    xml::Vector_t<Waypoint_t> mWaypoints;
    xml::Optional_t<Extensions_t> mExtensions;
};

// "CoverPhoto": the name of the photo waypoint and the file name of its photo.
class CoverPhoto_t : public xml::Element_t
{
public:
    CoverPhoto_t(const String_t& id, const String_t& fileName,
                 const xml::Optional_t<Extensions_t>& extensions);
    CoverPhoto_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const String_t& ID() const { return mId; }
    const String_t& FileName() const { return mFileName; }
    const xml::Optional_t<Extensions_t>& Extensions() const { return mExtensions; }

private:
    String_t mId;
    String_t mFileName;
    xml::Optional_t<Extensions_t> mExtensions;
};

// "Tags": one "Tag" per tag.
class Tags_t : public xml::Element_t
{
public:
    Tags_t(const xml::Vector_t<String_t>& tags, const xml::Optional_t<Extensions_t>& extensions);
    Tags_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const xml::Vector_t<String_t>& Tag() const { return mTag; }
    const xml::Optional_t<Extensions_t>& Extensions() const { return mExtensions; }

private:
    xml::Vector_t<String_t> mTag;
    xml::Optional_t<Extensions_t> mExtensions;
};

// "Item": one user-data file: its kind and where it lies.
class Item_t : public xml::Element_t
{
public:
    Item_t(const NonZeroToken_t& dataType, const String_t& location,
           const xml::Optional_t<Extensions_t>& extensions);
    Item_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    const NonZeroToken_t& DataType() const { return mDataType; }
    const String_t& Location() const { return mLocation; }
    const xml::Optional_t<Extensions_t>& Extensions() const { return mExtensions; }

private:
    NonZeroToken_t mDataType;
    String_t mLocation;
    xml::Optional_t<Extensions_t> mExtensions;
};
} // namespace oadv1
