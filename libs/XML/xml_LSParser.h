#pragma once
// The parser library's load-and-save parser, set up so that outside input is never read:
// schemas come only from the namespace table, every other request gets an empty input,
// and entity expansion is limited.

#include "XML/xml_Classes.h"
#include "XML/xml_DomDocument.h"
#include "XML/xml_DomErrorHandler.h"
#include "XML/xml_LSResourceResolver.h"
#include "XML/xml_Lib.h"

#include <xercesc/util/SecurityManager.hpp>

#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMLSParser;
XERCES_CPP_NAMESPACE_END

namespace xml
{
class OrderedNamespaces_t;

class LSParser_t
{
public:
    enum class ValSchemes_t
    {
        Never,
        Always,
        Auto
    };

    // Throws glo::Exception_t when the library has no load-and-save support.
    LSParser_t();
    virtual ~LSParser_t();
    LSParser_t(const LSParser_t&) = delete;
    LSParser_t& operator=(const LSParser_t&) = delete;

    // Parameters of the parser's configuration; throw DomException_t when refused.
    void SetFeature(const XMLCh* name, bool value);
    void SetProperty(const XMLCh* name, const void* value);
    void SetDoNamespaces(bool value);
    void SetValidationScheme(ValSchemes_t scheme);

    // Validation against the table's schema resources only, loaded in URI order or in the
    // table's own order. Throws win::FileNotFound_t for a missing schema resource.
    void SetSchemaValidation(const Namespaces_t& namespaces);
    void SetSchemaValidation(const OrderedNamespaces_t& namespaces);

    // Frees the documents the parser keeps.
    void Reset();
    // Forgets the error of an earlier parse.
    void ClearErrors();

    // The parsed document, which the caller owns. Throws ParseException_t with the
    // error's file, line, column and message when the input is not well formed or not
    // valid, Exception_t when the memory cap is reached.
    DocumentPtr_t Parse(xercesc::DOMLSInput& input);

private:
    using Schemas_t = std::vector<std::pair<XercesString_t, win::ResourceId_t>>;
    void LoadSchemas(const Schemas_t& schemas);

    Lib_t mLib;
    DomErrorHandler_t mHandler;
    LSResourceResolver_t mResolver;
    xercesc::SecurityManager mSecurityManager;
    xercesc::DOMLSParser* mParser = nullptr;
};
} // namespace xml
