#pragma once
// A binding element or attribute that may be absent.

#include "XML/xml_DomElement.h"
#include "XML/xml_XercesFwd.h"

#include "GLO/glo_Optional.h"

#include <string>

namespace xml
{
class IStream_t;

template <class T> class Optional_t
{
public:
    Optional_t() = default;
    Optional_t(const T& value) : mValue(value) {}
    // A null node gives an absent value.
    Optional_t(const xercesc::DOMNode* node, IStream_t& stream)
        : mValue(node != nullptr ? new T(node, stream) : nullptr)
    {
    }
    Optional_t(const Optional_t&) = default;
    Optional_t& operator=(const Optional_t& other)
    {
        mValue.Assign(other.mValue);
        return *this;
    }

    bool IsKnown() const { return mValue.IsKnown(); }
    // Must be known.
    const T& Value() const { return mValue.Value(); }
    const glo::Optional_t<T>& Get() const { return mValue; }

    // An absent value writes nothing.
    void AttachNodeTree(DomElement_t& parent, const std::wstring& name) const
    {
        if (IsKnown())
            Value().AttachNodeTree(parent, name);
    }
    void MakeAttributeNode(DomElement_t& element, const std::wstring& name) const
    {
        if (IsKnown())
            Value().MakeAttributeNode(element, name);
    }

private:
    glo::Optional_t<T> mValue;
};
} // namespace xml
