#pragma once
// Validation of a written document against one schema of the assembled resource folder by
// xmllint (libxml2-utils), a validator independent of the parser the bindings use.

#include "gpxex_TestDom.h"

#include "TST/tst_ScratchFolder.h"
#include "WIN/win_ResourceFolder.h"

#include <cstdio>
#include <string>

namespace gpxex::test
{
// Empty when the document is valid against the schema resource (a file name such as
// "PressureExtensionv1.xsd"); otherwise xmllint's messages.
inline std::string SchemaErrors(const xercesc::DOMDocument& document, const std::string& schema)
{
    const tst::ScratchFolder_t scratch;
    scratch.Write("document.xml", Text(document));
    const std::string command = "xmllint --noout --nonet --schema '" +
                                (win::ResourceFolder() / schema).string() + "' '" +
                                scratch.Path("document.xml").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "cannot run: " + command;
    std::string messages;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        messages.append(buffer, n);
    const int status = pclose(pipe);
    if (status == 0)
        return std::string();
    return messages.empty() ? "xmllint failed: " + command : messages;
}
} // namespace gpxex::test
