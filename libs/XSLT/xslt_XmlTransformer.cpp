#include "XSLT/xslt_XmlTransformer.h"

#include "GLO/glo_String.h"
#include "GLO/glo_Uri.h"
#include "WIN/win_CustomResource.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"
#include "WIN/win_ResourceFolder.h"
#include "XSLT/xslt_XsltException.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <unistd.h>

namespace glo
{
namespace
{
constexpr int gcMaxTemplateDepth = 10000;

struct DocDeleter_t
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct StylesheetDeleter_t
{
    void operator()(xsltStylesheet* style) const { xsltFreeStylesheet(style); }
};
struct ContextDeleter_t
{
    void operator()(xsltTransformContext* context) const { xsltFreeTransformContext(context); }
};
struct XmlFreeDeleter_t
{
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using Doc_t = std::unique_ptr<xmlDoc, DocDeleter_t>;

using glo::Utf8;

// Forbids network access and every file write to all stylesheets; reading files stays
// allowed for imports and document().
xsltSecurityPrefs* SecurityPrefs()
{
    static xsltSecurityPrefs* prefs = []
    {
        xmlInitParser();
        xsltMaxDepth = gcMaxTemplateDepth;
        xsltSecurityPrefs* made = xsltNewSecurityPrefs();
        if (!made)
            throw std::bad_alloc();
        for (const xsltSecurityOption option :
             {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
              XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(made, option, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(made);
        return made;
    }();
    return prefs;
}

// A document that is not well formed is read again by the recovering reader.
Doc_t ReadInput(const std::string& path)
{
    Doc_t doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET));
    if (!doc)
        doc.reset(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_RECOVER));
    return doc;
}

// Writes to a new file beside the path and renames it over the path when complete.
bool WriteWhole(const std::string& path, const xmlChar* bytes, int length)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool written = true;
    for (int done = 0; written && done < length;)
    {
        const ssize_t count = ::write(fd, bytes + done, static_cast<std::size_t>(length - done));
        written = count > 0;
        if (written)
            done += static_cast<int>(count);
    }
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

int Apply(const std::wstring& input, const std::wstring& output, const std::string& stylesheet,
          const std::string& baseUrl, const std::map<std::wstring, std::wstring>& parameters)
{
    xsltSecurityPrefs* prefs = SecurityPrefs();
    Doc_t styleDoc(xmlReadMemory(stylesheet.data(), static_cast<int>(stylesheet.size()),
                                 baseUrl.c_str(), nullptr, XML_PARSE_NONET));
    if (!styleDoc)
        return gcXsltFailed;
    std::unique_ptr<xsltStylesheet, StylesheetDeleter_t> style(
        xsltParseStylesheetDoc(styleDoc.get()));
    if (!style)
        return gcXsltFailed;
    styleDoc.release(); // now owned by the stylesheet

    const Doc_t doc = ReadInput(Utf8(input));
    if (!doc)
        return gcXsltFailed;
    std::unique_ptr<xsltTransformContext, ContextDeleter_t> context(
        xsltNewTransformContext(style.get(), doc.get()));
    if (!context || xsltSetCtxtSecurityPrefs(prefs, context.get()) != 0)
        return gcXsltFailed;
    for (const auto& [name, value] : parameters)
    {
        const std::string utf8Name = Utf8(name);
        const std::string utf8Value = Utf8(value);
        if (xsltQuoteOneUserParam(context.get(), reinterpret_cast<const xmlChar*>(utf8Name.c_str()),
                                  reinterpret_cast<const xmlChar*>(utf8Value.c_str())) != 0)
            return gcXsltFailed;
    }
    const Doc_t result(
        xsltApplyStylesheetUser(style.get(), doc.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
        return gcXsltFailed;

    xmlChar* bytes = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&bytes, &length, result.get(), style.get()) != 0)
        return gcXsltFailed;
    const std::unique_ptr<xmlChar, XmlFreeDeleter_t> owned(bytes);
    return WriteWhole(Utf8(output), bytes, length) ? gcXsltTransformed : gcXsltWriteFailed;
}

void ThrowOnFailure(int result, const std::wstring& input, const std::wstring& output)
{
    switch (result)
    {
    case gcXsltOutOfMemory:
        throw XsltOutOfMemoryException_t(__FILE__, __LINE__, input);
    case gcXsltWriteFailed:
        throw XsltException_t(__FILE__, __LINE__, output);
    case gcXsltFailed:
        throw XsltException_t(__FILE__, __LINE__, input);
    default:
        break;
    }
}

// The stylesheet file the URL names, when it lies inside the resource folder.
std::filesystem::path ResourceStylesheet(const std::wstring& url)
{
    std::wstring path = DecodeUri(url);
    if (path.empty())
        path = url;
    const std::wstring scheme = L"file://";
    if (path.compare(0, scheme.size(), scheme) == 0)
        path.erase(0, scheme.size());
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(win::ResourceFolder(), error);
    if (error || folder.empty())
        return {};
    const std::filesystem::path file =
        std::filesystem::canonical(std::filesystem::path(Utf8(path)), error);
    if (error)
        return {};
    const std::filesystem::path relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return file;
}
} // namespace

int XmlTransformer_t::Transform(const std::wstring& input, const std::wstring& output,
                                const std::string& stylesheet, const std::string& baseUrl,
                                const std::map<std::wstring, std::wstring>& parameters)
{
    try
    {
        return Apply(input, output, stylesheet, baseUrl, parameters);
    }
    catch (const std::bad_alloc&)
    {
        return gcXsltOutOfMemory;
    }
}

void TransformXmlFile(const std::wstring& input, const std::wstring& output,
                      const win::ResourceId_t& stylesheet)
{
    const std::string text = win::LoadCustomResource(stylesheet);
    const std::string baseUrl = (win::ResourceFolder() / Utf8(stylesheet.Name())).string();
    ThrowOnFailure(XmlTransformer_t::Transform(input, output, text, baseUrl, {}), input, output);
}

void TransformXmlFile(const std::wstring& file, const win::ResourceId_t& stylesheet)
{
    const std::string target = Utf8(file);
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw XsltException_t(__FILE__, __LINE__, file);
    ::close(fd);
    try
    {
        TransformXmlFile(file, glo::wstring(temporary, win::Utf8Encoding()), stylesheet);
        if (std::rename(temporary.c_str(), target.c_str()) != 0)
            throw XsltException_t(__FILE__, __LINE__, file);
    }
    catch (...)
    {
        std::remove(temporary.c_str());
        throw;
    }
}

void TransformXmlFile(const std::wstring& input, const std::wstring& output,
                      const std::wstring& stylesheetUrl,
                      const std::map<std::wstring, std::wstring>& parameters)
{
    const std::filesystem::path path = ResourceStylesheet(stylesheetUrl);
    std::ifstream stream(path, std::ios::binary);
    if (path.empty() || !stream)
        throw win::FileNotFound_t(__FILE__, __LINE__, stylesheetUrl);
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    if (stream.bad())
        throw win::FileNotFound_t(__FILE__, __LINE__, stylesheetUrl);
    ThrowOnFailure(XmlTransformer_t::Transform(input, output, text, path.string(), parameters),
                   input, output);
}
} // namespace glo
