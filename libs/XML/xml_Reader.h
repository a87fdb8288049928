#pragma once
// Reads an XML document into a DOM and validates it against the schemas of a namespace
// table, taken only from the application's resources: a document's own schema hints,
// DTDs and external entities are never read, and entity expansion is limited. With an
// empty table no schema is loaded, so the document is only checked to be well formed.

#include "XML/xml_Classes.h"
#include "XML/xml_DomDocument.h"
#include "XML/xml_XercesFwd.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "WIN/win_Encoding.h"

namespace xml
{
class ElementHook_t;
class OrderedNamespaces_t;
class ReaderImpl_t;

class Reader_t
{
public:
    // Parse at once. Throw ParseException_t (with the error's file, line, column and
    // message) for a document that is not well formed or not valid, win::FileNotFound_t for
    // a missing schema resource, and the runtime's other exceptions for library failures.
    Reader_t(xercesc::DOMLSInput& input, const Namespaces_t& namespaces);
    Reader_t(xercesc::DOMLSInput& input, const OrderedNamespaces_t& namespaces);
    // The same with the hook seeing the elements as they complete (xml_ElementHook.h): the
    // document holds what the hook did not take.
    Reader_t(xercesc::DOMLSInput& input, const OrderedNamespaces_t& namespaces,
             ElementHook_t& hook);
    virtual ~Reader_t();

    // The root element; the reader must hold its document.
    DomElement_t Node() const;
    DomDocument_t& Document();
    glo::Optional_t<win::StringEncoding_t> Encoding() const;

    // Releases the document and reads another with the same parser.
    void Read(xercesc::DOMLSInput& input, const Namespaces_t& namespaces);
    // Frees the parser's pool and forgets the document without releasing it: take it first
    // with Document().Release().
    void Reset();

private:
    glo::AutoPtr<ReaderImpl_t> mImpl;
};
} // namespace xml
