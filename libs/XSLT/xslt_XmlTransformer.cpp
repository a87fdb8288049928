#include "XSLT/xslt_XmlTransformer.h"

#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Uri.h"
#include "WIN/win_CustomResource.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceFolder.h"
#include "WIN/win_SafeReplace.h"
#include "XSLT/xslt_XsltException.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/uri.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace glo
{
namespace
{
constexpr int gcMaxTemplateDepth = 10000;
// libxslt's line that places an error: "<kind> error: file <path> line <n> element <name>".
constexpr std::string_view gcPlaceFile = "error: file ";
constexpr std::string_view gcPlaceLine = " line ";
// The output named in the notes of a transformation kept in memory.
constexpr wchar_t gcInMemory[] = L"(memory)";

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

// The path a document's URL names. libxml2 makes a document's URL of its path escaped as a
// URI (xmlPathToURI: a path outside ASCII gets "%C3%BC" and its "%" "%25"), and names that
// URL in its errors; a name that is not such an escape of a path is the path itself.
std::string PathOfDocumentName(const std::string& name)
{
    struct XmlFree_t
    {
        void operator()(void* text) const { xmlFree(text); }
    };
    const std::unique_ptr<char, XmlFree_t> unescaped(
        xmlURIUnescapeString(name.c_str(), 0, nullptr));
    if (!unescaped || name == unescaped.get())
        return name;
    const std::unique_ptr<xmlChar, XmlFree_t> again(
        xmlPathToURI(reinterpret_cast<const xmlChar*>(unescaped.get())));
    return again && name == reinterpret_cast<const char*>(again.get()) ? unescaped.get() : name;
}

void Note(const std::wstring& text)
{
    win::DebugServer().PrintStr(text.c_str());
}

// Keeps the first error libxml2 and libxslt report on this thread while it lives, instead of
// their writing to standard error. libxml2's handlers are per thread and are put back at the
// end; libxslt has one process-wide handler, which hands its text to the collector of the
// calling thread.
class ErrorCollector_t
{
public:
    ErrorCollector_t();
    ErrorCollector_t(const ErrorCollector_t&) = delete;
    ErrorCollector_t& operator=(const ErrorCollector_t&) = delete;
    ~ErrorCollector_t();

    void Structured(const xmlError& error);
    // A piece of libxslt's text; its lines are whole once they end in a line end.
    void Generic(std::string_view text);
    // The text is kept when it is the first; a place reported later completes it.
    void Add(const std::string& file, int line, const std::string& text);
    // Forgets what was reported so far.
    void Clear();

    const XsltError_t& First() const { return mFirst; }
    // "file:line: text" for the notes.
    std::wstring Describe() const;

private:
    XsltError_t mFirst;
    std::string mPending;
    std::string mContextFile;
    int mContextLine = 0;
    xmlGenericErrorFunc mOldGeneric;
    void* mOldGenericContext;
    xmlStructuredErrorFunc mOldStructured;
    void* mOldStructuredContext;
    ErrorCollector_t* mOuter;
};

thread_local ErrorCollector_t* tCollector = nullptr;

// The C callbacks: nothing may leave them.
void OnStructuredError(void*, xmlError* error)
{
    try
    {
        if (tCollector != nullptr && error != nullptr)
            tCollector->Structured(*error);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

void OnGenericError(void*, const char* format, ...)
{
    std::array<char, 1024> text{};
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    if (length <= 0)
        return;
    const std::string_view piece(text.data(),
                                 std::min(static_cast<std::size_t>(length), text.size() - 1));
    try
    {
        if (tCollector != nullptr)
            tCollector->Generic(piece);
        else
            win::DebugServer().PrintStr(std::string(piece).c_str());
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

ErrorCollector_t::ErrorCollector_t()
    : mOldGeneric(xmlGenericError), mOldGenericContext(xmlGenericErrorContext),
      mOldStructured(xmlStructuredError), mOldStructuredContext(xmlStructuredErrorContext),
      mOuter(tCollector)
{
    xmlSetGenericErrorFunc(nullptr, &OnGenericError);
    xmlSetStructuredErrorFunc(nullptr, &OnStructuredError);
    tCollector = this;
}

ErrorCollector_t::~ErrorCollector_t()
{
    tCollector = mOuter;
    xmlSetStructuredErrorFunc(mOldStructuredContext, mOldStructured);
    xmlSetGenericErrorFunc(mOldGenericContext, mOldGeneric);
}

void ErrorCollector_t::Structured(const xmlError& error)
{
    if (error.level >= XML_ERR_ERROR && error.message != nullptr)
        Add(error.file != nullptr ? error.file : "", error.line, error.message);
}

// libxslt says where an error is in a line of its own before the error's text.
void ErrorCollector_t::Generic(std::string_view text)
{
    if (!mFirst.file.empty())
        return;
    mPending.append(text);
    for (auto end = mPending.find('\n'); end != std::string::npos; end = mPending.find('\n'))
    {
        const std::string line = mPending.substr(0, end);
        mPending.erase(0, end + 1);
        const auto at = line.find(gcPlaceFile);
        const auto lineAt = line.rfind(gcPlaceLine);
        if (at != std::string::npos && lineAt != std::string::npos && lineAt > at)
        {
            const auto fileAt = at + gcPlaceFile.size();
            mContextFile = line.substr(fileAt, lineAt - fileAt);
            mContextLine = std::atoi(line.c_str() + lineAt + gcPlaceLine.size());
            Add(mContextFile, mContextLine, std::string());
        }
        else if (!line.empty())
            Add(mContextFile, mContextLine, line);
    }
}

void ErrorCollector_t::Add(const std::string& file, int line, const std::string& text)
{
    if (mFirst.text.empty() && !text.empty())
        mFirst.text = FromUtf8(text.substr(0, text.find_last_not_of(" \n") + 1));
    if (mFirst.file.empty() && !file.empty())
    {
        mFirst.file = FromUtf8(PathOfDocumentName(file));
        mFirst.line = line;
    }
}

void ErrorCollector_t::Clear()
{
    mFirst = XsltError_t();
    mPending.clear();
    mContextFile.clear();
    mContextLine = 0;
}

std::wstring ErrorCollector_t::Describe() const
{
    std::wstring place = mFirst.file;
    if (mFirst.line > 0)
        place += L":" + std::to_wstring(mFirst.line);
    return place.empty() ? mFirst.text : place + L": " + mFirst.text;
}

// Forbids network access and every file write to all stylesheets; reading files stays
// allowed for imports and document(). libxslt's error text goes to the collectors.
xsltSecurityPrefs* SecurityPrefs()
{
    static xsltSecurityPrefs* prefs = []
    {
        xmlInitParser();
        xsltMaxDepth = gcMaxTemplateDepth;
        xsltSetGenericErrorFunc(nullptr, &OnGenericError);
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

using Stylesheet_t = std::shared_ptr<const xsltStylesheet>;

Stylesheet_t ParseStylesheet(const std::string& stylesheet, const std::string& baseUrl)
{
    Doc_t styleDoc(xmlReadMemory(stylesheet.data(), static_cast<int>(stylesheet.size()),
                                 baseUrl.c_str(), nullptr, XML_PARSE_NONET));
    if (!styleDoc)
        return nullptr;
    std::unique_ptr<xsltStylesheet, StylesheetDeleter_t> style(
        xsltParseStylesheetDoc(styleDoc.get()));
    if (!style)
        return nullptr;
    styleDoc.release(); // now owned by the stylesheet
    return Stylesheet_t(style.release(), StylesheetDeleter_t());
}

// The stylesheets parsed last, by base URL and text: parsing one costs more than running it
// over a small file. A parsed stylesheet is only read by the transformations, each with a
// context of its own, so threads share it. One that fails to parse is not kept.
class StylesheetCache_t
{
public:
    static constexpr std::size_t gcSize = 16;

    Stylesheet_t Get(const std::string& stylesheet, const std::string& baseUrl)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        const auto found =
            std::find_if(mEntries.begin(), mEntries.end(),
                         [&](const Entry_t& entry)
                         { return entry.baseUrl == baseUrl && entry.text == stylesheet; });
        if (found != mEntries.end())
        {
            mEntries.splice(mEntries.begin(), mEntries, found);
            return found->style;
        }
        Stylesheet_t style = ParseStylesheet(stylesheet, baseUrl);
        if (!style)
            return nullptr;
        mEntries.push_front({baseUrl, stylesheet, style});
        if (mEntries.size() > gcSize)
            mEntries.pop_back();
        return style;
    }

private:
    struct Entry_t
    {
        std::string baseUrl;
        std::string text;
        Stylesheet_t style;
    };
    std::mutex mMutex;
    std::list<Entry_t> mEntries;
};

Stylesheet_t CachedStylesheet(const std::string& stylesheet, const std::string& baseUrl)
{
    static StylesheetCache_t cache;
    return cache.Get(stylesheet, baseUrl);
}

// What a transformation reads: the file of that name, or the bytes given for it.
struct XsltInput_t
{
    const std::wstring& name;
    std::optional<std::string_view> bytes;
};

Doc_t ReadInput(const XsltInput_t& input, int options)
{
    const std::string name = Utf8(input.name);
    if (!input.bytes)
        return Doc_t(xmlReadFile(name.c_str(), nullptr, XML_PARSE_NONET | options));
    if (input.bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    return Doc_t(xmlReadMemory(input.bytes->data(), static_cast<int>(input.bytes->size()),
                               name.c_str(), nullptr, XML_PARSE_NONET | options));
}

// The serialized result of a transformation.
struct XsltResult_t
{
    std::unique_ptr<xmlChar, XmlFreeDeleter_t> bytes;
    int length = 0;
    std::optional<std::string> rootNamespace;

    std::string_view View() const
    {
        return {reinterpret_cast<const char*>(bytes.get()),
                static_cast<std::size_t>(std::max(length, 0))};
    }
};

Doc_t RunStylesheet(const Stylesheet_t& shared, xmlDoc* doc,
                    const std::map<std::wstring, std::wstring>& parameters)
{
    // libxslt takes it as mutable but only reads it while transforming.
    xsltStylesheet* style = const_cast<xsltStylesheet*>(shared.get());
    std::unique_ptr<xsltTransformContext, ContextDeleter_t> context(
        xsltNewTransformContext(style, doc));
    if (!context || xsltSetCtxtSecurityPrefs(SecurityPrefs(), context.get()) != 0)
        return nullptr;
    for (const auto& [name, value] : parameters)
    {
        const std::string utf8Name = Utf8(name);
        const std::string utf8Value = Utf8(value);
        if (xsltQuoteOneUserParam(context.get(), reinterpret_cast<const xmlChar*>(utf8Name.c_str()),
                                  reinterpret_cast<const xmlChar*>(utf8Value.c_str())) != 0)
            return nullptr;
    }
    Doc_t result(xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, context.get()));
    if (context->state != XSLT_STATE_OK)
        result.reset();
    return result;
}

// Transforms into the result with the notes of each step; the collector holds the first
// error of a failure.
int Apply(const XsltInput_t& in, const std::wstring& output, const std::string& stylesheet,
          const std::string& baseUrl, const std::map<std::wstring, std::wstring>& parameters,
          bool strict, ErrorCollector_t& errors, XsltResult_t& transformed)
{
    const std::wstring& input = in.name;
    Note(L"GLO_XmlTransformer.transform launching libxslt for: " + input + L"\n");
    const Stylesheet_t style = CachedStylesheet(stylesheet, baseUrl);
    Doc_t doc = style ? ReadInput(in, 0) : nullptr;
    Doc_t result = doc ? RunStylesheet(style, doc.get(), parameters) : nullptr;
    Note(L"GLO_XmlTransformer XSLT transform libxslt returned for: " + input + L"\n\t To: " +
         output + L" With status code: " + (result ? L"0" : L"1") + L"\n");
    if (strict && doc && doc->intSubset != nullptr)
    {
        // Its entities would be dropped unread: the caller's own parser is to see them.
        Note(L"GLO_XmlTransformer.transform refused a document type in: " + input + L"\n");
        return gcXsltFailed;
    }
    if (style && !doc && !strict)
    {
        // The input is not well formed: the recovering reader may still read it.
        Note(L"GLO_XmlTransformer.transform libxslt failed for: " + input + L"\n\t and : " +
             output + L"\n");
        Note(L"Error reading " + input + L": " + errors.Describe() + L"\n");
        errors.Clear();
        doc = ReadInput(in, XML_PARSE_RECOVER);
        if (!doc)
        {
            Note(L"Error2 reading " + input + L": " + errors.Describe() + L"\n");
            return gcXsltFailed;
        }
        result = RunStylesheet(style, doc.get(), parameters);
    }
    if (!result)
    {
        Note(L"GLO_XmlTransformer.transform applying the stylesheet failed for: " + input + L": " +
             errors.Describe() + L"\n");
        return gcXsltFailed;
    }

    xmlChar* bytes = nullptr;
    if (xsltSaveResultToString(&bytes, &transformed.length, result.get(),
                               const_cast<xsltStylesheet*>(style.get())) != 0)
        return gcXsltFailed;
    transformed.bytes.reset(bytes);
    const xmlNode* root = xmlDocGetRootElement(result.get());
    if (root != nullptr && root->ns != nullptr && root->ns->href != nullptr)
        transformed.rootNamespace = reinterpret_cast<const char*>(root->ns->href);
    return gcXsltTransformed;
}

// Replaces the output file with the result.
int WriteResult(const XsltResult_t& result, const std::wstring& output, ErrorCollector_t& errors)
{
    try
    {
        win::SafeReplaceBytes(output, result.View());
    }
    catch (const Exception_t& error)
    {
        errors.Clear();
        errors.Add(std::string(), 0, Utf8(error.Reason()));
        Note(L"GLO_XmlTransformer.transform Error writing: " + output + L": " + errors.Describe() +
             L"\n");
        return gcXsltWriteFailed;
    }
    Note(L"GLO_XmlTransformer.transform transformed XML written to: " + output + L"\n");
    return gcXsltTransformed;
}

void ThrowOnFailure(int result, const XsltError_t& error, const std::wstring& input,
                    const std::wstring& output)
{
    switch (result)
    {
    case gcXsltOutOfMemory:
        throw XsltOutOfMemoryException_t(__FILE__, __LINE__, input, error);
    case gcXsltWriteFailed:
        throw XsltException_t(__FILE__, __LINE__, output, error);
    case gcXsltFailed:
        throw XsltException_t(__FILE__, __LINE__, input, error);
    default:
        break;
    }
}

// Transform with the first error of a failure. The result is written to the output file,
// or kept in memory when there is somewhere to keep it.
int TransformWithError(const XsltInput_t& input, const std::wstring& output,
                       const std::string& stylesheet, const std::string& baseUrl,
                       const std::map<std::wstring, std::wstring>& parameters, XsltError_t& error,
                       bool strict, XsltResult_t* kept = nullptr)
{
    try
    {
        // Started before the collector takes libxml2's handlers.
        SecurityPrefs();
        ErrorCollector_t errors;
        XsltResult_t transformed;
        int result = Apply(input, output, stylesheet, baseUrl, parameters, strict, errors,
                           kept ? *kept : transformed);
        if (result == gcXsltTransformed && !kept)
            result = WriteResult(transformed, output, errors);
        error = errors.First();
        return result;
    }
    catch (const std::bad_alloc&)
    {
        Note(L"GLO_XmlTransformer.transform out of memory for: " + input.name + L"\n");
        return gcXsltOutOfMemory;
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
    const std::filesystem::path file = std::filesystem::canonical(win::FsPath(path), error);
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
    XsltError_t ignored;
    return TransformWithError(XsltInput_t{input, std::nullopt}, output, stylesheet, baseUrl,
                              parameters, ignored, false);
}

namespace
{
// The stylesheet resource's text and the URL its references resolve against.
std::pair<std::string, std::string> ResourceText(const win::ResourceId_t& stylesheet)
{
    return {win::LoadCustomResource(stylesheet),
            (win::ResourceFolder() / win::FsPath(stylesheet.Name())).string()};
}

void TransformWithResource(const std::wstring& input, const std::wstring& output,
                           const win::ResourceId_t& stylesheet, bool strict)
{
    const auto [text, baseUrl] = ResourceText(stylesheet);
    XsltError_t error;
    ThrowOnFailure(TransformWithError(XsltInput_t{input, std::nullopt}, output, text, baseUrl, {},
                                      error, strict),
                   error, input, output);
}
} // namespace

void TransformXmlFile(const std::wstring& input, const std::wstring& output,
                      const win::ResourceId_t& stylesheet)
{
    TransformWithResource(input, output, stylesheet, false);
}

void TransformXmlFileStrictly(const std::wstring& input, const std::wstring& output,
                              const win::ResourceId_t& stylesheet)
{
    TransformWithResource(input, output, stylesheet, true);
}

TransformedXml_t TransformXmlStrictly(std::string_view input, const std::wstring& name,
                                      const win::ResourceId_t& stylesheet)
{
    const auto [text, baseUrl] = ResourceText(stylesheet);
    XsltError_t error;
    XsltResult_t kept;
    ThrowOnFailure(TransformWithError(XsltInput_t{name, input}, gcInMemory, text, baseUrl, {},
                                      error, true, &kept),
                   error, name, name);
    return {std::string(kept.View()), std::move(kept.rootNamespace)};
}

void TransformXmlFile(const std::wstring& file, const win::ResourceId_t& stylesheet)
{
    TransformXmlFile(file, file, stylesheet);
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
    XsltError_t error;
    ThrowOnFailure(TransformWithError(XsltInput_t{input, std::nullopt}, output, text, path.string(),
                                      parameters, error, false),
                   error, input, output);
}
} // namespace glo
