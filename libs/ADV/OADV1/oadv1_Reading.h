#pragma once
// How the binding classes read their children: by name in their own element's prefix, with
// every failure raised as xml::ParseException_t naming the element. Schema validation has
// placed and checked every element; what it lets through and the binding cannot take (a
// child under another prefix of the same namespace, a value that is not one plain text, a
// time whose fields are no numbers, extension elements nested without end) is refused here
// instead of being read as absent or as part of its text.

#include "XML/xml_Exception.h"
#include "XML/xml_Optional.h"
#include "XML/xml_SchemaBuiltInBase.h"
#include "XML/xml_Utilities.h"
#include "XML/xml_Vector.h"
#include "XML/xml_XercesFwd.h"

#include <string>
#include <type_traits>

namespace oadv1::reading
{
// "Error: " and the message, as the parse errors of the runtime give it, about the element.
[[noreturn]] void Refuse(const xercesc::DOMNode* element, const std::wstring& message);

// The element, once every element child of it is found to carry the element's own prefix.
const xercesc::DOMNode* Children(const xercesc::DOMNode* element);
// The element of an extension slot, when it lies no deeper than 100 levels in its document:
// extension elements may hold adventures that hold extension elements, without end.
const xercesc::DOMNode* ExtensionSlot(const xercesc::DOMNode* element);
// The value element, when it holds at most one node.
const xercesc::DOMNode* Value(const xercesc::DOMNode* element);

// The object of the element or attribute node, which must not be null.
template <class T> T Bind(const xercesc::DOMNode* node, xml::IStream_t& stream)
{
    try
    {
        if constexpr (std::is_base_of_v<xml::SchemaBuiltInBase_t, T>)
            return T(Value(node), stream);
        else
            return T(node, stream);
    }
    catch (const xml::ParseException_t&)
    {
        throw;
    }
    catch (const xml::Exception_t& e)
    {
        Refuse(node, e.Reason());
    }
}

template <class T>
T Required(const xercesc::DOMNode* parent, const std::wstring& name, xml::IStream_t& stream)
{
    const xercesc::DOMNode* child = xml::FindElementByName(parent, name);
    if (child == nullptr)
        Refuse(parent, L"It has no child \"" + name + L"\".");
    return Bind<T>(child, stream);
}

template <class T>
xml::Optional_t<T> Optional(const xercesc::DOMNode* parent, const std::wstring& name,
                            xml::IStream_t& stream)
{
    const xercesc::DOMNode* child = xml::FindElementByName(parent, name);
    return child != nullptr ? xml::Optional_t<T>(Bind<T>(child, stream)) : xml::Optional_t<T>();
}

template <class T>
xml::Vector_t<T> Repeated(const xercesc::DOMNode* parent, const std::wstring& name,
                          xml::IStream_t& stream)
{
    xml::Vector_t<T> elements;
    for (const xercesc::DOMNode* child : xml::FindElementsByName(parent, name))
        elements.push_back(Bind<T>(child, stream));
    return elements;
}

template <class T>
xml::Optional_t<T> Attribute(const xercesc::DOMNode* element, const std::wstring& name,
                             xml::IStream_t& stream)
{
    const xercesc::DOMNode* attribute = xml::FindAttributeByName(element, name);
    return attribute != nullptr ? xml::Optional_t<T>(Bind<T>(attribute, stream))
                                : xml::Optional_t<T>();
}
} // namespace oadv1::reading
