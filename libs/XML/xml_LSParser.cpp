#include "XML/xml_LSParser.h"

#include "XML/xml_ElementHook.h"
#include "XML/xml_Exception.h"
#include "XML/xml_ExceptionConverters.h"
#include "XML/xml_OrderedNamespaces.h"
#include "XML/xml_ParserLibWrapper.h"

#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMLSException.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/DOMLSParserImpl.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <exception>

namespace xml
{
namespace
{
// Taken elements share a document of the parser's, released after this many of them.
constexpr unsigned scTakenPerDocument = 256;
} // namespace

// The library's load-and-save parser, which builds the elements its hook takes apart from the
// document (xml_ElementHook.h).
class LSParser_t::Parser_t : public xercesc::DOMLSParserImpl
{
public:
    Parser_t(xercesc::MemoryManager* manager, xercesc::XMLGrammarPool* pool)
        : xercesc::DOMLSParserImpl(nullptr, manager, pool)
    {
    }
    ~Parser_t() override { ReleaseTaken(); }

    // Sets the hook of the next parse and forgets the last one's error.
    void Hook(ElementHook_t* hook)
    {
        mHook = hook;
        mError = nullptr;
        mTaken = nullptr;
        mDepth = 0;
        ReleaseTaken();
    }
    const std::exception_ptr& HookError() const { return mError; }

    void startElement(const xercesc::XMLElementDecl& declaration, const unsigned int uriId,
                      const XMLCh* const prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes,
                      const XMLSize_t count, const bool isEmpty, const bool isRoot) override
    {
        if (mDepth > 0)
        {
            xercesc::DOMElement* element =
                NewElement(declaration, uriId, prefix, attributes, count);
            mCurrent->appendChild(element);
            if (!isEmpty)
            {
                mCurrent = element;
                ++mDepth;
            }
            return;
        }
        if (!isRoot && Asks(declaration, uriId))
        {
            mTaken = NewElement(declaration, uriId, prefix, attributes, count);
            mCurrent = mTaken;
            mDepth = 1;
            if (isEmpty)
                EndTaken();
            return;
        }
        xercesc::DOMLSParserImpl::startElement(declaration, uriId, prefix, attributes, count,
                                               isEmpty, isRoot);
    }
    void endElement(const xercesc::XMLElementDecl& declaration, const unsigned int uriId,
                    const bool isRoot, const XMLCh* const prefix) override
    {
        if (mDepth == 0)
            xercesc::DOMLSParserImpl::endElement(declaration, uriId, isRoot, prefix);
        else if (mDepth == 1)
            EndTaken();
        else
        {
            mCurrent = mCurrent->getParentNode();
            --mDepth;
        }
    }
    // Inside a taken element: adjacent text joined into one node, as the parser does.
    void docCharacters(const XMLCh* const chars, const XMLSize_t length,
                       const bool cdataSection) override
    {
        if (mDepth == 0)
            return xercesc::DOMLSParserImpl::docCharacters(chars, length, cdataSection);
        const XercesString_t text(chars, length);
        xercesc::DOMNode* last = mCurrent->getLastChild();
        if (!cdataSection && last && last->getNodeType() == xercesc::DOMNode::TEXT_NODE)
            static_cast<xercesc::DOMText*>(last)->appendData(text.c_str());
        else if (cdataSection)
            mCurrent->appendChild(mTakenDocument->createCDATASection(text.c_str()));
        else
            mCurrent->appendChild(mTakenDocument->createTextNode(text.c_str()));
    }
    // Comments, processing instructions and white space are dropped inside a taken element;
    // an entity's text comes as characters.
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                             const bool cdataSection) override
    {
        if (mDepth == 0)
            xercesc::DOMLSParserImpl::ignorableWhitespace(chars, length, cdataSection);
    }
    void docComment(const XMLCh* const comment) override
    {
        if (mDepth == 0)
            xercesc::DOMLSParserImpl::docComment(comment);
    }
    void docPI(const XMLCh* const target, const XMLCh* const data) override
    {
        if (mDepth == 0)
            xercesc::DOMLSParserImpl::docPI(target, data);
    }
    void startEntityReference(const xercesc::XMLEntityDecl& entity) override
    {
        if (mDepth == 0)
            xercesc::DOMLSParserImpl::startEntityReference(entity);
    }
    void endEntityReference(const xercesc::XMLEntityDecl& entity) override
    {
        if (mDepth == 0)
            xercesc::DOMLSParserImpl::endEntityReference(entity);
    }

private:
    const XMLCh* Uri(unsigned int uriId) const
    {
        return uriId == getScanner()->getEmptyNamespaceId() ? nullptr
                                                            : getScanner()->getURIText(uriId);
    }

    // Whether the hook takes the element starting in the current parent.
    bool Asks(const xercesc::XMLElementDecl& declaration, unsigned int uriId)
    {
        if (!mHook || mError || !fCurrentParent ||
            fCurrentParent->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            return false;
        return Call(
            [&]
            {
                return mHook->Takes(*static_cast<xercesc::DOMElement*>(fCurrentParent), Uri(uriId),
                                    declaration.getBaseName());
            });
    }

    // The element with its attributes, as the parser makes them, in the taken document.
    xercesc::DOMElement* NewElement(const xercesc::XMLElementDecl& declaration, unsigned int uriId,
                                    const XMLCh* prefix,
                                    const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes,
                                    XMLSize_t count)
    {
        if (!mTakenDocument)
            mTakenDocument =
                xercesc::DOMImplementation::getImplementation()->createDocument(fMemoryManager);
        XercesString_t name = declaration.getBaseName();
        if (prefix && *prefix)
            name = prefix + (u":" + name);
        xercesc::DOMElement* element = mTakenDocument->createElementNS(Uri(uriId), name.c_str());
        for (XMLSize_t index = 0; index < count; ++index)
        {
            const xercesc::XMLAttr& attribute = *attributes.elementAt(index);
            const XMLCh* attributePrefix = attribute.getPrefix();
            const bool defaultNamespace =
                (!attributePrefix || !*attributePrefix) &&
                xercesc::XMLString::equals(attribute.getName(), xercesc::XMLUni::fgXMLNSString);
            element->setAttributeNS(defaultNamespace ? xercesc::XMLUni::fgXMLNSURIName
                                                     : Uri(attribute.getURIId()),
                                    attribute.getQName(), attribute.getValue());
        }
        return element;
    }

    void EndTaken()
    {
        xercesc::DOMElement* taken = mTaken;
        mTaken = nullptr;
        mCurrent = nullptr;
        mDepth = 0;
        if (!mError)
            Call(
                [&]
                {
                    mHook->Complete(*static_cast<xercesc::DOMElement*>(fCurrentParent), *taken);
                    return true;
                });
        taken->release();
        if (++mTakenCount % scTakenPerDocument == 0)
            ReleaseTaken();
    }

    // The hook's answer; false once it has thrown.
    template <class Call_t> bool Call(const Call_t& call)
    {
        try
        {
            return call();
        }
        catch (const xercesc::OutOfMemoryException&)
        {
            // The parser's own failure: it ends the parse as the library's would.
            throw;
        }
        catch (...)
        {
            mError = std::current_exception();
            return false;
        }
    }

    void ReleaseTaken()
    {
        if (mTakenDocument)
            mTakenDocument->release();
        mTakenDocument = nullptr;
    }

    ElementHook_t* mHook = nullptr;
    std::exception_ptr mError;
    xercesc::DOMDocument* mTakenDocument = nullptr;
    // The element being read apart, the element its content goes to and their depth.
    xercesc::DOMElement* mTaken = nullptr;
    xercesc::DOMNode* mCurrent = nullptr;
    unsigned mDepth = 0;
    unsigned mTakenCount = 0;
};

void ConfigureParser(xercesc::DOMLSParser& parser, DomErrorHandler_t& handler,
                     LSResourceResolver_t& resolver, xercesc::SecurityManager& securityManager)
{
    xercesc::DOMConfiguration* configuration = parser.getDomConfig();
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
    configuration->setParameter(xercesc::XMLUni::fgDOMElementContentWhitespace, false);
    configuration->setParameter(xercesc::XMLUni::fgXercesUseCachedGrammarInParse, true);
    // A document may hold no internal subset then; a locked pool takes no grammar.
    configuration->setParameter(xercesc::XMLUni::fgXercesCacheGrammarFromParse, true);
    configuration->setParameter(xercesc::XMLUni::fgDOMDatatypeNormalization, true);
}

LSParser_t::LSParser_t()
{
    Create(nullptr);
}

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
    xercesc::XMLGrammarPool& pool = Lib_t::ParserLibWrapper()->GrammarPools().Pool(schemas);
    if (&pool != mSharedPool)
        Create(&pool);
    try
    {
        SetSchemaFeatures(*mParser);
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
    mHook = hook;
}

void LSParser_t::ClearErrors()
{
    mHandler.Clear();
}

DocumentPtr_t LSParser_t::Parse(xercesc::DOMLSInput& input)
{
    DocumentPtr_t document;
    mParser->Hook(mHook);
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
        throw OutOfMemory_t(__FILE__, __LINE__, L"Out of memory while parsing");
    }
    if (mHandler.ErrorSeen())
        throw ParseException_t(__FILE__, __LINE__, mHandler.Message());
    // Outside input: a missing document or root is a bad document, not a programming error.
    if (!document.get() || !document->getDocumentElement())
        throw ParseException_t(__FILE__, __LINE__, L"The document has no root element.");
    if (mParser->HookError())
        std::rethrow_exception(mParser->HookError());
    return document;
}
} // namespace xml
