/*
 * Each converter copies what it needs from the library's exception into a text and throws a
 * runtime exception carrying it. DomMessage looks up the wording for the two DOM kinds, while the
 * other two take the message from the exception itself. As DOMLSException derives from
 * DOMException, a caller that handles both must catch it first to keep the more specific type.
 */
#include "XML/xml_ExceptionConverters.h"

#include "XML/xml_Exception.h"
#include "XML/xml_XercesString.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMLSException.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <sstream>

namespace xml
{
namespace
{
// The library's message for a DOM or load-and-save code; empty when it has none.
std::wstring DomMessage(short code)
{
    // The library is told of 2047 characters, which leaves the last of the 2048 places for the
    // null written below.
    XMLCh buffer[2048];
    if (!xercesc::DOMImplementation::loadDOMExceptionMsg(code, buffer, 2047))
        return std::wstring();
    buffer[2047] = 0;
    return XercesToWide(buffer);
}
} // namespace

void ConvertDomException(const xercesc::DOMException& e, const std::wstring& document)
{
    // For document "a.xml" and code 8 the text starts "Dom Error in document: 'a.xml'", with "Dom
    // Exception code is: 8" on the next line. Without a name it starts at the code.
    std::wostringstream reason;
    if (!document.empty())
        reason << L"Dom Error in document: '" << document << L"'\n";
    reason << L"Dom Exception code is: " << static_cast<std::int16_t>(e.code);
    if (const std::wstring message = DomMessage(e.code); !message.empty())
        reason << L"\nDom Exception Message is: " << message;
    throw DomException_t(__FILE__, __LINE__, reason.str(), static_cast<std::int16_t>(e.code));
}

void ConvertDomLSException(const xercesc::DOMLSException& e, const std::wstring& info)
{
    std::wostringstream reason;
    reason << L"DomLSException code is: " << static_cast<std::int16_t>(e.code);
    if (const std::wstring message = DomMessage(e.code); !message.empty())
        reason << L"\nDomLSException Exception Message is: " << message;
    if (!info.empty())
        reason << L"DomLSException info from error handler: '" << info << L"'\n";
    throw DomLSException_t(__FILE__, __LINE__, reason.str(), static_cast<std::int16_t>(e.code));
}

void ConvertXmlException(const xercesc::XMLException& e, const std::wstring& document)
{
    std::wostringstream reason;
    if (!document.empty())
        reason << L"Error in document: '" << document << L"'\n";
    // With neither a name nor a message the reason stays empty, but the exception is still thrown.
    if (e.getMessage() != nullptr && *e.getMessage() != 0)
        reason << L"Exception message is: " << XercesToWide(e.getMessage());
    throw Exception_t(__FILE__, __LINE__, reason.str());
}

void ConvertSaxException(const xercesc::SAXException& e, const std::wstring& document)
{
    std::wostringstream reason;
    if (!document.empty())
        reason << L"Sax Error in document: '" << document << L"'\n";
    reason << L"Sax Exception message is: " << XercesToWide(e.getMessage());
    throw SaxException_t(__FILE__, __LINE__, reason.str());
}
} // namespace xml
