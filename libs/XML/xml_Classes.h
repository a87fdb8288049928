#pragma once
// The namespace table: for each namespace a binding reads, the schema resource that
// validates it and the factories that build the objects of its elements.

#include "XML/xml_XercesFwd.h"
#include "XML/xml_XercesString.h"

#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"
#include "WIN/win_ResourceId.h"

#include <map>
#include <string>

namespace xml
{
class IStream_t;
class Wildcard_t;

// Resource types of schemas and style sheets; resources are found by name alone.
inline constexpr wchar_t gXsdRsrcType[] = L"XSD";
inline constexpr wchar_t gXslRsrcType[] = L"XSL";

// Builds the binding object of a root or extension element.
class WildcardFactoryBase_t : public glo::RefCounter_t
{
public:
    // A new object read from the element node.
    virtual Wildcard_t* Make(const xercesc::DOMNode* node, IStream_t& stream) = 0;
};

class Classes_t
{
public:
    using Factories_t = std::map<XercesString_t, glo::SmartPtr_t<WildcardFactoryBase_t>>;

    // The name of the schema resource file.
    win::ResourceId_t schema;
    // By element local name.
    Factories_t factories;
};

// From namespace URI (empty for no namespace) to its classes, ordered by the URI.
using Namespaces_t = std::map<XercesString_t, Classes_t>;
} // namespace xml
