#include "ADV/OADV1/oadv1_Types.h"

#include "GLO/glo_Exception.h"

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

NonZeroToken_t::NonZeroToken_t(const String_t& value) : String_t(value)
{
    if (Value().empty())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}
} // namespace oadv1
