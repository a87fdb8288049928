/*
 * Wraps a load-and-save parser that is built on demand and rebuilt whenever another grammar pool
 * is needed, because the pool is passed to its constructor. Settings go straight into the current
 * parser's configuration, so a caller loads the schemas first and sets other features afterwards.
 * The error handler, resolver and security manager belong to the wrapper and serve each parser it
 * builds. Parse looks for failure in three places in turn: library exceptions, the error handler
 * and the element hook.
 */
#include "XML/xml_LSParser.h"

#include "XML/xml_ElementParser.h"
#include "XML/xml_Exception.h"
#include "XML/xml_ExceptionConverters.h"
#include "XML/xml_OrderedNamespaces.h"
#include "XML/xml_ParserLibWrapper.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMLSException.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <exception>

namespace xml
{
// The parser keeps the handler, the resolver and the security manager by address, so they must
// outlive it.
void ConfigureParser(xercesc::DOMLSParser& parser, DomErrorHandler_t& handler,
                     LSResourceResolver_t& resolver, xercesc::SecurityManager& securityManager)
{
    xercesc::DOMConfiguration* configuration = parser.getDomConfig();
    // setParameter takes an untyped pointer, so the cast to the interface must come first: the
    // library casts the address straight back to DOMErrorHandler.
    configuration->setParameter(xercesc::XMLUni::fgDOMErrorHandler,
                                static_cast<xercesc::DOMErrorHandler*>(&handler));
    configuration->setParameter(xercesc::XMLUni::fgDOMResourceResolver,
                                static_cast<xercesc::DOMLSResourceResolver*>(&resolver));
    configuration->setParameter(xercesc::XMLUni::fgXercesSecurityManager, &securityManager);
    configuration->setParameter(xercesc::XMLUni::fgDOMComments, false);
    configuration->setParameter(xercesc::XMLUni::fgXercesUserAdoptsDOMDocument, true);
}

void SetSchemaFeatures(xercesc::DOMLSParser& parser)
{
    xercesc::DOMConfiguration* configuration = parser.getDomConfig();
    configuration->setParameter(xercesc::XMLUni::fgDOMValidate, true);
    configuration->setParameter(xercesc::XMLUni::fgXercesSchema, true);
    configuration->setParameter(xercesc::XMLUni::fgXercesSchemaFullChecking, true);
    // Only a grammar tells which white space is element content, so this setting depends on
    // validation being on.
    configuration->setParameter(xercesc::XMLUni::fgDOMElementContentWhitespace, false);
    configuration->setParameter(xercesc::XMLUni::fgXercesUseCachedGrammarInParse, true);
    // A document may hold no internal subset then; a locked pool takes no grammar.
    configuration->setParameter(xercesc::XMLUni::fgXercesCacheGrammarFromParse, true);
    configuration->setParameter(xercesc::XMLUni::fgDOMDatatypeNormalization, true);
}

LSParser_t::LSParser_t() = default;

LSParser_t::Parser_t& LSParser_t::Parser()
{
    if (!mParser)
        Create(nullptr);
    return *mParser;
}

// The new parser is fully set up before the old one is released, so a refused setup leaves mParser
// and mSharedPool as they were.
void LSParser_t::Create(xercesc::XMLGrammarPool* pool)
{
    Parser_t* parser = nullptr;
    try
    {
        xercesc::MemoryManager* manager = xercesc::XMLPlatformUtils::fgMemoryManager;
        parser = new (manager) Parser_t(manager, pool);
        ConfigureParser(*parser, mHandler, mResolver, mSecurityManager);
    }
    catch (const xercesc::DOMException& e)
    {
        // ConvertDomException throws, so the half-configured parser has to be freed before it is
        // called.
        if (parser)
            parser->release();
        ConvertDomException(e, std::wstring());
    }
    if (mParser)
        mParser->release();
    mParser = parser;
    mSharedPool = pool;
}

LSParser_t::~LSParser_t()
{
    if (mParser)
        mParser->release();
}

void LSParser_t::SetFeature(const XMLCh* name, bool value)
{
    try
    {
        Parser().getDomConfig()->setParameter(name, value);
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

void LSParser_t::SetProperty(const XMLCh* name, const void* value)
{
    try
    {
        Parser().getDomConfig()->setParameter(name, value);
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

void LSParser_t::SetDoNamespaces(bool value)
{
    SetFeature(xercesc::XMLUni::fgDOMNamespaces, value);
}

void LSParser_t::SetValidationScheme(ValSchemes_t scheme)
{
    switch (scheme)
    {
    case ValSchemes_t::Never:
        SetFeature(xercesc::XMLUni::fgDOMValidate, false);
        break;
    case ValSchemes_t::Always:
        SetFeature(xercesc::XMLUni::fgDOMValidate, true);
        break;
    case ValSchemes_t::Auto:
        // Validates only a document for which a grammar is found; others need only be well formed.
        SetFeature(xercesc::XMLUni::fgDOMValidateIfSchema, true);
        break;
    }
}

void LSParser_t::SetSchemaValidation(const Namespaces_t& namespaces)
{
    Schemas_t schemas;
    for (const auto& [uri, classes] : namespaces)
        schemas.emplace_back(uri, classes.schema);
    LoadSchemas(schemas);
}

void LSParser_t::SetSchemaValidation(const OrderedNamespaces_t& namespaces)
{
    LoadSchemas(Schemas_t(namespaces.begin(), namespaces.end()));
}

void LSParser_t::LoadSchemas(const Schemas_t& schemas)
{
    xercesc::XMLGrammarPool& pool = Lib_t::ParserLibWrapper()->GrammarPools().Pool(schemas);
    // With the same pool the parser stays and keeps its settings. Another pool brings a new parser
    // that has only the settings of ConfigureParser, so the schema features must be set after this
    // step.
    if (&pool != mSharedPool)
        Create(&pool);
    try
    {
        SetSchemaFeatures(Parser());
        for (const auto& [uri, schema] : schemas)
            if (uri.empty())
                SetProperty(xercesc::XMLUni::fgXercesSchemaExternalNoNameSpaceSchemaLocation, u"");
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

void LSParser_t::Reset()
{
    if (!mParser)
        return;
    try
    {
        mParser->resetDocumentPool();
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
}

void LSParser_t::SetElementHook(ElementHook_t* hook)
{
    // Only stored here: Parse hands it to the parser, so the hook survives a change of parser.
    mHook = hook;
}

// Parse does not clear the handler and throws on an error still held there, so call this before
// parsing again after a failure.
void LSParser_t::ClearErrors()
{
    mHandler.Clear();
}

DocumentPtr_t LSParser_t::Parse(xercesc::DOMLSInput& input)
{
    DocumentPtr_t document;
    Parser().Hook(mHook);
    try
    {
        // The caller adopts the document, so DocumentPtr_t owns it at once and frees it if a check
        // below throws.
        document.reset(mParser->parse(&input));
    }
    catch (const xercesc::DOMLSException& e)
    {
        // DOMLSException derives from DOMException, so its handler has to stand first to be
        // reached.
        ConvertDomLSException(e, mHandler.Message());
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
    catch (const xercesc::OutOfMemoryException&)
    {
        throw OutOfMemory_t(__FILE__, __LINE__, L"Out of memory while parsing");
    }
    // The parser can return a document although the handler saw errors, so a returned document
    // alone does not prove the input valid.
    if (mHandler.ErrorSeen())
        throw ParseException_t(__FILE__, __LINE__, mHandler.Message());
    // Outside input: a missing document or root is a bad document, not a programming error.
    if (!document.get() || !document->getDocumentElement())
        throw ParseException_t(__FILE__, __LINE__, L"The document has no root element.");
    // Checked last, so a parse error wins over an exception from the hook, which leaves here with
    // its own type.
    if (mParser->HookError())
        std::rethrow_exception(mParser->HookError());
    return document;
}
} // namespace xml
