#pragma once
// The extensions of the GPX 1.1 elements, our own class in place of the one xsdcxx would
// generate (the same interface). The generated one gives every extensions object a DOM
// document of its own for its elements, some 25 KB of heap each even when it holds one small
// element: a track of 10^5 points took gigabytes. Here the extensions objects made in a
// thread while a SharedExtensionsDocument_t lives there keep their elements in its one
// document, which the last of them frees; made outside one, an object has a document of its
// own, as generated. When the shared document is the parsed one the tree is read from, the
// extension elements are taken out of it instead of copied.
//
// The generated GPX 1.1 header includes this one at its end.

#include "GPXEX/gpxex_GPXv11.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <xsd/cxx/tree/containers-wildcard.hxx>
#include <xsd/cxx/xml/dom/auto-ptr.hxx>
#include <xsd/cxx/xml/dom/parsing-source.hxx>

#include <memory>
#include <utility>
#include <vector>

namespace gpxex
{
// Makes its document the one that the extensions objects made in this thread share, until it
// is destroyed (the one current before is current again).
class SharedExtensionsDocument_t
{
public:
    explicit SharedExtensionsDocument_t(std::shared_ptr<xercesc::DOMDocument> document)
        : mDocument(std::move(document)), mPrevious(Current())
    {
        Current() = &mDocument;
    }
    ~SharedExtensionsDocument_t() { Current() = mPrevious; }
    SharedExtensionsDocument_t(const SharedExtensionsDocument_t&) = delete;
    SharedExtensionsDocument_t& operator=(const SharedExtensionsDocument_t&) = delete;

    // A new empty document, released with its last holder.
    static std::shared_ptr<xercesc::DOMDocument> NewDocument()
    {
        return std::shared_ptr<xercesc::DOMDocument>(
            xsd::cxx::xml::dom::create_document<wchar_t>().release(),
            [](xercesc::DOMDocument* document) { document->release(); });
    }
    // The document of the innermost one living in this thread, else a new one.
    static std::shared_ptr<xercesc::DOMDocument> Document()
    {
        return Current() ? *Current() : NewDocument();
    }

private:
    static const std::shared_ptr<xercesc::DOMDocument>*& Current()
    {
        thread_local const std::shared_ptr<xercesc::DOMDocument>* current = nullptr;
        return current;
    }

    const std::shared_ptr<xercesc::DOMDocument> mDocument;
    const std::shared_ptr<xercesc::DOMDocument>* const mPrevious;
};
} // namespace gpxex

namespace gpx11
{
// Any elements of other namespaces than GPX 1.1's, in document order.
class extensionsType : public ::xml_schema::type
{
public:
    using any_sequence = ::xsd::cxx::tree::element_sequence;
    using any_iterator = any_sequence::iterator;
    using any_const_iterator = any_sequence::const_iterator;

    const any_sequence& any() const { return mAny; }
    any_sequence& any() { return mAny; }
    void any(const any_sequence& elements) { mAny = elements; }

    // The document that holds the elements (maybe shared with other extensions objects).
    const xercesc::DOMDocument& dom_document() const { return *mDocument; }
    xercesc::DOMDocument& dom_document() { return *mDocument; }

    extensionsType() : mDocument(gpxex::SharedExtensionsDocument_t::Document()), mAny(*mDocument) {}
    // The element's children of other namespaces, up to the first of GPX 1.1's or of none.
    // Children of the shared document itself are taken out of the element, not copied.
    explicit extensionsType(const xercesc::DOMElement& element, ::xml_schema::flags flags = 0,
                            ::xml_schema::container* container = nullptr)
        : ::xml_schema::type(element, flags | ::xml_schema::flags::base, container),
          mDocument(gpxex::SharedExtensionsDocument_t::Document()), mAny(*mDocument)
    {
        if ((flags & ::xml_schema::flags::base) != 0)
            return;
        std::vector<xercesc::DOMElement*> taken;
        xsd::cxx::xml::dom::parser<wchar_t> parser(element, true, false, false);
        for (; parser.more_content(); parser.next_content(false))
        {
            const xercesc::DOMElement& child = parser.cur_element();
            const xsd::cxx::xml::qualified_name<wchar_t> name =
                xsd::cxx::xml::dom::name<wchar_t>(child);
            if (name.namespace_().empty() ||
                name.namespace_() == L"http://www.topografix.com/GPX/1/1")
                break;
            if (child.getOwnerDocument() == mDocument.get())
                taken.push_back(const_cast<xercesc::DOMElement*>(&child));
            else
                mAny.push_back(child);
        }
        for (xercesc::DOMElement* child : taken)
            mAny.push_back(
                static_cast<xercesc::DOMElement*>(child->getParentNode()->removeChild(child)));
    }
    extensionsType(const extensionsType& other, ::xml_schema::flags flags = 0,
                   ::xml_schema::container* container = nullptr)
        : ::xml_schema::type(other, flags, container),
          mDocument(gpxex::SharedExtensionsDocument_t::Document()), mAny(other.mAny, *mDocument)
    {
    }
    extensionsType* _clone(::xml_schema::flags flags = 0,
                           ::xml_schema::container* container = nullptr) const override
    {
        return new extensionsType(*this, flags, container);
    }
    extensionsType& operator=(const extensionsType& other)
    {
        if (this != &other)
        {
            static_cast<::xml_schema::type&>(*this) = other;
            mAny = other.mAny;
        }
        return *this;
    }
    ~extensionsType() override = default;

private:
    // Declared first: the elements are released before their document.
    std::shared_ptr<xercesc::DOMDocument> mDocument;
    any_sequence mAny;
};

// Copies of the elements as the element's children.
inline void operator<<(xercesc::DOMElement& element, const extensionsType& extensions)
{
    element << static_cast<const ::xml_schema::type&>(extensions);
    for (const xercesc::DOMElement& child : extensions.any())
        element.appendChild(
            element.getOwnerDocument()->importNode(const_cast<xercesc::DOMElement*>(&child), true));
}
} // namespace gpx11
