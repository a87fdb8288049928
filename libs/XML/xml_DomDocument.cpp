/*
 * Creates, owns and hands over a Xerces DOM document and makes nodes in it. A holder either owns
 * its document, and then releases it in Reset or the destructor, or only views the document of an
 * element; mOwned tells the two apart. Nodes made here belong to the document and have to be
 * inserted by the caller, except in ReplaceRoot, which puts its copy in place itself. A
 * DOMException caught here goes through ConvertDomException.
 */
#include "XML/xml_DomDocument.h"

#include "XML/xml_Exception.h"
#include "XML/xml_ExceptionConverters.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <map>
#include <utility>

namespace xml
{
namespace
{
xercesc::DOMDocument* NewDocument(const OptXercesString_t& nameSpace,
                                  const OptXercesString_t& prefix, const XercesString_t& localName)
{
    xercesc::DOMImplementation* implementation = xercesc::DOMImplementation::getImplementation();
    glo::Assert(implementation != nullptr, __FILE__, __LINE__);
    xercesc::DOMDocument* document = nullptr;
    try
    {
        document = implementation->createDocument(nameSpace.Get(),
                                                  QualifiedName(prefix, localName).c_str(), nullptr,
                                                  xercesc::XMLPlatformUtils::fgMemoryManager);
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
    if (!document)
        throw ParseException_t(__FILE__, __LINE__, std::wstring());
    return document;
}

// Encoding names as XML declarations spell them, and their Windows code pages.
const std::map<std::wstring, std::uint16_t>& CodePageTable()
{
    // Built once, on the first call. Several spellings share a code page: LATIN1 and ISO-8859-1
    // both give 1252, whose printable characters include those of Latin-1. The lookup is exact, so
    // a name has to be spelled as it is here to be found.
    static const std::map<std::wstring, std::uint16_t> theCodePageTable{
        {L"US-ASCII", 20127},    {L"USASCII", 20127},    {L"ASCII", 20127},
        {L"US_ASCII", 20127},    {L"UTF8", 65001},       {L"UTF-8", 65001},
        {L"ISO8859-1", 1252},    {L"ISO-8859-1", 1252},  {L"ISO_8859-1", 1252},
        {L"IBM-819", 1252},      {L"IBM819", 1252},      {L"LATIN1", 1252},
        {L"LATIN-1", 1252},      {L"LATIN_1", 1252},     {L"CP819", 1252},
        {L"CSISOLATIN1", 1252},  {L"ISO-IR-100", 1252},  {L"L1", 1252},
        {L"WINDOWS-1252", 1252}, {L"UTF-16 (LE)", 1200}, {L"UTF-16LE", 1200},
        {L"IBM1200", 1200},      {L"IBM-1200", 1200},    {L"UCS-4 (LE)", 12000},
        {L"UCS-4LE", 12000},     {L"UTF-16 (BE)", 1201}, {L"UTF-16BE", 1201},
        {L"UCS-4 (BE)", 12001},  {L"UCS-4BE", 12001},
    };
    return theCodePageTable;
}
} // namespace

XercesString_t QualifiedName(const OptXercesString_t& prefix, const XercesString_t& localName)
{
    // Absence is tested, not emptiness, so a missing prefix has to be passed as an absent value.
    // With prefix sp and name value the result is sp:value.
    if (!prefix.IsKnown())
        return localName;
    return prefix.Value() + XercesString_t(1, u':') + localName;
}

void ReleaseDocument_t::operator()(xercesc::DOMDocument* document) const
{
    document->release();
}

DomDocument_t::DomDocument_t() = default;

DomDocument_t::DomDocument_t(DocumentPtr_t document) : mDocument(document.Take()), mOwned(true) {}

// mLib is declared before mDocument, so it is constructed before NewDocument runs and destroyed
// after the destructor has released the document.
DomDocument_t::DomDocument_t(const OptXercesString_t& nameSpace, const OptXercesString_t& prefix,
                             const XercesString_t& localName)
    : mDocument(NewDocument(nameSpace, prefix, localName)), mOwned(true)
{
}

// mOwned keeps its default of false, so the destructor leaves the document alone.
DomDocument_t::DomDocument_t(DomElement_t& element) : mDocument(element.GetOwnerDocument()) {}

DomDocument_t::~DomDocument_t()
{
    if (mOwned && mDocument)
        mDocument->release();
}

void DomDocument_t::Reset(xercesc::DOMDocument* document)
{
    // A document that was only viewed is not released. The new one is stored before the old one is
    // released, so the holder is already in its new state if the release throws.
    xercesc::DOMDocument* old = mOwned ? mDocument : nullptr;
    mDocument = document;
    mOwned = true;
    if (old)
    {
        try
        {
            old->release();
        }
        catch (const xercesc::DOMException& e)
        {
            ConvertDomException(e, std::wstring());
        }
    }
}

xercesc::DOMDocument* DomDocument_t::Release()
{
    if (!mOwned)
        return nullptr;
    // From here the caller has to release the document; the destructor no longer does.
    mOwned = false;
    return std::exchange(mDocument, nullptr);
}

xercesc::DOMDocument* DomDocument_t::Get() const
{
    glo::Assert(mDocument != nullptr, __FILE__, __LINE__);
    return mDocument;
}

DomElement_t DomDocument_t::RootElement() const
{
    glo::Assert(mDocument != nullptr, __FILE__, __LINE__);
    xercesc::DOMElement* root = mDocument->getDocumentElement();
    glo::Assert(root != nullptr, __FILE__, __LINE__);
    return DomElement_t(root);
}

xercesc::DOMNode* DomDocument_t::CreateTextNode(const XercesString_t& text)
{
    glo::Assert(mDocument != nullptr, __FILE__, __LINE__);
    try
    {
        return mDocument->createTextNode(text.c_str());
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

DomElement_t DomDocument_t::CreateElement(const OptXercesString_t& prefix,
                                          const XercesString_t& localName)
{
    glo::Assert(mDocument != nullptr, __FILE__, __LINE__);
    try
    {
        return DomElement_t(mDocument->createElement(QualifiedName(prefix, localName).c_str()));
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

DomElement_t DomDocument_t::CreateElementNS(const OptXercesString_t& nameSpace,
                                            const OptXercesString_t& prefix,
                                            const XercesString_t& localName)
{
    glo::Assert(mDocument != nullptr, __FILE__, __LINE__);
    // Without a namespace the element is made by createElement, which leaves its local name null
    // in the DOM; ReplaceRoot allows for such nodes.
    if (!nameSpace.IsKnown())
        return CreateElement(prefix, localName);
    try
    {
        return DomElement_t(
            mDocument->createElementNS(nameSpace.Get(), QualifiedName(prefix, localName).c_str()));
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

xercesc::DOMAttr* DomDocument_t::CreateAttribute(const XercesString_t& name)
{
    glo::Assert(mDocument != nullptr, __FILE__, __LINE__);
    try
    {
        return mDocument->createAttribute(name.c_str());
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

xercesc::DOMNode* DomDocument_t::ImportNode(const xercesc::DOMNode* node)
{
    glo::Assert(mDocument != nullptr, __FILE__, __LINE__);
    try
    {
        // The flag true asks for the whole subtree. The copy has no parent yet, and the source
        // node stays where it was.
        return mDocument->importNode(node, true);
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

void DomDocument_t::ReplaceRoot(const xercesc::DOMNode* node)
{
    try
    {
        // The replacement below needs a root to replace, so a new document starts with an empty
        // one that bears the node's own names. An element made without a namespace has no local
        // name, so its node name is used.
        if (!mDocument)
            Reset(NewDocument(OptXercesString_t(node->getNamespaceURI()),
                              OptXercesString_t(node->getPrefix()),
                              node->getLocalName() ? node->getLocalName() : node->getNodeName()));
        xercesc::DOMNode* imported = mDocument->importNode(node, true);
        xercesc::DOMNode* replaced =
            mDocument->replaceChild(imported, mDocument->getDocumentElement());
        // replaceChild only detaches the old root and returns it; without the release it would
        // stay allocated until the document goes.
        replaced->release();
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

glo::Optional_t<win::StringEncoding_t> DomDocument_t::Encoding() const
{
    glo::Assert(mDocument != nullptr, __FILE__, __LINE__);
    glo::Optional_t<win::StringEncoding_t> encoding;
    // XercesToWide turns a null name into empty text. That is not in the table, so without a
    // declared encoding the result stays absent.
    const auto found = CodePageTable().find(XercesToWide(mDocument->getXmlEncoding()));
    if (found != CodePageTable().end())
        encoding = win::EncodingOfWindowsCodePage(found->second);
    return encoding;
}
} // namespace xml
