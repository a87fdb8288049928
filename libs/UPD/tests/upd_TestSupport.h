#pragma once
// The update client's tests: the running application they pretend to be, answer documents
// as short texts, and the reading of a text into a binding.

#include "UPD/UPDPC2/updpc2_Types.h"
#include "UPD/UPDUNIT3/updunit3_Types.h"

#include "GLO/glo_String.h"
#include "THR/thr_CancelRequested.h"
#include "XML/xml_Document.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"

#include <string>

namespace upd::test
{
// The application of every test: "Kelvane" 2.5.0.0, part number ABC-12345-00, build type
// "Beta" built by "SQA", so that the test flag decides whether it counts as a release. The
// files and settings lie in a temporary tree.
inline constexpr wchar_t gcPartNumber[] = L"ABC-12345-00";
// Whether the application counts as a release build from now on.
void ReleaseBuild(bool release);

inline const thr::CancelRequestedFunctor_t& Never()
{
    static const thr::CancelRequestedFunctor_t never(nullptr);
    return never;
}

inline std::string Narrow(const xml::XercesString_t& text)
{
    return glo::Utf8(xml::XercesToWide(text));
}

// A root element of the namespace around the content.
inline std::string Document(const xml::XercesString_t& nameSpace, const std::string& root,
                            const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + " xmlns=\"" + Narrow(nameSpace) +
           "\">" + content + "</" + root + ">";
}

inline std::string PcAnswer(const std::string& responses)
{
    return Document(updpc2::gXmlNamespace, "Responses", responses);
}

inline std::string UnitAnswer(const std::string& responses)
{
    return Document(updunit3::gXmlNamespace, "Responses", responses);
}

// A PC Update element: version "a.b.c.d" as four numbers.
inline std::string PcUpdate(unsigned major, unsigned minor, unsigned build, unsigned revision,
                            const std::string& buildType, unsigned size,
                            const std::string& additionalInfo = std::string())
{
    return "<Update>" +
           (additionalInfo.empty() ? std::string()
                                   : "<AdditionalInfo>" + additionalInfo + "</AdditionalInfo>") +
           "<Version><VersionMajor>" + std::to_string(major) + "</VersionMajor><VersionMinor>" +
           std::to_string(minor) + "</VersionMinor><BuildMajor>" + std::to_string(build) +
           "</BuildMajor><BuildMinor>" + std::to_string(revision) + "</BuildMinor><BuildType>" +
           buildType + "</BuildType></Version><ChangeDescriptionFile>http://h/c.html" +
           "</ChangeDescriptionFile><UpdateFile><Location>http://h/" + std::to_string(major) + "." +
           std::to_string(minor) + ".zip</Location><Size>" + std::to_string(size) +
           "</Size></UpdateFile></Update>";
}

inline std::string PcResponse(const std::string& partNumber, const std::string& updates)
{
    return "<Response><RequestedPartNumber>" + partNumber + "</RequestedPartNumber>" + updates +
           "</Response>";
}

// A unit Update element with the given children after RequestedRegionId's version.
inline std::string UnitUpdate(int region, unsigned major, unsigned minor, unsigned size,
                              const std::string& description = "Region file",
                              const std::string& location = "http://h/r.RGN",
                              const std::string& buildType = "Release",
                              const std::string& extra = std::string())
{
    return "<Update><Description>" + description + "</Description><RequestedRegionId>" +
           std::to_string(region) + "</RequestedRegionId><Version><VersionMajor>" +
           std::to_string(major) + "</VersionMajor><VersionMinor>" + std::to_string(minor) +
           "</VersionMinor><BuildType>" + buildType + "</BuildType></Version>" + extra +
           "<UpdateFile><Location>" + location + "</Location><Size>" + std::to_string(size) +
           "</Size></UpdateFile></Update>";
}

inline std::string UnitResponse(const std::string& partNumber, const std::string& updates)
{
    return "<Response><RequestedPartNumber>" + partNumber +
           "</RequestedPartNumber><LicenseLocation>http://h/licence</LicenseLocation>" + updates +
           "</Response>";
}

// The document read and validated against the namespace table; its root as T.
template <class T> T Read(const std::string& text, const xml::Namespaces_t& namespaces)
{
    xml::IStringStream_t stream(text, namespaces);
    xml::Document_t document;
    document.Read(stream);
    return document.Get<T>();
}

template <class T> std::string Write(const T& root)
{
    xml::OStringStream_t output;
    root.Write(output);
    return output.Str();
}
} // namespace upd::test
