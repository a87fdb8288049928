/*
 * Overrides the scanner's callbacks and routes them by mDepth: at zero they go on to the base
 * class, above zero they build nodes under mCurrent in a separate document. Hook is called before
 * a parse; startElement then asks the hook about elements below the root, later callbacks fill a
 * taken one, and its endElement shows it to the hook and releases it. The base class hears nothing
 * of a taken element, so fCurrentParent stays on its parent throughout. Once a hook call has
 * thrown, the hook is not called again and the remaining elements go into the parsed document.
 */
#pragma once
// The load-and-save parser of LSParser_t (included by its source only): the parser library's
// own, which builds the elements its element hook takes apart from the parsed document
// (xml_ElementHook.h) and shows them to the hook.

#include "XML/xml_ElementHook.h"
#include "XML/xml_LSParser.h"
#include "XML/xml_XercesString.h"

#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/DOMLSParserImpl.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <exception>

namespace xml
{
class LSParser_t::Parser_t : public xercesc::DOMLSParserImpl
{
public:
    // Taken elements share a document of the parser's, released after this many of them.
    static constexpr unsigned gcTakenPerDocument = 256;

    Parser_t(xercesc::MemoryManager* manager, xercesc::XMLGrammarPool* pool)
        : xercesc::DOMLSParserImpl(nullptr, manager, pool)
    {
    }
    ~Parser_t() override { ReleaseTaken(); }

    // Sets the hook of the next parse and forgets the last one's error.
    void Hook(ElementHook_t* hook)
    {
        // Also clears what a parse that stopped inside a taken element left behind: with mDepth
        // still above zero, the next root would be appended to an old element. mCurrent may keep
        // its value, since it is read only while mDepth is above zero.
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
        // Everything below a taken element belongs to it, so the hook is not asked about
        // descendants.
        if (mDepth > 0)
        {
            xercesc::DOMElement* element =
                NewElement(declaration, uriId, prefix, attributes, count);
            mCurrent->appendChild(element);
            // An empty element is finished here and must not become the current one. In a taken
            // element, an empty child leaves mDepth at 1, while a child with content raises it to
            // 2 until its end.
            if (!isEmpty)
            {
                mCurrent = element;
                ++mDepth;
            }
            return;
        }
        // The root has no parent element to show to the hook, so the base class builds it.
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
        // Depth 1 is the end of the taken element itself; at 2 or more a descendant ends and its
        // parent receives the content again.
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
        // The copy ends the text after length characters with the null that the DOM calls rely on.
        const XercesString_t text(chars, length);
        xercesc::DOMNode* last = mCurrent->getLastChild();
        // Text "ab" followed by "cd" becomes one node "abcd". After a CDATA section the last child
        // is not a text node, so following text starts a node of its own.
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
        // Passed on, the white space would go to the base class's open element, the taken
        // element's parent, and so into the parsed document.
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
        // The scanner has an id of its own for "no namespace", whereas the DOM calls and the hook
        // expect null.
        return uriId == getScanner()->getEmptyNamespaceId() ? nullptr
                                                            : getScanner()->getURIText(uriId);
    }

    // Whether the hook takes the element starting in the current parent.
    bool Asks(const xercesc::XMLElementDecl& declaration, unsigned int uriId)
    {
        // The current parent may be another kind of node, such as an entity reference; the cast
        // below is valid only for an element.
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
        // Made on first need, and again after each release. It has no root: taken elements are
        // created by it but never appended to it.
        if (!mTakenDocument)
            mTakenDocument =
                xercesc::DOMImplementation::getImplementation()->createDocument(fMemoryManager);
        XercesString_t name = declaration.getBaseName();
        // Prefix "p" and local name "item" give "p:item"; a null or empty prefix leaves "item".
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
            // A plain xmlns attribute has no prefix, yet the DOM accepts that name only in the
            // xmlns namespace and raises a namespace error otherwise.
            element->setAttributeNS(defaultNamespace ? xercesc::XMLUni::fgXMLNSURIName
                                                     : Uri(attribute.getURIId()),
                                    attribute.getQName(), attribute.getValue());
        }
        return element;
    }

    void EndTaken()
    {
        // The state goes back to depth zero before the hook runs, so it is already consistent if
        // an out-of-memory exception leaves through Call.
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
        // The DOM allows this because the element never got a parent. Its memory goes back to the
        // document for reuse, and the whole document is dropped at every 256th element.
        taken->release();
        if (++mTakenCount % gcTakenPerDocument == 0)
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
            // Kept rather than thrown on, so that it does not unwind through the scanner in
            // mid-parse. The false returned makes Asks leave the element to the base class.
            mError = std::current_exception();
            return false;
        }
    }

    void ReleaseTaken()
    {
        if (mTakenDocument)
            mTakenDocument->release();
        // Null makes the next NewElement create a fresh document and keeps a second call from
        // releasing the old one twice.
        mTakenDocument = nullptr;
    }

    ElementHook_t* mHook = nullptr;
    std::exception_ptr mError;
    xercesc::DOMDocument* mTakenDocument = nullptr;
    // The element being read apart, the element its content goes to and their depth.
    xercesc::DOMElement* mTaken = nullptr;
    xercesc::DOMNode* mCurrent = nullptr;
    unsigned mDepth = 0;
    // Not reset by Hook: after 300 elements in one parse, the next release by count comes at 512,
    // which is 212 elements into the following parse.
    unsigned mTakenCount = 0;
};
} // namespace xml
