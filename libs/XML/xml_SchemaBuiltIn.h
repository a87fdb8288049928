#pragma once
// A binding value of a schema built-in type, kept in its program form and converted to and
// from text by a converter of xml_TypeConverters.h. Generated types that restrict a built-in
// type derive from it.

#include "XML/xml_SchemaBuiltInBase.h"
#include "XML/xml_TypeConverters.h"

#include "WIN/win_Encoding.h"

#include <compare>
#include <concepts>
#include <string>

namespace xml
{
class IStream_t;

template <class Converter> class SchemaBuiltIn_t : public SchemaBuiltInBase_t
{
public:
    using Data_t = typename Converter::Data_t;

    SchemaBuiltIn_t() = default;
    // Reads the node's text; a node without content keeps the default value. Throws what the
    // converter throws for a text it rejects, Exception_t for content that is not text.
    SchemaBuiltIn_t(const xercesc::DOMNode* node, IStream_t&)
    {
        XercesString_t text;
        if (ReadText(node, text))
            Converter::TextToData(text, mValue);
    }
    // Throws what the converter's check throws.
    SchemaBuiltIn_t(const Data_t& value) : mValue(value) { Converter::CheckData(mValue); }
    // A decimal read from its text.
    explicit SchemaBuiltIn_t(
        const std::wstring& text) requires std::same_as<Converter, decimalConverter_t>
    {
        Converter::TextToData(WideToXerces(text), mValue);
    }
    virtual ~SchemaBuiltIn_t() = default;
    SchemaBuiltIn_t(const SchemaBuiltIn_t&) = default;
    SchemaBuiltIn_t& operator=(const SchemaBuiltIn_t&) = default;

    const Data_t& Value() const { return mValue; }
    operator const Data_t&() const { return mValue; }
    bool LessThan(const SchemaBuiltIn_t& other) const { return mValue < other.mValue; }

    // Appends the value as a child element named name, in parent's namespace and prefix.
    virtual void AttachNodeTree(DomElement_t& parent, const std::wstring& name) const
    {
        DomElement_t element = CreateTextElement(parent, name, Converter::DataToText(mValue));
        AttachChildNodes(element);
        parent.AppendChild(element);
    }
    virtual void MakeAttributeNode(DomElement_t& element, const std::wstring& name) const
    {
        SetAttribute(element, name, Converter::DataToText(mValue));
    }
    // Derived complex types add their own children here.
    virtual void AttachChildNodes(DomElement_t&) const {}

private:
    Data_t mValue{};
};

// The string in the given encoding.
std::string NString(const SchemaBuiltIn_t<stringConverter_t>& value,
                    const win::StringEncoding_t& encoding);
} // namespace xml
