#include "ADV/OADV1/oadv1_Types.h"

#include "GLO/glo_Exception.h"
#include "XML/xml_TypeConverters.h"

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

LongitudeType_t::LongitudeType_t(const Decimal_t& value) : Decimal_t(value)
{
    if (Below(*this, L"-180.0"))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    // The written text must stay below the bound too.
    if (!LessThan(Decimal_t(std::wstring(L"180.0"))) ||
        xml::decimalConverter_t::DataToText(Value()) == u"180.0000000")
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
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
    if (Value() < 180.0 && text == u"180.0000000")
        return u"179.9999999";
    if (Value() > -180.0 && text == u"-180.0000000")
        return u"-179.9999999";
    return text;
}

NonZeroToken_t::NonZeroToken_t(const String_t& value) : String_t(value)
{
    if (Value().empty())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}
} // namespace oadv1
