#pragma once
// A view of one element of a DOM document; the element belongs to its document.

#include "XML/xml_XercesFwd.h"
#include "XML/xml_XercesString.h"

#include <string>

namespace xml
{
class DomElement_t
{
public:
    // The element must not be null.
    explicit DomElement_t(xercesc::DOMElement* element);
    virtual ~DomElement_t() = default;

    // The qualified name.
    XercesString_t NodeName() const;
    OptXercesString_t Namespace() const;
    OptXercesString_t Prefix() const;

    xercesc::DOMElement* Get() const { return mElement; }
    xercesc::DOMDocument* GetOwnerDocument() const;

    // The changes below throw DomException_t when the DOM refuses them.
    void AppendChild(DomElement_t& child);
    void AppendChild(xercesc::DOMNode* child);
    void SetAttribute(const XercesString_t& name, const XercesString_t& value);
    void SetAttributeNode(xercesc::DOMAttr* attribute);

    bool HasAttributeWithName(const std::wstring& name) const;
    // The attribute must exist.
    std::wstring GetAttributeWithName(const std::wstring& name) const;
    // Sets the attribute; one that exists already must have this value, and stays.
    void AddAttribute(const std::wstring& name, const std::wstring& value);

    // Data of the caller's attached to the element under a key; the element does not own it.
    template <class T> void UserData(const std::wstring& key, T* data) { SetUserData(key, data); }
    template <class T> T& UserData(const std::wstring& key) const
    {
        return *static_cast<T*>(GetUserData(key));
    }

private:
    void SetUserData(const std::wstring& key, void* data);
    // The data must have been attached.
    void* GetUserData(const std::wstring& key) const;

    xercesc::DOMElement* mElement;
};
} // namespace xml
