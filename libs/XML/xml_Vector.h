#pragma once
// A binding element that may repeat, in document order.

#include "XML/xml_DomElement.h"

#include <string>
#include <vector>

namespace xml
{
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
} // namespace xml
