#include "ERR/err_ApplicationErrors.h"

#include "ERR/err_SchemaNamespace.h"

#include "XML/xml_DomDocument.h"

#include <unicode/uchar.h>

#include <array>

namespace ae1
{
const xml::XercesString_t gXmlNamespace = err::SchemaNamespace(L"/xmlschemas/ApplicationErrors/v1");

namespace
{
bool IsUpperOrDigit(wchar_t c)
{
    const auto code = static_cast<UChar32>(c);
    return u_isupper(code) || u_charType(code) == U_DECIMAL_DIGIT_NUMBER;
}
} // namespace

bool PartNumber_t::IsValid(const std::wstring& text)
{
    constexpr std::array<std::size_t, 3> gcGroups = {3, 5, 2};
    std::size_t at = 0;
    for (std::size_t group = 0; group < gcGroups.size(); ++group)
    {
        if (group > 0 && (at >= text.size() || text[at++] != L'-'))
            return false;
        for (std::size_t i = 0; i < gcGroups[group]; ++i, ++at)
            if (at >= text.size() || !IsUpperOrDigit(text[at]))
                return false;
    }
    return at == text.size();
}

PartNumber_t::PartNumber_t(const std::wstring& text) : Token_t(text)
{
    if (!IsValid(text))
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Invalid part number: " + text);
}

bool BuildType_t::IsValid(const std::wstring& text)
{
    return text == L"Internal" || text == L"Alpha" || text == L"Beta" || text == L"Release";
}

BuildType_t::BuildType_t(const std::wstring& text) : Token_t(text)
{
    if (!IsValid(text))
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Invalid build type: " + text);
}

SourceCodeLocation_t::SourceCodeLocation_t(const Token_t& fileName, std::uint16_t line)
    : SourceFileName(fileName), SourceFileLine(line)
{
}

void SourceCodeLocation_t::AttachChildNodes(xml::DomElement_t& element) const
{
    SourceFileName.AttachNodeTree(element, L"SourceFileName");
    SourceFileLine.AttachNodeTree(element, L"SourceFileLine");
}

void StackTrace_t::AttachChildNodes(xml::DomElement_t& element) const
{
    ReturnAddress.AttachNodeTrees(element, L"ReturnAddress");
}

void Extra_t::AttachChildNodes(xml::DomElement_t& element) const
{
    xml::DomDocument_t document(element);
    for (const std::wstring& piece : Text)
        element.AppendChild(document.CreateTextNode(xml::WideToXerces(piece)));
    Wildcards.MakeWildcardNodes(element);
}

Exception_t::Exception_t(const SourceCodeLocation_t& location) : SourceCodeLocation(location) {}

void Exception_t::AttachChildNodes(xml::DomElement_t& element) const
{
    SubId.AttachNodeTree(element, L"SubId");
    SourceCodeLocation.AttachNodeTree(element, L"SourceCodeLocation");
    ProgramAddress.AttachNodeTree(element, L"ProgramAddress");
    StackTrace.AttachNodeTree(element, L"StackTrace");
    Extra.AttachNodeTree(element, L"Extra");
}

Version_t::Version_t(std::uint16_t versionMajor, std::uint16_t versionMinor,
                     std::uint16_t buildMajor, std::uint16_t buildMinor)
    : VersionMajor(versionMajor), VersionMinor(versionMinor), BuildMajor(buildMajor),
      BuildMinor(buildMinor)
{
}

void Version_t::AttachChildNodes(xml::DomElement_t& element) const
{
    VersionMajor.AttachNodeTree(element, L"VersionMajor");
    VersionMinor.AttachNodeTree(element, L"VersionMinor");
    BuildMajor.AttachNodeTree(element, L"BuildMajor");
    BuildMinor.AttachNodeTree(element, L"BuildMinor");
}

Build_t::Build_t(const Version_t& version, const BuildType_t& type, const Token_t& time,
                 const Token_t& builder)
    : Version(version), Type(type), Time(time), Builder(builder)
{
}

void Build_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Version.AttachNodeTree(element, L"Version");
    Type.AttachNodeTree(element, L"Type");
    Time.AttachNodeTree(element, L"Time");
    Builder.AttachNodeTree(element, L"Builder");
}

Application_t::Application_t(const Token_t& name, const Build_t& build, std::uint16_t languageId,
                             const PartNumber_t& partNumber)
    : Name(name), Build(build), LanguageID(languageId), PartNumber(partNumber)
{
}

void Application_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Name.AttachNodeTree(element, L"Name");
    Build.AttachNodeTree(element, L"Build");
    LanguageID.AttachNodeTree(element, L"LanguageID");
    PartNumber.AttachNodeTree(element, L"PartNumber");
}

Computer_t::Computer_t(const Token_t& operatingSystem, const Token_t& processor,
                       std::uint32_t ramSize)
    : OperatingSystem(operatingSystem), Processor(processor), RamSize(ramSize)
{
}

void Computer_t::AttachChildNodes(xml::DomElement_t& element) const
{
    OperatingSystem.AttachNodeTree(element, L"OperatingSystem");
    Processor.AttachNodeTree(element, L"Processor");
    RamSize.AttachNodeTree(element, L"RamSize");
}

Error_t::Error_t(const Exception_t& exception, const Application_t& application,
                 const Computer_t& computer, const glo::Time_t& time)
    : Exception(exception), Application(application), Computer(computer), Time(time)
{
}

void Error_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Exception.AttachNodeTree(element, L"Exception");
    Application.AttachNodeTree(element, L"Application");
    Computer.AttachNodeTree(element, L"Computer");
    Time.AttachNodeTree(element, L"Time");
    UserEmail.AttachNodeTree(element, L"UserEmail");
    UserDescription.AttachNodeTree(element, L"UserDescription");
}

ErrorReport_t::ErrorReport_t(const xml::Vector_t<Error_t>& errors,
                             const xml::OptXercesString_t& prefix,
                             const xml::OptXercesString_t& schemaLocation)
    : xml::Wildcard_t(gXmlNamespace, schemaLocation, prefix), Error(errors)
{
}

xml::XercesString_t ErrorReport_t::LocalName() const
{
    return u"ErrorReport";
}

void ErrorReport_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Error.AttachNodeTrees(element, L"Error");
}
} // namespace ae1
