#pragma once
// The namespace of the adventure metadata document, the binding values of its built-in
// types, and its three restricted types, whose value constructors check the value. Values
// read from a document and copies are not checked again: the schema stands for them.

#include "XML/xml_DomElement.h"
#include "XML/xml_SchemaBuiltIn.h"
#include "XML/xml_XercesFwd.h"
#include "XML/xml_XercesString.h"

#include <string>

namespace oadv1
{
// The schema host and "/xmlschemas/OrveltAdventure/v1".
extern const xml::XercesString_t gXmlNamespace;

using String_t = xml::SchemaBuiltIn_t<xml::stringConverter_t>;
using UnsignedInt_t = xml::SchemaBuiltIn_t<xml::unsignedIntConverter_t>;
// 0 set by the program throws glo::OutOfRange_t.
using PositiveInteger_t = xml::SchemaBuiltIn_t<xml::positiveIntegerConverter_t>;
// Written with seven digits after the point.
using Decimal_t = xml::SchemaBuiltIn_t<xml::decimalConverter_t>;
using Float_t = xml::SchemaBuiltIn_t<xml::floatConverter_t>;
// Whole seconds, written in UTC with "Z".
using DateTime_t = xml::SchemaBuiltIn_t<xml::dateTimeConverter_t>;

// Degrees from -90 to 90, both included; another value throws glo::OutOfRange_t.
class LatitudeType_t : public Decimal_t
{
public:
    explicit LatitudeType_t(const Decimal_t& value);
    LatitudeType_t(const xercesc::DOMNode* node, xml::IStream_t& stream) : Decimal_t(node, stream)
    {
    }
};

// Degrees from -180 included to 180 excluded; another value throws glo::OutOfRange_t, and so
// does one so close below 180 that its written text would be 180.0000000, which the schema
// refuses. A value read (the schema stood for it) is written with seven decimals as every
// decimal, except that one above -180 or below 180 whose text would be the bound is written
// as the decimal next to it inside: a document read is written back valid, and no longitude
// turns into the antimeridian's other side. A value read is judged on its text, which may lie
// inside by more decimals than its double keeps (179.9999999999999999 reads as 180).
class LongitudeType_t : public Decimal_t
{
public:
    explicit LongitudeType_t(const Decimal_t& value);
    LongitudeType_t(const xercesc::DOMNode* node, xml::IStream_t& stream);

    void AttachNodeTree(xml::DomElement_t& parent, const std::wstring& name) const override;
    void MakeAttributeNode(xml::DomElement_t& element, const std::wstring& name) const override;
    // The text written for the value.
    xml::XercesString_t Text() const;

private:
    // Strictly between -180 and 180.
    bool mInside = true;
};

// A text of at least one character (white space counts); the empty text throws
// glo::OutOfRange_t.
class NonZeroToken_t : public String_t
{
public:
    explicit NonZeroToken_t(const String_t& value);
    NonZeroToken_t(const xercesc::DOMNode* node, xml::IStream_t& stream) : String_t(node, stream) {}
};
} // namespace oadv1
