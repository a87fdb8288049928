#include "XML/xml_LSParser.h"

#include "XML/xml_Exception.h"
#include "XML/xml_ExceptionConverters.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OrderedNamespaces.h"

#include "GLO/glo_Assert.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSException.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

namespace xml
{
LSParser_t::LSParser_t()
{
    try
    {
        static constexpr XMLCh gcLS[] = u"LS";
        xercesc::DOMImplementation* implementation =
            xercesc::DOMImplementationRegistry::getDOMImplementation(gcLS);
        if (!implementation)
            throw glo::Exception_t(__FILE__, __LINE__, std::wstring(L"Dom LS API not supported"),
                                   std::string(), false);
        mParser = static_cast<xercesc::DOMImplementationLS*>(implementation)
                      ->createLSParser(xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                       xercesc::XMLPlatformUtils::fgMemoryManager, nullptr);
        glo::Assert(mParser != nullptr, __FILE__, __LINE__);
        xercesc::DOMConfiguration* configuration = mParser->getDomConfig();
        configuration->setParameter(xercesc::XMLUni::fgDOMErrorHandler,
                                    static_cast<xercesc::DOMErrorHandler*>(&mHandler));
        configuration->setParameter(xercesc::XMLUni::fgDOMResourceResolver,
                                    static_cast<xercesc::DOMLSResourceResolver*>(&mResolver));
        configuration->setParameter(xercesc::XMLUni::fgXercesSecurityManager, &mSecurityManager);
    }
    catch (const xercesc::DOMException& e)
    {
        if (mParser)
            mParser->release();
        ConvertDomException(e, std::wstring());
    }
    SetFeature(xercesc::XMLUni::fgDOMComments, false);
    SetFeature(xercesc::XMLUni::fgXercesUserAdoptsDOMDocument, true);
}

LSParser_t::~LSParser_t()
{
    mParser->release();
}

void LSParser_t::SetFeature(const XMLCh* name, bool value)
{
    try
    {
        mParser->getDomConfig()->setParameter(name, value);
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
        mParser->getDomConfig()->setParameter(name, value);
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
    SetValidationScheme(ValSchemes_t::Always);
    SetFeature(xercesc::XMLUni::fgXercesSchema, true);
    SetFeature(xercesc::XMLUni::fgXercesSchemaFullChecking, true);
    SetFeature(xercesc::XMLUni::fgDOMElementContentWhitespace, false);
    SetFeature(xercesc::XMLUni::fgXercesUseCachedGrammarInParse, true);
    SetFeature(xercesc::XMLUni::fgXercesCacheGrammarFromParse, true);
    SetFeature(xercesc::XMLUni::fgDOMDatatypeNormalization, true);
    try
    {
        mParser->resetCachedGrammarPool();
        for (const auto& [uri, schema] : schemas)
        {
            IResourceStream_t stream(schema, gXsdRsrcType);
            mParser->loadGrammar(&stream.InputSource(), xercesc::Grammar::SchemaGrammarType, true);
            if (uri.empty())
                SetProperty(xercesc::XMLUni::fgXercesSchemaExternalNoNameSpaceSchemaLocation, u"");
        }
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
    catch (const xercesc::SAXException& e)
    {
        ConvertSaxException(e, std::wstring());
    }
}

void LSParser_t::Reset()
{
    try
    {
        mParser->resetDocumentPool();
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
}

void LSParser_t::ClearErrors()
{
    mHandler.Clear();
}

DocumentPtr_t LSParser_t::Parse(xercesc::DOMLSInput& input)
{
    DocumentPtr_t document;
    try
    {
        document.reset(mParser->parse(&input));
    }
    catch (const xercesc::DOMLSException& e)
    {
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
        throw Exception_t(__FILE__, __LINE__, L"Out of memory while parsing");
    }
    if (mHandler.ErrorSeen())
        throw ParseException_t(__FILE__, __LINE__, mHandler.Message());
    // Outside input: a missing document or root is a bad document, not a programming error.
    if (!document.get() || !document->getDocumentElement())
        throw ParseException_t(__FILE__, __LINE__, L"The document has no root element.");
    return document;
}
} // namespace xml
