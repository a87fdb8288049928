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

#include "FIL/fil_File.h"
#include "GLO/glo_String.h"
#include "ODB/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SmartTempFile.h"

#include <optional>
#include <ostream>
#include <string>

namespace gpxex
{
namespace
{
// Temporary files of a read: "gpx", the process id and a unique part.
constexpr wchar_t gcTempPrefix[] = L"gpx";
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

// Parses and validates a GPX 1.1 file; throws xml::ParseException_t.
glo::AutoPtr<DocumentIntf_t> ReadGpx11(const std::wstring& path, Points_t points)
{
    xml::IFileStream_t stream(path, xml::Namespaces_t());
    if (points == Points_t::InTree)
    {
        xml::Reader_t reader(stream.InputSource(), SupportedNamespaces());
        return BuildDocument(reader, nullptr);
    }
    TrackPointStream_t stream11;
    xml::Reader_t reader(stream.InputSource(), SupportedNamespaces(), stream11);
    return BuildDocument(reader, &stream11);
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The file's text without the characters XML forbids; empty when the bytes up to the first
// zero byte are not UTF-8. Unknown when the file cannot be read whole.
std::optional<std::string> WithoutForbiddenCharacters(const std::wstring& path)
{
    std::string bytes;
    try
    {
        fil::File_t file(path, fil::File_t::eRead, fil::File_t::eShareRead);
        bytes.resize(file.Size());
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            return std::nullopt;
    }
    catch (const glo::Exception_t&)
    {
        return std::nullopt;
    }
    std::wstring text = glo::wstring(bytes.c_str(), win::Utf8Encoding(), false);
    std::erase_if(text, [](wchar_t c) { return !IsXmlChar(static_cast<char32_t>(c)); });
    return glo::Utf8(text);
}

// Writes the working file without its forbidden characters into the output; false when
// the file cannot be read whole.
bool WriteRepaired(const std::wstring& working, const std::wstring& output)
{
    const std::optional<std::string> text = WithoutForbiddenCharacters(working);
    if (!text)
        return false;
    fil::File_t file(output, fil::File_t::eWrite, fil::File_t::eShareNone);
    file.Write(text->data(), text->size());
    file.Close();
    return true;
}

// Reads the working file once more without its forbidden characters, as GPX 1.1.
glo::AutoPtr<DocumentIntf_t> ReadRepaired(const std::wstring& working,
                                          const std::wstring& firstMessage, Points_t points)
{
    win::SmartTempFile_t repaired(gcTempPrefix, 0);
    if (!WriteRepaired(working, repaired.Path()))
        throw InvalidGpxFile_t(__FILE__, __LINE__, firstMessage);
    try
    {
        return ReadGpx11(repaired.Path(), points);
    }
    catch (const xml::ParseException_t& error)
    {
        throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
    }
}

// Brings the GPX 1.0 working file up to 1.1 into the output. A file that the strict
// stylesheet step refuses is tried once more without the characters XML forbids, as a GPX
// 1.1 file is. False when neither can be transformed.
bool TransformGpx10(const std::wstring& working, const std::wstring& output)
{
    const win::ResourceId_t stylesheet(L"GPX10toGPX11.xsl");
    try
    {
        glo::TransformXmlFileStrictly(working, output, stylesheet);
        return true;
    }
    catch (const glo::XsltException_t&)
    {
    }
    win::SmartTempFile_t repaired(gcTempPrefix, 0);
    if (!WriteRepaired(working, repaired.Path()))
        return false;
    try
    {
        glo::TransformXmlFileStrictly(repaired.Path(), output, stylesheet);
        return true;
    }
    catch (const glo::XsltException_t&)
    {
        return false;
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
    win::SmartTempFile_t converted(gcTempPrefix, 0);
    std::wstring working = converted.Path();
    try
    {
        // Strict: the recovering reader would quietly read a file cut short as the part
        // before the cut, and a document type goes to the parser, which refuses it.
        glo::TransformXmlFileStrictly(path, converted.Path(),
                                      win::ResourceId_t(L"GPX101toGPX10.xsl"));
    }
    catch (const glo::XsltException_t&)
    {
        working = path;
    }
    try
    {
        const xml::OptXercesString_t nameSpace = xml::RootNamespace(working);
        if (VerifyGpx11(nameSpace))
            return ReadGpx11(working, points);
        if (!VerifyGpx10(nameSpace))
            throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
        win::SmartTempFile_t gpx11File(gcTempPrefix, 0);
        if (!TransformGpx10(working, gpx11File.Path()))
            throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
        return ReadGpx11(gpx11File.Path(), points);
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
