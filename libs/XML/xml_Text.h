#pragma once
// The character content of an element, kept as its text and CDATA fragments.

#include "XML/xml_DomElement.h"
#include "XML/xml_XercesFwd.h"
#include "XML/xml_XercesString.h"

#include <vector>

namespace xml
{
class Text_t
{
public:
    // The node must not be null; children other than text and CDATA are skipped.
    explicit Text_t(const xercesc::DOMNode* node);

    const std::vector<XercesString_t>& Fragments() const { return mFragments; }

    // Appends one text node per fragment, each cut at its first zero unit; CDATA comes back as
    // plain text.
    void MakeTextNodes(DomElement_t& element) const;

private:
    std::vector<XercesString_t> mFragments;
};
} // namespace xml
