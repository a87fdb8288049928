#pragma once
// The write-only binding of the maker's application-errors schema: the error report document
// "ErrorReport" with one "Error" per report. Optional children are written only when known;
// nothing is filled in by default. The document is never read back.

#include "ERR/err_BinaryFile.h"

#include "XML/xml_Element.h"
#include "XML/xml_Optional.h"
#include "XML/xml_SchemaBuiltIn.h"
#include "XML/xml_Vector.h"
#include "XML/xml_Wildcard.h"
#include "XML/xml_Wildcards.h"

#include "GLO/glo_Time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ae1
{
// The schema host and "/xmlschemas/ApplicationErrors/v1".
extern const xml::XercesString_t gXmlNamespace;

using String_t = xml::SchemaBuiltIn_t<xml::stringConverter_t>;
using UnsignedShort_t = xml::SchemaBuiltIn_t<xml::unsignedShortConverter_t>;
using DateTime_t = xml::SchemaBuiltIn_t<xml::dateTimeConverter_t>;

class Token_t : public String_t
{
public:
    Token_t(const std::wstring& text) : String_t(text) {}
};

// Three, five and two upper-case letters or digits joined by "-"; other text throws
// glo::OutOfRange_t.
class PartNumber_t : public Token_t
{
public:
    PartNumber_t(const std::wstring& text);
    static bool IsValid(const std::wstring& text);
};

// "Internal", "Alpha", "Beta" or "Release", compared exactly; other text throws
// glo::OutOfRange_t.
class BuildType_t : public Token_t
{
public:
    BuildType_t(const std::wstring& text);
    static bool IsValid(const std::wstring& text);
};

using KiloBytes_t = xml::SchemaBuiltIn_t<xml::unsignedIntConverter_t>;
using ProgramAddress_t = xml::SchemaBuiltIn_t<xml::unsignedIntConverter_t>;

class SourceCodeLocation_t : public xml::Element_t
{
public:
    SourceCodeLocation_t(const Token_t& fileName, std::uint16_t line);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    Token_t SourceFileName;
    UnsignedShort_t SourceFileLine;
};

class StackTrace_t : public xml::Element_t
{
public:
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Vector_t<ProgramAddress_t> ReturnAddress;
};

// Mixed content: the text pieces first, then the extension elements.
class Extra_t : public xml::Element_t
{
public:
    void AttachChildNodes(xml::DomElement_t& element) const override;

    std::vector<std::wstring> Text;
    xml::Wildcards_t Wildcards;
};

class Exception_t : public xml::Element_t
{
public:
    explicit Exception_t(const SourceCodeLocation_t& location);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Optional_t<Token_t> SubId;
    SourceCodeLocation_t SourceCodeLocation;
    xml::Optional_t<ProgramAddress_t> ProgramAddress;
    xml::Optional_t<StackTrace_t> StackTrace;
    xml::Optional_t<Extra_t> Extra;
};

class Version_t : public xml::Element_t
{
public:
    Version_t(std::uint16_t versionMajor, std::uint16_t versionMinor, std::uint16_t buildMajor,
              std::uint16_t buildMinor);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    UnsignedShort_t VersionMajor;
    UnsignedShort_t VersionMinor;
    UnsignedShort_t BuildMajor;
    UnsignedShort_t BuildMinor;
};

class Build_t : public xml::Element_t
{
public:
    Build_t(const Version_t& version, const BuildType_t& type, const Token_t& time,
            const Token_t& builder);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    Version_t Version;
    BuildType_t Type;
    Token_t Time;
    Token_t Builder;
};

class Application_t : public xml::Element_t
{
public:
    Application_t(const Token_t& name, const Build_t& build, std::uint16_t languageId,
                  const PartNumber_t& partNumber);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    Token_t Name;
    Build_t Build;
    UnsignedShort_t LanguageID;
    PartNumber_t PartNumber;
};

class Computer_t : public xml::Element_t
{
public:
    Computer_t(const Token_t& operatingSystem, const Token_t& processor, std::uint32_t ramSize);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    Token_t OperatingSystem;
    Token_t Processor;
    KiloBytes_t RamSize;
};

class Error_t : public xml::Element_t
{
public:
    Error_t(const Exception_t& exception, const Application_t& application,
            const Computer_t& computer, const glo::Time_t& time);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    Exception_t Exception;
    Application_t Application;
    Computer_t Computer;
    DateTime_t Time;
    xml::Optional_t<Token_t> UserEmail;
    xml::Optional_t<String_t> UserDescription;
};

// The document element; its namespace is the default namespace of the whole document.
class ErrorReport_t : public xml::Wildcard_t
{
public:
    // Prefix and schema location are left unknown by the application.
    explicit ErrorReport_t(const xml::Vector_t<Error_t>& errors,
                           const xml::OptXercesString_t& prefix = {},
                           const xml::OptXercesString_t& schemaLocation = {});
    xml::XercesString_t LocalName() const override;
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Vector_t<Error_t> Error;
};
} // namespace ae1
