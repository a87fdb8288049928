#pragma once
// The binding object of an element that stands on its own: a document root or an element of
// an extension slot. Generated root and extension classes derive from Wildcard_t.

#include "XML/xml_DomElement.h"
#include "XML/xml_OutputStream.h"
#include "XML/xml_XercesFwd.h"
#include "XML/xml_XercesString.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

namespace xml
{
class Wildcard_t : public glo::RefCounter_t
{
public:
    // Namespace and prefix of the element, no schema location.
    explicit Wildcard_t(const xercesc::DOMNode* node);
    Wildcard_t(const OptXercesString_t& nameSpace, const OptXercesString_t& schemaLocation,
               const OptXercesString_t& prefix);

    virtual XercesString_t LocalName() const = 0;
    // Writes the element as a whole document, with the schema locations of it and of every
    // extension element below it on the root.
    virtual void Write(OStream_t& stream) const;
    // Appends the element to parent, then fills it. The tree's root must carry the
    // "SchemaLocations" record that Write puts there.
    virtual void AttachNodeTree(DomElement_t& parent) const;
    // The element's attributes and content.
    virtual void AttachChildNodes(DomElement_t& element) const = 0;

    const OptXercesString_t& Namespace() const { return mNamespace; }
    const OptXercesString_t& SchemaLocation() const { return mSchemaLocation; }
    const OptXercesString_t& Prefix() const { return mPrefix; }

private:
    OptXercesString_t mNamespace;
    OptXercesString_t mSchemaLocation;
    OptXercesString_t mPrefix;
};

// An element that no factory claims: only its namespace and prefix are kept, and it writes
// nothing back.
class UnknownWildcard_t : public Wildcard_t
{
public:
    explicit UnknownWildcard_t(const xercesc::DOMNode* node) : Wildcard_t(node) {}
    XercesString_t LocalName() const override { return XercesString_t(); }
    void Write(OStream_t&) const override {}
    void AttachNodeTree(DomElement_t&) const override {}
    void AttachChildNodes(DomElement_t&) const override {}
};

class WildcardPtr_t : public glo::SmartPtr_t<Wildcard_t>
{
public:
    using glo::SmartPtr_t<Wildcard_t>::SmartPtr_t;

    bool Empty() const { return Get() == nullptr; }
    // The object as the binding class T; must not be empty; throws std::bad_cast for an object
    // of another class.
    template <class T> const T& Make() const
    {
        glo::Assert(!Empty(), __FILE__, __LINE__);
        return dynamic_cast<const T&>(*Get());
    }
};
} // namespace xml
