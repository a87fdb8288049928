/*
 * Wraps a pointer to one DOM element, which its document owns, and converts between the strings of
 * the parser library and wide strings where callers use the latter. Calls that change children or
 * attributes pass a DOMException on through ConvertDomException, while a null element, a missing
 * attribute or missing user data is met by an assertion.
 */
#include "XML/xml_DomElement.h"

#include "XML/xml_ExceptionConverters.h"

#include "GLO/glo_Assert.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>

namespace xml
{
DomElement_t::DomElement_t(xercesc::DOMElement* element) : mElement(element)
{
    glo::Assert(element != nullptr, __FILE__, __LINE__);
}

XercesString_t DomElement_t::NodeName() const
{
    return mElement->getNodeName();
}

OptXercesString_t DomElement_t::Namespace() const
{
    // A null URI becomes an absent value, which CreateElementNS takes as no namespace.
    return OptXercesString_t(mElement->getNamespaceURI());
}

OptXercesString_t DomElement_t::Prefix() const
{
    return OptXercesString_t(mElement->getPrefix());
}

xercesc::DOMDocument* DomElement_t::GetOwnerDocument() const
{
    return mElement->getOwnerDocument();
}

void DomElement_t::AppendChild(DomElement_t& child)
{
    AppendChild(child.Get());
}

void DomElement_t::AppendChild(xercesc::DOMNode* child)
{
    try
    {
        // The child must come from the same document; the DOM refuses a node of another one.
        mElement->appendChild(child);
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

void DomElement_t::SetAttribute(const XercesString_t& name, const XercesString_t& value)
{
    try
    {
        mElement->setAttribute(name.c_str(), value.c_str());
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

void DomElement_t::SetAttributeNode(xercesc::DOMAttr* attribute)
{
    try
    {
        mElement->setAttributeNode(attribute);
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

bool DomElement_t::HasAttributeWithName(const std::wstring& name) const
{
    // Asking for the node tells a missing attribute from an empty one; getAttribute would give
    // empty text for both.
    return mElement->getAttributeNode(WideToXerces(name).c_str()) != nullptr;
}

std::wstring DomElement_t::GetAttributeWithName(const std::wstring& name) const
{
    const xercesc::DOMAttr* attribute = mElement->getAttributeNode(WideToXerces(name).c_str());
    glo::Assert(attribute != nullptr, __FILE__, __LINE__);
    return XercesToWide(attribute->getValue());
}

void DomElement_t::AddAttribute(const std::wstring& name, const std::wstring& value)
{
    if (HasAttributeWithName(name))
    {
        // Adding lang with de twice leaves one attribute; de and then en trips the assertion.
        glo::Assert(GetAttributeWithName(name) == value, __FILE__, __LINE__);
        return;
    }
    SetAttribute(WideToXerces(name), WideToXerces(value));
}

void DomElement_t::SetUserData(const std::wstring& key, void* data)
{
    // No handler is registered, so the DOM neither frees the data nor reports the element's end;
    // the data has to outlive its use through the element.
    mElement->setUserData(WideToXerces(key).c_str(), data, nullptr);
}

void* DomElement_t::GetUserData(const std::wstring& key) const
{
    void* data = mElement->getUserData(WideToXerces(key).c_str());
    // The typed UserData dereferences this result, so it must not be null.
    glo::Assert(data != nullptr, __FILE__, __LINE__);
    return data;
}
} // namespace xml
