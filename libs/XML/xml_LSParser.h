#pragma once
// The parser library's load-and-save parser, set up so that outside input is never read:
// schemas come only from the namespace table, every other request gets an empty input,
// and entity expansion is limited.

#include "XML/xml_Classes.h"
#include "XML/xml_DomDocument.h"
#include "XML/xml_DomErrorHandler.h"
#include "XML/xml_GrammarPools.h"
#include "XML/xml_LSResourceResolver.h"
#include "XML/xml_Lib.h"

#include <xercesc/util/SecurityManager.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMLSParser;
class XMLGrammarPool;
XERCES_CPP_NAMESPACE_END

namespace xml
{
class ElementHook_t;
class OrderedNamespaces_t;

class LSParser_t
{
public:
    enum class ValSchemes_t
    {
        Never,
        Always,
        Auto
    };

    // The library's parser is made on first use, on the shared pool when schema validation
    // comes first; its setup throws DomException_t when the library refuses it.
    LSParser_t();
    virtual ~LSParser_t();
    LSParser_t(const LSParser_t&) = delete;
    LSParser_t& operator=(const LSParser_t&) = delete;

    // Parameters of the parser's configuration; throw DomException_t when refused.
    void SetFeature(const XMLCh* name, bool value);
    void SetProperty(const XMLCh* name, const void* value);
    void SetDoNamespaces(bool value);
    void SetValidationScheme(ValSchemes_t scheme);

    // Validation against the table's schema resources only, loaded in URI order or in the
    // table's own order, through the shared grammar pool of that list (xml_GrammarPools.h):
    // schemas parsed for an earlier read are not parsed again. Throws win::FileNotFound_t for
    // a missing schema resource, ParseException_t for a schema with errors.
    void SetSchemaValidation(const Namespaces_t& namespaces);
    void SetSchemaValidation(const OrderedNamespaces_t& namespaces);

    // The hook that sees the elements of the next parses as they complete; none with null.
    void SetElementHook(ElementHook_t* hook);

    // Frees the documents the parser keeps.
    void Reset();
    // Forgets the error of an earlier parse.
    void ClearErrors();

    // The parsed document, which the caller owns. Throws ParseException_t with the
    // error's file, line, column and message when the input is not well formed or not
    // valid, OutOfMemory_t when the memory cap is reached, then what the element hook threw.
    DocumentPtr_t Parse(xercesc::DOMLSInput& input);

private:
    class Parser_t;

    // A new parser on the pool (a pool of its own when null) in place of the old one.
    void Create(xercesc::XMLGrammarPool* pool);
    // The parser, made with a pool of its own when there is none yet.
    Parser_t& Parser();
    void LoadSchemas(const Schemas_t& schemas);

    Lib_t mLib;
    DomErrorHandler_t mHandler;
    LSResourceResolver_t mResolver;
    xercesc::SecurityManager mSecurityManager;
    Parser_t* mParser = nullptr;
    ElementHook_t* mHook = nullptr;
    // The shared pool the parser validates against; null while it has its own.
    xercesc::XMLGrammarPool* mSharedPool = nullptr;
};

// The setup every parser of ours shares: the handler, the resolver and the security manager
// set, comments dropped, documents adopted by the caller. Throws DomException_t.
void ConfigureParser(xercesc::DOMLSParser& parser, DomErrorHandler_t& handler,
                     LSResourceResolver_t& resolver, xercesc::SecurityManager& securityManager);
// Validation against schemas: always, fully checked, element content white space dropped,
// data types normalized, grammars taken from and cached into the parser's pool. Throws
// DomException_t.
void SetSchemaFeatures(xercesc::DOMLSParser& parser);
} // namespace xml
