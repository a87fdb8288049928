#pragma once
// The extension slot of a binding class: the objects of its extension elements, known and
// unknown, in document order. Copies share the objects.

#include "XML/xml_Classes.h"
#include "XML/xml_Wildcard.h"

#include <vector>

namespace xml
{
class IStream_t;

class Wildcards_t
{
public:
    Wildcards_t() = default;
    explicit Wildcards_t(const std::vector<WildcardPtr_t>& elements) : mElements(elements) {}
    // The objects of the node's element children; other children are skipped.
    Wildcards_t(const xercesc::DOMNode* node, IStream_t& stream);

    const std::vector<WildcardPtr_t>& Elements() const { return mElements; }
    void Elements(const std::vector<WildcardPtr_t>& elements) { mElements = elements; }
    // Appends each element to parent in order; unknown elements append nothing.
    void MakeWildcardNodes(DomElement_t& parent) const;

private:
    std::vector<WildcardPtr_t> mElements;
};

// Builds objects of the binding class T from their element nodes.
template <class T> class WildcardFactory_t : public WildcardFactoryBase_t
{
public:
    Wildcard_t* Make(const xercesc::DOMNode* node, IStream_t& stream) override
    {
        return new T(node, stream);
    }
};
} // namespace xml
