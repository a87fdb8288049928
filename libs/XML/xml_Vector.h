#pragma once
// A binding element that may repeat, in document order.

#include "XML/xml_DomElement.h"
#include "XML/xml_Utilities.h"

#include <string>
#include <vector>

namespace xml
{
class IStream_t;

template <class T> class Vector_t : public std::vector<T>
{
public:
    using std::vector<T>::vector;

    // One child element named name per value, in order.
    void AttachNodeTrees(DomElement_t& parent, const std::wstring& name) const
    {
        for (const T& value : *this)
            value.AttachNodeTree(parent, name);
    }
};

// One object read from every child element of that name, in document order.
template <class T>
Vector_t<T> ReadElements(const xercesc::DOMNode* node, const std::wstring& name, IStream_t& stream)
{
    Vector_t<T> elements;
    for (const xercesc::DOMNode* child : FindElementsByName(node, name))
        elements.emplace_back(child, stream);
    return elements;
}
} // namespace xml
