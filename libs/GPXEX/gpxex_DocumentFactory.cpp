#include "GPXEX/gpxex_DocumentFactory.h"

#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_ExtensionsType.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_MemoryGuard.h"
#include "GPXEX/gpxex_Namespaces.h"
#include "GPXEX/gpxex_TrackPointStream.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"
#include "XML/xml_RootNamespace.h"
#include "XSLT/xslt_XmlTransformer.h"
#include "XSLT/xslt_XsltException.h"

#include "GLO/glo_String.h"
#include "ODB/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SafeReplace.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace gpxex
{
namespace
{
constexpr wchar_t gcInvalidCharacter[] = L"invalid character";

// The validated DOM bound to the GPX 1.1 tree, with the points the stream took out of it
// when there is one. The extension elements are taken out of the DOM into the tree, so the
// DOM lives as long as the tree when it has any, and is freed once bound when it has none.
glo::AutoPtr<DocumentIntf_t> BuildDocument(xml::Reader_t& reader, TrackPointStream_t* points)
{
    const std::shared_ptr<xercesc::DOMDocument> dom(
        reader.Document().Release(), [](xercesc::DOMDocument* document) { document->release(); });
    try
    {
        StreamedTracks_t streamed;
        if (points)
            streamed = points->Take(*dom);
        const SharedExtensionsDocument_t shared(dom);
        glo::AutoPtr<gpx11::gpxType> tree(gpx11::gpx(*dom).release());
        if (!points)
            return glo::AutoPtr<DocumentIntf_t>(new Document11_t(tree));
        return glo::AutoPtr<DocumentIntf_t>(new Document11_t(tree, std::move(streamed)));
    }
    catch (const xml_schema::exception& error)
    {
        const std::wstring text = glo::wstring(error.what(), win::SystemEncoding(), false);
        win::Log(text);
        reader.Reset();
        throw InvalidGpxFile_t(__FILE__, __LINE__, text);
    }
}

// How the track points are read: into the tree, or into records as the file streams by
// (for a read into a database).
enum class Points_t
{
    InTree,
    Streamed
};

// The largest file a read holds in memory. A larger one is parsed from the disk as it is,
// as when the first stylesheet fails; it is neither brought up from GPX 1.0 nor repaired.
constexpr std::uint64_t gcLargestHeldFile = std::uint64_t(1) << 30;

// The document a read works on, named by the input file's path in the parser's messages:
// the first stylesheet's result, or the input's own bytes when the stylesheet could not take
// them. Without bytes: a file too large to hold, parsed from the disk.
struct WorkingDocument_t
{
    std::wstring path;
    std::optional<std::string> bytes;
    xml::OptXercesString_t rootNamespace;
};

// The bytes of the input, a regular file; absent when it is larger than a read holds. Throws
// InvalidGpxFile_t with an empty message for anything that is no readable regular file.
std::optional<std::string> InputBytes(const std::wstring& path)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size);
    if (fd < 0)
        throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
    const struct Closer_t
    {
        int fd;
        ~Closer_t() { ::close(fd); }
    } closer{fd};
    if (size > gcLargestHeldFile)
        return std::nullopt;
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t read = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (read == 0)
            break;
        if (read < 0 && errno != EINTR)
            throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
        if (read > 0)
            done += static_cast<std::size_t>(read);
    }
    bytes.resize(done);
    return bytes;
}

// True for something that exists and is no regular file.
bool IsNoRegularFile(const std::wstring& path)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size);
    if (fd >= 0)
        ::close(fd);
    return fd == win::gcNotRegularFile;
}

xml::OptXercesString_t NamespaceFromUtf8(const std::optional<std::string>& utf8)
{
    if (!utf8)
        return {};
    return xml::OptXercesString_t(xml::WideToXerces(glo::FromUtf8(*utf8)));
}

// Which roots a parse takes.
enum class Roots_t
{
    Any,
    Gpx11Only
};

// Parses and validates a GPX 1.1 document; throws xml::ParseException_t. Null when the root
// is not GPX 1.1 and only GPX 1.1 is taken.
glo::AutoPtr<DocumentIntf_t> ReadGpx11(xml::IStream_t& stream, Points_t points,
                                       Roots_t roots = Roots_t::Any)
{
    const auto taken = [roots](const xml::Reader_t& reader)
    { return roots == Roots_t::Any || VerifyGpx11(reader.Node().Get()->getNamespaceURI()); };
    if (points == Points_t::InTree)
    {
        xml::Reader_t reader(stream.InputSource(), SupportedNamespaces());
        return taken(reader) ? BuildDocument(reader, nullptr) : glo::AutoPtr<DocumentIntf_t>();
    }
    TrackPointStream_t stream11;
    xml::Reader_t reader(stream.InputSource(), SupportedNamespaces(), stream11);
    return taken(reader) ? BuildDocument(reader, &stream11) : glo::AutoPtr<DocumentIntf_t>();
}

glo::AutoPtr<DocumentIntf_t> ReadGpx11(std::string_view bytes, const std::wstring& path,
                                       Points_t points, Roots_t roots = Roots_t::Any)
{
    xml::IBytesStream_t stream(bytes, path, xml::Namespaces_t());
    return ReadGpx11(stream, points, roots);
}

glo::AutoPtr<DocumentIntf_t> ReadGpx11(const WorkingDocument_t& working, Points_t points)
{
    if (working.bytes)
        return ReadGpx11(*working.bytes, working.path, points);
    xml::IFileStream_t stream(working.path, xml::Namespaces_t());
    return ReadGpx11(stream, points);
}

// Most files are GPX 1.1: they are parsed at once, and the root is tested in the parsed
// document. Null when the root is another, or when the parse failed and the root is not
// GPX 1.1: the root test then sends the file its way. The failure of a GPX 1.1 file stands.
glo::AutoPtr<DocumentIntf_t> ReadAtOnce(const WorkingDocument_t& working, Points_t points)
{
    if (!working.bytes)
        return glo::AutoPtr<DocumentIntf_t>();
    try
    {
        return ReadGpx11(*working.bytes, working.path, points, Roots_t::Gpx11Only);
    }
    catch (const xml::ParseException_t&)
    {
        if (VerifyGpx11(xml::RootNamespaceOfBytes(*working.bytes)))
            throw;
    }
    catch (const xml::DomException_t&)
    {
        if (VerifyGpx11(xml::RootNamespaceOfBytes(*working.bytes)))
            throw;
    }
    return glo::AutoPtr<DocumentIntf_t>();
}

// The root test, and the first stylesheet ("GPX101toGPX10.xsl"), which gives a GPX 1.1
// document back unchanged and so runs only for other roots; strictly, since the recovering
// reader would quietly read a file cut short as the part before the cut, and a document type
// goes to the parser, which refuses it. When it fails, the input's bytes are read instead.
void FirstStylesheet(WorkingDocument_t& working)
{
    if (!working.bytes)
    {
        working.rootNamespace = xml::RootNamespace(working.path);
        return;
    }
    working.rootNamespace = xml::RootNamespaceOfBytes(*working.bytes);
    if (VerifyGpx11(working.rootNamespace))
        return;
    try
    {
        glo::TransformedXml_t transformed = glo::TransformXmlStrictly(
            *working.bytes, working.path, win::ResourceId_t(L"GPX101toGPX10.xsl"));
        working.bytes = std::move(transformed.bytes);
        working.rootNamespace = NamespaceFromUtf8(transformed.rootNamespace);
    }
    catch (const glo::XsltException_t&)
    {
    }
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text without the characters XML forbids; empty when the bytes up to the first zero
// byte are not UTF-8.
std::string WithoutForbiddenCharacters(const std::string& bytes)
{
    std::wstring text = glo::wstring(bytes.c_str(), win::Utf8Encoding(), false);
    std::erase_if(text, [](wchar_t c) { return !IsXmlChar(static_cast<char32_t>(c)); });
    return glo::Utf8(text);
}

// Reads the working document once more without its forbidden characters, as GPX 1.1. A file
// too large to hold is not repaired: it fails with the first message.
glo::AutoPtr<DocumentIntf_t> ReadRepaired(const WorkingDocument_t& working,
                                          const std::wstring& firstMessage, Points_t points)
{
    if (!working.bytes)
        throw InvalidGpxFile_t(__FILE__, __LINE__, firstMessage);
    try
    {
        return ReadGpx11(WithoutForbiddenCharacters(*working.bytes), working.path, points);
    }
    catch (const xml::ParseException_t& error)
    {
        throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
    }
}

// Brings the GPX 1.0 working document up to 1.1. A document that the strict stylesheet step
// refuses is tried once more without the characters XML forbids, as a GPX 1.1 file is.
// Absent when neither can be transformed.
std::optional<std::string> TransformGpx10(const WorkingDocument_t& working)
{
    if (!working.bytes)
        return std::nullopt;
    const win::ResourceId_t stylesheet(L"GPX10toGPX11.xsl");
    try
    {
        return glo::TransformXmlStrictly(*working.bytes, working.path, stylesheet).bytes;
    }
    catch (const glo::XsltException_t&)
    {
    }
    try
    {
        return glo::TransformXmlStrictly(WithoutForbiddenCharacters(*working.bytes), working.path,
                                         stylesheet)
            .bytes;
    }
    catch (const glo::XsltException_t&)
    {
        return std::nullopt;
    }
}

// True at the first waypoint of the geocache type.
bool ContainsGeocacheData(const odb::Database_t& database)
{
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
        if (entry->first.Type().IsGeocache())
            return true;
    return false;
}

// Builds the document whole, then replaces the file with it; the stylesheets run in place.
void WriteToPath(const std::wstring& path, Document11_t& document, const odb::Database_t& database,
                 const thr::CancelRequested_t& cancel, bool geocacheStylesheet,
                 bool prefixStylesheet)
{
    document.GetFromDatabase(database, cancel);
    if (cancel())
        return;
    win::SafeReplaceStream(path, [&document](std::ostream& out) { document.WriteFile(out); });
    if (geocacheStylesheet && ContainsGeocacheData(database))
        glo::TransformXmlFile(path, win::ResourceId_t(L"GeocacheToGPX.xsl"));
    if (prefixStylesheet)
        glo::TransformXmlFile(path, win::ResourceId_t(L"AddPrefixes.xsl"));
}

glo::AutoPtr<DocumentIntf_t> ReadAnyVersion(const std::wstring& path, Points_t points)
{
    WorkingDocument_t working{path, InputBytes(path), {}};
    try
    {
        glo::AutoPtr<DocumentIntf_t> document = ReadAtOnce(working, points);
        if (document.get())
            return document;
        FirstStylesheet(working);
        if (VerifyGpx11(working.rootNamespace))
            return ReadGpx11(working, points);
        if (!VerifyGpx10(working.rootNamespace))
            throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
        const std::optional<std::string> gpx11 = TransformGpx10(working);
        if (!gpx11)
            throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
        return ReadGpx11(*gpx11, path, points);
    }
    catch (const xml::ParseException_t& error)
    {
        if (error.Reason().find(gcInvalidCharacter) == std::wstring::npos)
            throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
        return ReadRepaired(working, error.Reason(), points);
    }
    catch (const xml::DomException_t& error)
    {
        // The parser's document builder refusing what the file holds: a file it cannot read.
        throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
    }
}
} // namespace

glo::AutoPtr<DocumentIntf_t> ReadDocument(const std::wstring& path)
{
    return GuardMemory<InvalidGpxFile_t>([&path]
                                         { return ReadAnyVersion(path, Points_t::InTree); });
}

void ReadDatabaseFromDocument(const std::wstring& path, const thr::CancelRequested_t& cancel,
                              odb::Database_t& database)
{
    GuardMemory<InvalidGpxFile_t>([&path] { return ReadAnyVersion(path, Points_t::Streamed); })
        ->SendToDatabase(database, cancel);
}

void ReadDatabaseFromDocument11(const std::wstring& path, const thr::CancelRequested_t& cancel,
                                odb::Database_t& database)
{
    const glo::AutoPtr<DocumentIntf_t> document = GuardMemory<InvalidGpxFile_t>(
        [&path]
        {
            // A pipe or a device named like the file would keep the parser waiting.
            if (IsNoRegularFile(path))
                throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
            try
            {
                xml::IFileStream_t stream(path, xml::Namespaces_t());
                TrackPointStream_t points;
                xml::Reader_t reader(stream.InputSource(), SupportedNamespaces(), points);
                if (!VerifyGpx11(reader.Node().Get()->getNamespaceURI()))
                    throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
                return BuildDocument(reader, &points);
            }
            catch (const xml::ParseException_t& error)
            {
                throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
            }
        });
    document->SendToDatabase(database, cancel);
}

void WriteDocument(const std::wstring& path, const odb::Database_t& database,
                   const thr::CancelRequested_t& cancel, WriteExtensionMode_t mode,
                   bool geocacheStylesheet, bool prefixStylesheet)
{
    Document11_t document(mode, Document11_t::WrittenPoints_t::Streamed);
    WriteToPath(path, document, database, cancel, geocacheStylesheet, prefixStylesheet);
}

void WriteDocument(const std::wstring& path, const odb::Database_t& database,
                   const thr::CancelRequested_t& cancel,
                   const Document11_t::WaypointDocuments_t& waypointDocuments,
                   const Document11_t::RouteDocuments_t& routeDocuments,
                   const Document11_t::TrackDocuments_t& trackDocuments, WriteExtensionMode_t mode,
                   bool geocacheStylesheet, bool prefixStylesheet)
{
    Document11_t document(waypointDocuments, routeDocuments, trackDocuments, mode,
                          Document11_t::WrittenPoints_t::Streamed);
    WriteToPath(path, document, database, cancel, geocacheStylesheet, prefixStylesheet);
}

void WriteDocument(std::ostream& stream, const odb::Database_t& database,
                   const thr::CancelRequested_t& cancel, WriteExtensionMode_t mode)
{
    Document11_t document(mode, Document11_t::WrittenPoints_t::Streamed);
    document.GetFromDatabase(database, cancel);
    if (cancel())
        return;
    document.WriteFile(stream);
    if (!stream.flush())
        throw Exception_t(__FILE__, __LINE__, L"The GPX document could not be written.");
}
} // namespace gpxex
