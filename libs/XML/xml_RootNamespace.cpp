/*
 * Tells whether an input is XML and which namespace its root element is in, parsing no further
 * than it must to see the root's start tag. XmlInfo drives a SAX reader step by step, and a small
 * handler signals when to stop. Files and byte strings differ only in the input source built for
 * it. Failures are reported and come out as "not XML" with an absent namespace.
 */
#include "XML/xml_RootNamespace.h"

#include "GLO/glo_ReportError.h"
#include "XML/xml_Lib.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <memory>

namespace xml
{
namespace
{
class RootNamespaceHandler : public xercesc::DefaultHandler
{
public:
    void startElement(const XMLCh* const uri, const XMLCh* const, const XMLCh* const,
                      const xercesc::Attributes&) override
    {
        // Only the first element counts, as mDone is set right after it. An empty uri means no
        // namespace and leaves mNamespace absent.
        if (!mDone && uri && *uri)
            mNamespace = OptXercesString_t(uri);
        mDone = true;
    }
    void endDocument() override { mDone = true; }

    bool Done() const { return mDone; }
    const OptXercesString_t& Namespace() const { return mNamespace; }

private:
    bool mDone = false;
    OptXercesString_t mNamespace;
};

struct XmlFileInfo_t
{
    bool isXml = false;
    OptXercesString_t rootNamespace;
};

XmlFileInfo_t XmlInfo(const xercesc::InputSource& input)
{
    XmlFileInfo_t info;
    try
    {
        // Comes first because the library sets fgMemoryManager when it starts. The handler and the
        // security manager precede the reader so that they outlive it.
        const Lib_t lib;
        RootNamespaceHandler handler;
        xercesc::SecurityManager securityManager;
        const std::unique_ptr<xercesc::SAX2XMLReader> reader(
            xercesc::XMLReaderFactory::createXMLReader(xercesc::XMLPlatformUtils::fgMemoryManager));
        // The handler receives the root's uri only with namespace processing on.
        reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
        reader->setFeature(xercesc::XMLUni::fgXercesSchema, false);
        reader->setFeature(xercesc::XMLUni::fgXercesHandleMultipleImports, true);
        reader->setFeature(xercesc::XMLUni::fgXercesSchemaFullChecking, false);
        reader->setFeature(xercesc::XMLUni::fgXercesIdentityConstraintChecking, true);
        reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpacePrefixes, false);
        // No schema or DTD has to be met; the part that is parsed need only be well formed.
        reader->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
        // Nothing outside the file itself is read, and entities cannot blow up.
        reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &securityManager);
        reader->setContentHandler(&handler);

        xercesc::XMLPScanToken token;
        if (reader->parseFirst(input, token))
        {
            // Each parseNext handles one more piece of markup. If the root is in namespace urn:x
            // and its end tag is missing, the loop has already stopped at the start tag, so the
            // answer is XML in urn:x.
            while (!handler.Done() && reader->parseNext(token))
            {
            }
        }
        if (handler.Done())
        {
            // The scan usually stops midway, so the reader is reset to let go of the input.
            reader->parseReset(token);
            // Set only after the scan got this far: an exception before this line leaves the
            // default, false.
            info.isXml = true;
            info.rootNamespace = handler.Namespace();
        }
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    return info;
}

XmlFileInfo_t XmlFileInfo(const std::wstring& path)
{
    try
    {
        // This outer guard covers the input source, which is built before XmlInfo takes its own
        // guard and destroyed after that one is gone.
        const Lib_t lib;
        // Always a local file, whatever the path looks like.
        const xercesc::LocalFileInputSource input(WideToXerces(path).c_str(),
                                                  xercesc::XMLPlatformUtils::fgMemoryManager);
        return XmlInfo(input);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    return {};
}
} // namespace

OptXercesString_t RootNamespace(const std::wstring& path)
{
    return XmlFileInfo(path).rootNamespace;
}

OptXercesString_t RootNamespaceOfBytes(std::string_view bytes)
{
    try
    {
        const Lib_t lib;
        // The false leaves the bytes with the caller; they must stay valid until XmlInfo returns.
        // The literal only names the input.
        const xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(bytes.data()),
                                               bytes.size(), u"bytes", false,
                                               xercesc::XMLPlatformUtils::fgMemoryManager);
        return XmlInfo(input).rootNamespace;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    return {};
}

bool IsXmlFile(const std::wstring& path)
{
    return XmlFileInfo(path).isXml;
}

bool IsXmlFile(const std::wstring& path, OptXercesString_t& rootNamespace)
{
    const XmlFileInfo_t info = XmlFileInfo(path);
    // Overwritten in either case, so after a failure the caller's earlier value is replaced by an
    // absent one.
    rootNamespace = info.rootNamespace;
    return info.isXml;
}
} // namespace xml
