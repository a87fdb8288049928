#pragma once
// Picks elements of a document being parsed to be read apart: each picked element is built
// alone, in a small document of the parser's that is released soon after, shown to the hook
// once its end tag is read, and never becomes part of the parsed document. A large sequence
// of small records is so read one record at a time instead of as one tree.

#include "XML/xml_XercesFwd.h"

#include <xercesc/util/XercesDefs.hpp>

namespace xml
{
class ElementHook_t
{
public:
    virtual ~ElementHook_t() = default;

    // Whether the element whose start tag was just read (its namespace, null for none, and
    // local name), a child of the parent element of the parsed document, is to be read
    // apart. The parent has its attributes and the children before this one.
    virtual bool Takes(const xercesc::DOMElement& parent, const XMLCh* nameSpace,
                       const XMLCh* localName) = 0;
    // The element taken, complete (as the parser would have built it) but without a parent;
    // it and its document are the parser's and live until the call returns.
    virtual void Complete(const xercesc::DOMElement& parent,
                          const xercesc::DOMElement& element) = 0;
};
// An exception of either call ends the calls; it passes out of the parse once the document is
// read whole and found well formed and valid (a parse error comes first).
} // namespace xml
