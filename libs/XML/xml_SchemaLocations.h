#pragma once
// The schema locations a written document names on its root element.

#include "XML/xml_DomElement.h"
#include "XML/xml_XercesString.h"

#include <map>
#include <string>

namespace xml
{
class SchemaLocations_t
{
public:
    // An absent location is ignored; a namespace's later location replaces the earlier one.
    // Without a namespace the location is the no-namespace location.
    void Add(const OptXercesString_t& nameSpace, const OptXercesString_t& location);
    // Adds "xsi:schemaLocation" (the pairs in URI order) and "xsi:noNamespaceSchemaLocation"
    // where there is something to name, with the "xmlns:xsi" declaration. The element must
    // not have them yet.
    void AddLocationsToElement(DomElement_t& element) const;

private:
    std::map<std::wstring, std::wstring> mLocations;
    std::wstring mNoNamespaceLocation;
};
} // namespace xml
