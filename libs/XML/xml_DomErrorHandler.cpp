/*
 * Turns each error the library reports into a flag and one text, and tells the library through the
 * return value whether to go on. Both stay until Clear, so a reused handler still shows an old
 * error if Clear is not called first.
 */
#include "XML/xml_DomErrorHandler.h"

#include "XML/xml_XercesString.h"

#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMLocator.hpp>

namespace xml
{
bool DomErrorHandler_t::handleError(const xercesc::DOMError& error)
{
    if (error.getSeverity() == xercesc::DOMError::DOM_SEVERITY_WARNING)
        return true;
    std::wstring detail;
    if (const xercesc::DOMLocator* location = error.getLocation())
    {
        // Without a URI the line and column are left out too, even if the library gave them.
        if (const std::wstring uri = XercesToWide(location->getURI()); !uri.empty())
            detail += L"\nFile Path: " + uri + L", line: " +
                      std::to_wstring(location->getLineNumber()) + L", char: " +
                      std::to_wstring(location->getColumnNumber());
    }
    if (const std::wstring message = XercesToWide(error.getMessage()); !message.empty())
        detail += L"\nMessage: " + message;
    mMessage =
        (error.getSeverity() == xercesc::DOMError::DOM_SEVERITY_FATAL_ERROR ? L"Fatal Error: "
                                                                            : L"Error: ") +
        detail;
    mErrorSeen = true;
    return false;
}

void DomErrorHandler_t::Clear()
{
    mErrorSeen = false;
    mMessage.clear();
}
} // namespace xml
