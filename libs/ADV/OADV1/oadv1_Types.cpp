#include "ADV/OADV1/oadv1_Types.h"

#include "GLO/glo_Exception.h"
#include "XML/xml_TypeConverters.h"

#include <cstddef>

namespace oadv1
{
namespace
{
// Not bound <= value, so that a value that is not a number lies below every bound; the bound
// is a decimal read from its text.
bool Below(const Decimal_t& value, const wchar_t* text)
{
    const Decimal_t bound{std::wstring(text)};
    return !(bound.LessThan(value) || bound.Value() == value.Value());
}

// Not value <= bound.
bool Above(const Decimal_t& value, const wchar_t* text)
{
    const Decimal_t bound{std::wstring(text)};
    return !(value.LessThan(bound) || bound.Value() == value.Value());
}

// The decimal's text lies strictly between -180 and 180: its whole part, the sign and leading
// zeros aside, is below 180, whatever its decimals.
bool InsideTheAntimeridian(const xml::XercesString_t& text)
{
    std::size_t i = 0;
    while (i < text.size() &&
           (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    xml::XercesString_t whole;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && whole.size() < 4)
        whole += text[i++];
    return whole.size() < 3 || (whole.size() == 3 && whole < u"180");
}
} // namespace

const xml::XercesString_t gXmlNamespace =
    xml::WideToXerces(std::wstring(L"" KELVANE_SCHEMA_HOST) + L"/xmlschemas/OrveltAdventure/v1");

LatitudeType_t::LatitudeType_t(const Decimal_t& value) : Decimal_t(value)
{
    if (Below(*this, L"-90.0"))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    if (Above(*this, L"90.0"))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}

LongitudeType_t::LongitudeType_t(const Decimal_t& value)
    : Decimal_t(value), mInside(Value() > -180.0)
{
    if (Below(*this, L"-180.0"))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    // The written text must stay below the bound too.
    if (!LessThan(Decimal_t(std::wstring(L"180.0"))) ||
        xml::decimalConverter_t::DataToText(Value()) == u"180.0000000")
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}

LongitudeType_t::LongitudeType_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Decimal_t(node, stream)
{
    xml::XercesString_t text;
    mInside = !ReadText(node, text) || InsideTheAntimeridian(text);
}

void LongitudeType_t::AttachNodeTree(xml::DomElement_t& parent, const std::wstring& name) const
{
    xml::DomElement_t element = CreateTextElement(parent, name, Text());
    AttachChildNodes(element);
    parent.AppendChild(element);
}

void LongitudeType_t::MakeAttributeNode(xml::DomElement_t& element, const std::wstring& name) const
{
    SetAttribute(element, name, Text());
}

xml::XercesString_t LongitudeType_t::Text() const
{
    const xml::XercesString_t text = xml::decimalConverter_t::DataToText(Value());
    if (mInside && text == u"180.0000000")
        return u"179.9999999";
    if (mInside && text == u"-180.0000000")
        return u"-179.9999999";
    return text;
}

NonZeroToken_t::NonZeroToken_t(const String_t& value) : String_t(value)
{
    if (Value().empty())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}
} // namespace oadv1
