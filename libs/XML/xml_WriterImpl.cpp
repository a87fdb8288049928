/*
 * Sets up one Xerces serializer and one output object and uses both for each document written.
 * Construction asks the library for its load-and-save implementation, attaches the error handler
 * and sets the output options. Each Write clears the handler, points the output at the caller's
 * stream and runs the serializer. Both library objects are held by raw pointers and given back by
 * Release, either from the destructor or when setup fails.
 */
#include "XML/xml_WriterImpl.h"

#include "XML/xml_Exception.h"
#include "XML/xml_ExceptionConverters.h"

#include "GLO/glo_Assert.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace xml
{
namespace
{
constexpr XMLCh gcLoadSave[] = u"LS";

// Leaves out a parameter that the library does not support with this value, since setting it would
// raise a DOMException and end the setup.
void SetIfAccepted(xercesc::DOMConfiguration& configuration, const XMLCh* name, bool value)
{
    if (configuration.canSetParameter(name, value))
        configuration.setParameter(name, value);
}
} // namespace

WriterImpl_t::WriterImpl_t()
{
    Initialize();
}

WriterImpl_t::~WriterImpl_t()
{
    Release();
}

void WriterImpl_t::Initialize()
{
    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(gcLoadSave);
    if (implementation == nullptr)
        throw glo::Exception_t(__FILE__, __LINE__, L"Dom LS API not supported", std::string(),
                               false);
    try
    {
        mSerializer =
            implementation->createLSSerializer(xercesc::XMLPlatformUtils::fgMemoryManager);
        glo::Assert(mSerializer != nullptr, __FILE__, __LINE__);
        xercesc::DOMConfiguration& configuration = *mSerializer->getDomConfig();
        // The serializer is given the address of a member; the destructor releases the serializer
        // in its body, before the members are destroyed.
        configuration.setParameter(xercesc::XMLUni::fgDOMErrorHandler, &mHandler);
        SetIfAccepted(configuration, xercesc::XMLUni::fgDOMWRTSplitCdataSections, false);
        SetIfAccepted(configuration, xercesc::XMLUni::fgDOMWRTDiscardDefaultContent, false);
        SetIfAccepted(configuration, xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
        SetIfAccepted(configuration, xercesc::XMLUni::fgDOMWRTBOM, false);
        mOutput = implementation->createLSOutput(xercesc::XMLPlatformUtils::fgMemoryManager);
        glo::Assert(mOutput != nullptr, __FILE__, __LINE__);
        mOutput->setEncoding(xercesc::XMLUni::fgUTF8EncodingString);
    }
    catch (const xercesc::DOMException& e)
    {
        // No destructor runs for an object whose constructor throws, so what was made up to here
        // has to be released now.
        Release();
        ConvertDomException(e, std::wstring());
    }
}

void WriterImpl_t::Release()
{
    if (mOutput != nullptr)
        mOutput->release();
    if (mSerializer != nullptr)
        mSerializer->release();
    // With both pointers null a second call does nothing. The null tests above also cover a setup
    // that failed between making the serializer and making the output.
    mOutput = nullptr;
    mSerializer = nullptr;
}

// The serializer reports some failures only through its result and the handler; both are
// checked, so that a document cut short is never taken for a written one.
void WriterImpl_t::Write(OStream_t& stream, const DomDocument_t& document)
{
    // An error left from an earlier document would make this one count as failed.
    mHandler.Clear();
    mOutput->setByteStream(&stream.OutputTarget());
    bool written = false;
    try
    {
        written = mSerializer->write(document.Get(), mOutput);
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
    catch (const xercesc::DOMException& e)
    {
        // The serializer's own failures (DOMLSException among them).
        ConvertDomException(e, std::wstring());
    }
    if (!written || mHandler.ErrorSeen())
        throw Exception_t(__FILE__, __LINE__,
                          L"The document could not be written completely. " + mHandler.Message());
}
} // namespace xml
