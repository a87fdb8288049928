#pragma once
// Turn the parser library's exceptions into the runtime's own. Each function builds a
// readable reason from the document name (may be empty), the library's code and message,
// and throws; none returns.

#include "XML/xml_XercesFwd.h"

#include <string>

namespace xml
{
// Throws DomException_t with the library's code.
[[noreturn]] void ConvertDomException(const xercesc::DOMException& e, const std::wstring& document);
// Throws DomLSException_t with the library's code; info is the error handler's text.
[[noreturn]] void ConvertDomLSException(const xercesc::DOMLSException& e, const std::wstring& info);
// Throws Exception_t.
[[noreturn]] void ConvertXmlException(const xercesc::XMLException& e, const std::wstring& document);
// Throws SaxException_t.
[[noreturn]] void ConvertSaxException(const xercesc::SAXException& e, const std::wstring& document);
} // namespace xml
