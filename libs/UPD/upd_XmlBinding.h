#pragma once
// What the bindings of the two update protocols (UPDPC2, UPDUNIT3) share: the lookup of
// children, the string types whose value constructor checks the text, and the namespace
// tables.
//
// The reading constructors do not repeat the checks of the value constructors: the schema
// validation stands for them.

#include "XML/xml_Classes.h"
#include "XML/xml_Optional.h"
#include "XML/xml_SchemaBuiltIn.h"
#include "XML/xml_Utilities.h"
#include "XML/xml_Vector.h"
#include "XML/xml_Wildcards.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_ResourceId.h"

#include <string>

namespace upd
{
using xml::ReadElements;
using xml::RequiredElement;
using String_t = xml::SchemaBuiltIn_t<xml::stringConverter_t>;
using UnsignedShort_t = xml::SchemaBuiltIn_t<xml::unsignedShortConverter_t>;

// The maker's schema host followed by the path.
xml::XercesString_t SchemaNamespace(const std::wstring& path);

// The text of an optional string value, and the reverse.
template <class Value>
glo::Optional_t<std::wstring> OptionalText(const xml::Optional_t<Value>& value)
{
    return value.IsKnown() ? glo::Optional_t<std::wstring>(value.Value().Value())
                           : glo::Optional_t<std::wstring>();
}
template <class Value>
xml::Optional_t<Value> OptionalValue(const glo::Optional_t<std::wstring>& text)
{
    return text.IsKnown() ? xml::Optional_t<Value>(Value(text.Value())) : xml::Optional_t<Value>();
}

// A string of a restricted schema type: Rule::Accepts(text) says whether the value
// constructor takes a text; one it refuses throws glo::OutOfRange_t with an empty reason.
template <class Rule> class RestrictedString_t : public String_t
{
public:
    RestrictedString_t() = default;
    RestrictedString_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
        : String_t(node, stream)
    {
    }
    explicit RestrictedString_t(const std::wstring& value) : String_t(Checked(value)) {}

private:
    static const std::wstring& Checked(const std::wstring& value)
    {
        if (!Rule::Accepts(value))
            throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
        return value;
    }
};

// Three, five and two upper-case letters or decimal digits joined by hyphens.
struct PartNumberRule_t
{
    static bool Accepts(const std::wstring& text);
};
// "Internal", "Alpha", "Beta" or "Release", case-sensitive.
struct BuildTypeRule_t
{
    static bool Accepts(const std::wstring& text);
};
// "Serial", "USB" or "Card", case-sensitive.
struct TransferTypeRule_t
{
    static bool Accepts(const std::wstring& text);
};
struct NonEmptyRule_t
{
    static bool Accepts(const std::wstring& text);
};

// The restricted types of both protocols.
// Three, five and two upper-case letters or digits joined by hyphens: ABC-12345-00.
using PartNumber_t = RestrictedString_t<PartNumberRule_t>;
// "Internal", "Alpha", "Beta" or "Release".
using BuildType_t = RestrictedString_t<BuildTypeRule_t>;
// "Serial", "USB" or "Card".
using TransferType_t = RestrictedString_t<TransferTypeRule_t>;
using NonEmptyString_t = RestrictedString_t<NonEmptyRule_t>;
using KiloBytes_t = xml::SchemaBuiltIn_t<xml::unsignedIntConverter_t>;

// The table of one namespace: its schema resource and the factories of the request and the
// answer document.
template <class Requests, class Responses>
xml::Namespaces_t NamespaceTable(const xml::XercesString_t& uri, const win::ResourceId_t& schema)
{
    xml::Namespaces_t table;
    xml::Classes_t& classes = table[uri];
    classes.schema = schema;
    classes.factories[u"Requests"] =
        glo::SmartPtr_t<xml::WildcardFactoryBase_t>(new xml::WildcardFactory_t<Requests>());
    classes.factories[u"Responses"] =
        glo::SmartPtr_t<xml::WildcardFactoryBase_t>(new xml::WildcardFactory_t<Responses>());
    return table;
}
} // namespace upd
