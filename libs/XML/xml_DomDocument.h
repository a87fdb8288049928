#pragma once
// Holds a DOM document, owning it or only viewing it, and makes nodes in it.

#include "XML/xml_DomElement.h"
#include "XML/xml_Lib.h"
#include "XML/xml_XercesFwd.h"
#include "XML/xml_XercesString.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "WIN/win_Encoding.h"

namespace xml
{
// Frees a document the parser library's way (release, not delete).
struct ReleaseDocument_t
{
    void operator()(xercesc::DOMDocument* document) const;
};

// A document owned by its holder.
using DocumentPtr_t = glo::AutoPtr<xercesc::DOMDocument, ReleaseDocument_t>;

class DomDocument_t : private glo::NonCopyable_t
{
public:
    // Empty, not owning.
    DomDocument_t();
    // Takes the document out of the holder and owns it.
    explicit DomDocument_t(DocumentPtr_t document);
    // A new, owned document whose root element has this namespace and qualified name.
    // Throws ParseException_t when the library makes no document, DomException_t when it
    // refuses the name.
    DomDocument_t(const OptXercesString_t& nameSpace, const OptXercesString_t& prefix,
                  const XercesString_t& localName);
    // A view of the element's document, not owning.
    explicit DomDocument_t(DomElement_t& element);
    virtual ~DomDocument_t();

    bool IsInitialized() const { return mDocument != nullptr; }
    // Releases an owned document, then holds the given one (may be null) as owned.
    void Reset(xercesc::DOMDocument* document);
    // An owned document is handed over and the holder is left empty; a view returns null and
    // stays.
    xercesc::DOMDocument* Release();

    // The operations below need a document.
    xercesc::DOMDocument* Get() const;
    // The document must have a root element.
    DomElement_t RootElement() const;
    xercesc::DOMNode* CreateTextNode(const XercesString_t& text);
    DomElement_t CreateElement(const OptXercesString_t& prefix, const XercesString_t& localName);
    DomElement_t CreateElementNS(const OptXercesString_t& nameSpace,
                                 const OptXercesString_t& prefix, const XercesString_t& localName);
    xercesc::DOMAttr* CreateAttribute(const XercesString_t& name);
    // A deep copy of the node, owned by this document.
    xercesc::DOMNode* ImportNode(const xercesc::DOMNode* node);
    // Puts a deep copy of the node in place of the root element; with no document held, one
    // is made first.
    void ReplaceRoot(const xercesc::DOMNode* node);
    // The encoding named in the XML declaration, when it is one of the known spellings.
    glo::Optional_t<win::StringEncoding_t> Encoding() const;

private:
    Lib_t mLib;
    xercesc::DOMDocument* mDocument = nullptr;
    bool mOwned = false;
};

// The prefix, a colon and the local name; the local name alone without a prefix.
XercesString_t QualifiedName(const OptXercesString_t& prefix, const XercesString_t& localName);
} // namespace xml
