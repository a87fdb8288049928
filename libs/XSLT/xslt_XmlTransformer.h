#pragma once
// XSL transformations with libxslt, in process. Stylesheets run with network access and
// file writes forbidden; input documents load no external DTD and nothing from the network.
// libxml2 and libxslt write nothing to standard error during a call: their first error goes
// into the exception. Each step (start, status, fallback to the recovering reader, write,
// failure) leaves a note in the debug log.

#include "WIN/win_ResourceId.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace glo
{
// Result codes of XmlTransformer_t::Transform.
inline constexpr int gcXsltTransformed = 0;
// The input could not be read (strictly, nor by the recovering reader) or transformed.
inline constexpr int gcXsltFailed = 1;
// The output file could not be written.
inline constexpr int gcXsltWriteFailed = 2;
inline constexpr int gcXsltOutOfMemory = 3;

class XmlTransformer_t
{
public:
    // Transforms input into output with the stylesheet text; baseUrl resolves the
    // stylesheet's imports and includes. Parameters are passed as string values, whatever
    // quotes they hold. A document that is not well formed is read again by the recovering
    // reader. The output replaces its file through win::SafeReplaceBytes: only when written
    // whole, keeping the old file's mode. Returns a result code.
    static int Transform(const std::wstring& input, const std::wstring& output,
                         const std::string& stylesheet, const std::string& baseUrl,
                         const std::map<std::wstring, std::wstring>& parameters);
};

// The functions below throw XsltException_t with the input path when the transformation fails,
// with the output path when the output cannot be written, and XsltOutOfMemoryException_t;
// XsltException_t::Error() holds the first error libxml2 or libxslt reported.

// With the stylesheet resource (a file of win::ResourceFolder()), no parameters. Throws
// win::FileNotFound_t when the resource cannot be read.
void TransformXmlFile(const std::wstring& input, const std::wstring& output,
                      const win::ResourceId_t& stylesheet);
// The same, but an input that is not well formed fails instead of going to the recovering
// reader, and so does one with a document type declaration (its entities would be dropped
// unread).
void TransformXmlFileStrictly(const std::wstring& input, const std::wstring& output,
                              const win::ResourceId_t& stylesheet);
// The same from the bytes of a document to the bytes of the result, with no file read or
// written; name stands for the input in the notes and errors and resolves its relative
// references.
struct TransformedXml_t
{
    std::string bytes;
    // The namespace of the result's root element (UTF-8); absent when the root has none.
    std::optional<std::string> rootNamespace;
};
TransformedXml_t TransformXmlStrictly(std::string_view input, const std::wstring& name,
                                      const win::ResourceId_t& stylesheet);
// In place: the result is written beside the file and renamed over it, keeping the file's
// mode; on failure the file stays as it was.
void TransformXmlFile(const std::wstring& file, const win::ResourceId_t& stylesheet);
// With the stylesheet at a file URL or path, percent escapes allowed, and string parameters.
// Only stylesheets inside win::ResourceFolder() are run: any other, or one that cannot be
// read, throws win::FileNotFound_t with the URL text.
void TransformXmlFile(const std::wstring& input, const std::wstring& output,
                      const std::wstring& stylesheetUrl,
                      const std::map<std::wstring, std::wstring>& parameters);
} // namespace glo
