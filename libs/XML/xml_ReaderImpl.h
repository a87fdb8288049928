#pragma once
// The parser and the document of a reader.

#include "XML/xml_DomDocument.h"
#include "XML/xml_LSParser.h"

namespace xml
{
class ReaderImpl_t
{
public:
    ReaderImpl_t(xercesc::DOMLSInput& input, const Namespaces_t& namespaces);
    // The hook, when given, sees the elements of the first read.
    ReaderImpl_t(xercesc::DOMLSInput& input, const OrderedNamespaces_t& namespaces,
                 ElementHook_t* hook = nullptr);
    virtual ~ReaderImpl_t() = default;

    void Read(xercesc::DOMLSInput& input, const Namespaces_t& namespaces);
    void Reset();
    DomDocument_t& Document() { return mDocument; }

private:
    template <class Table_t>
    DocumentPtr_t DoRead(xercesc::DOMLSInput& input, const Table_t& namespaces);

    LSParser_t mParser;
    DomDocument_t mDocument;
};
} // namespace xml
