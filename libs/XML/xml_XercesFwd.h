#pragma once
// Declarations of the parser library's classes that the runtime's headers name, so that
// those headers need not include the library's own.

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMAttr;
class DOMDocument;
class DOMElement;
class DOMException;
class DOMLSException;
class DOMLSInput;
class DOMNode;
class SAXException;
class XMLException;
class XMLFormatTarget;
XERCES_CPP_NAMESPACE_END
