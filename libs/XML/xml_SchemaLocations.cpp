#include "XML/xml_SchemaLocations.h"

#include "GLO/glo_Assert.h"

namespace xml
{
namespace
{
constexpr wchar_t gcSchemaInstanceUri[] = L"http://www.w3.org/2001/XMLSchema-instance";
} // namespace

void SchemaLocations_t::Add(const OptXercesString_t& nameSpace, const OptXercesString_t& location)
{
    if (!location.IsKnown())
        return;
    if (nameSpace.IsKnown())
        mLocations[XercesToWide(nameSpace.Value())] = XercesToWide(location.Value());
    else
        mNoNamespaceLocation = XercesToWide(location.Value());
}

void SchemaLocations_t::AddLocationsToElement(DomElement_t& element) const
{
    std::wstring joined;
    for (const auto& [uri, location] : mLocations)
    {
        if (!joined.empty())
            joined += L' ';
        joined += uri + L' ' + location;
    }
    if (!joined.empty())
    {
        element.AddAttribute(L"xmlns:xsi", gcSchemaInstanceUri);
        glo::Assert(!element.HasAttributeWithName(L"xsi:schemaLocation"), __FILE__, __LINE__);
        element.AddAttribute(L"xsi:schemaLocation", joined);
    }
    if (!mNoNamespaceLocation.empty())
    {
        element.AddAttribute(L"xmlns:xsi", gcSchemaInstanceUri);
        glo::Assert(!element.HasAttributeWithName(L"xsi:noNamespaceSchemaLocation"), __FILE__,
                    __LINE__);
        element.AddAttribute(L"xsi:noNamespaceSchemaLocation", mNoNamespaceLocation);
    }
}
} // namespace xml
