/*
 * Runs each read through DoRead in a fixed order: old errors and documents cleared, schemas
 * chosen, namespaces turned on, input parsed. The parser is declared before the document, so it
 * exists when a constructor calls DoRead and it outlives the document.
 */
#include "XML/xml_ReaderImpl.h"

#include "XML/xml_OrderedNamespaces.h"

namespace xml
{
ReaderImpl_t::ReaderImpl_t(xercesc::DOMLSInput& input, const Namespaces_t& namespaces)
    : mDocument(DoRead(input, namespaces))
{
}

ReaderImpl_t::ReaderImpl_t(xercesc::DOMLSInput& input, const OrderedNamespaces_t& namespaces,
                           ElementHook_t* hook)
{
    mParser.SetElementHook(hook);
    mDocument.Reset(DoRead(input, namespaces).Take());
    // A later Read runs without the hook, which therefore need not outlive this constructor.
    mParser.SetElementHook(nullptr);
}

void ReaderImpl_t::Read(xercesc::DOMLSInput& input, const Namespaces_t& namespaces)
{
    // Freed before the parse, so the old and the new document do not take up memory together.
    mDocument.Reset(nullptr);
    mDocument.Reset(DoRead(input, namespaces).Take());
}

void ReaderImpl_t::Reset()
{
    mParser.Reset();
    mDocument.Release();
}

template <class Table_t>
DocumentPtr_t ReaderImpl_t::DoRead(xercesc::DOMLSInput& input, const Table_t& namespaces)
{
    mParser.ClearErrors();
    mParser.Reset();
    // The schemas first: they choose the parser's pool, and so the parser.
    if (namespaces.empty())
        mParser.SetValidationScheme(LSParser_t::ValSchemes_t::Auto);
    else
        mParser.SetSchemaValidation(namespaces);
    // Set after the schemas, since loading them may replace the parser and lose this setting.
    mParser.SetDoNamespaces(true);
    return mParser.Parse(input);
}
} // namespace xml
