#include "GPXEX/gpxex_DocumentFactory.h"

#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_ExtensionsType.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_Gpx10Conversion.h"
#include "GPXEX/gpxex_MemoryGuard.h"
#include "GPXEX/gpxex_Namespaces.h"
#include "GPXEX/gpxex_PointStream.h"
#include "GPXEX/gpxex_ReadInput.h"
#include "XML/xml_Exception.h"
#include "XML/xml_Reader.h"
#include "XML/xml_RootNamespace.h"
#include "XSLT/xslt_XmlTransformer.h"
#include "XSLT/xslt_XsltException.h"

#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SmartTempFile.h"

#include <xercesc/sax/InputSource.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace gpxex
{
namespace
{
constexpr wchar_t gcInvalidCharacter[] = L"invalid character";

// How the points are read (gpxex_PointStream.h): the track points into the tree, the
// waypoints and route points with the rest of the DOM; or every point into records as the
// file streams by, for a read into a database.
enum class Points_t
{
    InTree,
    Streamed
};

// The validated DOM bound to the GPX 1.1 tree, with the points the stream read apart. The
// extension elements are taken out of the DOM into the tree, so the DOM lives as long as the
// tree when it has any, and is freed once bound when it has none.
glo::AutoPtr<Document11_t> BuildDocument(xml::Reader_t& reader, PointStream_t& stream,
                                         Points_t points)
{
    const std::shared_ptr<xercesc::DOMDocument> dom(
        reader.Document().Release(), [](xercesc::DOMDocument* document) { document->release(); });
    try
    {
        const SharedExtensionsDocument_t shared(dom);
        if (points == Points_t::Streamed)
        {
            StreamedRecords_t records = stream.TakeRecords(*dom);
            glo::AutoPtr<gpx11::gpxType> tree(gpx11::gpx(*dom).release());
            return glo::AutoPtr<Document11_t>(new Document11_t(tree, std::move(records)));
        }
        glo::AutoPtr<gpx11::gpxType> tree(gpx11::gpx(*dom).release());
        stream.FillTree(*dom, *tree);
        return glo::AutoPtr<Document11_t>(new Document11_t(tree));
    }
    catch (const xml_schema::exception& error)
    {
        const std::wstring text = glo::wstring(error.what(), win::SystemEncoding(), false);
        win::Log(text);
        reader.Reset();
        throw InvalidGpxFile_t(__FILE__, __LINE__, text);
    }
}

// The largest file a read holds in memory, for the first stylesheet. A larger one is parsed
// from the disk as it is, as when that stylesheet fails.
constexpr std::uint64_t gcLargestHeldFile = std::uint64_t(1) << 30;
// The largest GPX 1.0 file that "GPX10toGPX11.xsl" runs over whole, in some thirty times the
// file's size, when the conversion as the file streams cannot take it.
constexpr std::uint64_t gcLargestWholeGpx10File = std::uint64_t(32) << 20;
// The start of a file in which its root element's namespace is looked for first.
constexpr std::uint64_t gcRootPrefix = std::uint64_t(1) << 16;

// The document a read works on, named by the input file's path in the parser's messages:
// the file itself, or the first stylesheet's result in memory when it ran.
struct WorkingDocument_t
{
    const InputFile_t& file;
    std::optional<std::string> transformed;
    xml::OptXercesString_t rootNamespace;

    std::unique_ptr<xercesc::InputSource> Source(Characters_t characters) const
    {
        return transformed ? BytesSource(*transformed, file.Path(), characters)
                           : FileSource(file, file.Path(), characters);
    }
};

// The namespace of the file's root element, looked for in its start, else in all of it that
// a read holds.
xml::OptXercesString_t RootNamespaceOf(const InputFile_t& file)
{
    const xml::OptXercesString_t found = xml::RootNamespaceOfBytes(file.Bytes(gcRootPrefix));
    if (found.IsKnown() || file.Size() <= gcRootPrefix)
        return found;
    return xml::RootNamespaceOfBytes(file.Bytes(gcLargestHeldFile));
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

// Parses and validates a GPX 1.1 document, its points read apart; throws
// xml::ParseException_t. Null when the root is not GPX 1.1 and only GPX 1.1 is taken.
glo::AutoPtr<Document11_t> ReadGpx11(std::unique_ptr<xercesc::InputSource> source, Points_t points,
                                     Roots_t roots = Roots_t::Any)
{
    const std::unique_ptr<xercesc::DOMLSInput> input = ParserInput(std::move(source));
    PointStream_t stream(points == Points_t::Streamed ? PointStream_t::Points_t::Records
                                                      : PointStream_t::Points_t::Tree);
    xml::Reader_t reader(*input, SupportedNamespaces(), stream);
    if (roots == Roots_t::Gpx11Only && !VerifyGpx11(reader.Node().Get()->getNamespaceURI()))
        return glo::AutoPtr<Document11_t>();
    return BuildDocument(reader, stream, points);
}

// Most files are GPX 1.1: they are parsed at once, and the root is tested in the parsed
// document. Null when the root is another, or when the parse failed and the root is not
// GPX 1.1: the root test then sends the file its way. The failure of a GPX 1.1 file stands.
glo::AutoPtr<Document11_t> ReadAtOnce(WorkingDocument_t& working, Points_t points)
{
    try
    {
        return ReadGpx11(working.Source(Characters_t::AsTheyAre), points, Roots_t::Gpx11Only);
    }
    catch (const xml::ParseException_t&)
    {
        if (VerifyGpx11(RootNamespaceOf(working.file)))
            throw;
    }
    catch (const xml::DomException_t&)
    {
        if (VerifyGpx11(RootNamespaceOf(working.file)))
            throw;
    }
    return glo::AutoPtr<Document11_t>();
}

// The first stylesheet ("GPX101toGPX10.xsl") over a file whose root is neither GPX 1.1 nor
// GPX 1.0; strictly, since the recovering reader would quietly read a file cut short as the
// part before the cut, and a document type goes to the parser, which refuses it. When it
// fails, or the file is too large to hold, the file is read as it is.
void FirstStylesheet(WorkingDocument_t& working)
{
    if (working.file.Size() > gcLargestHeldFile)
        return;
    try
    {
        glo::TransformedXml_t transformed =
            glo::TransformXmlStrictly(working.file.Bytes(working.file.Size()), working.file.Path(),
                                      win::ResourceId_t(L"GPX101toGPX10.xsl"));
        working.transformed = std::move(transformed.bytes);
        working.rootNamespace = NamespaceFromUtf8(transformed.rootNamespace);
    }
    catch (const glo::XsltException_t&)
    {
    }
}

// The working document read once more without the characters XML forbids, as GPX 1.1.
glo::AutoPtr<Document11_t> ReadRepaired(const WorkingDocument_t& working, Points_t points)
{
    try
    {
        return ReadGpx11(working.Source(Characters_t::XmlOnly), points);
    }
    catch (const xml::ParseException_t& error)
    {
        throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
    }
    catch (const xml::DomException_t& error)
    {
        throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
    }
}

// "GPX10toGPX11.xsl" over the whole GPX 1.0 document in memory; a document that the strict
// stylesheet step refuses is tried once more without the characters XML forbids. Absent when
// neither can be transformed.
std::optional<std::string> TransformGpx10(const std::string& bytes, const std::wstring& path)
{
    const win::ResourceId_t stylesheet(L"GPX10toGPX11.xsl");
    try
    {
        return glo::TransformXmlStrictly(bytes, path, stylesheet).bytes;
    }
    catch (const glo::XsltException_t&)
    {
    }
    try
    {
        return glo::TransformXmlStrictly(XmlOnlyBytes(bytes), path, stylesheet).bytes;
    }
    catch (const glo::XsltException_t&)
    {
        return std::nullopt;
    }
}

// A GPX 1.0 document that the conversion as it streams cannot take (its elements out of the
// order of GPX 1.0) goes through the stylesheet whole, when it is small enough.
glo::AutoPtr<Document11_t> ReadGpx10Whole(const WorkingDocument_t& working, Points_t points)
{
    const InputFile_t& file = working.file;
    if (!working.transformed && file.Size() > gcLargestWholeGpx10File)
        throw InvalidGpxFile_t(__FILE__, __LINE__,
                               L"The GPX 1.0 file \"" + file.Path() +
                                   L"\" cannot be brought up to GPX 1.1: its elements are not in "
                                   L"the order of GPX 1.0, and such a file is converted whole only "
                                   L"up to " +
                                   std::to_wstring(gcLargestWholeGpx10File >> 20) +
                                   L" MB (it has " +
                                   std::to_wstring((file.Size() + (1 << 20) - 1) >> 20) + L" MB).");
    const std::optional<std::string> gpx11 = TransformGpx10(
        working.transformed ? *working.transformed : file.Bytes(file.Size()), file.Path());
    if (!gpx11)
        throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
    return ReadGpx11(BytesSource(*gpx11, file.Path(), Characters_t::AsTheyAre), points);
}

// Brings the GPX 1.0 working document up to 1.1 as it streams (gpxex_Gpx10Conversion.h), into
// a temporary file, which is then read. A document that the conversion refuses is tried once
// more without the characters XML forbids.
glo::AutoPtr<Document11_t> ReadGpx10(const WorkingDocument_t& working, Points_t points)
{
    const win::SmartTempFile_t converted(L"gpx", 0);
    Gpx10Conversion_t conversion =
        ConvertGpx10(*working.Source(Characters_t::AsTheyAre), converted.Path());
    if (conversion == Gpx10Conversion_t::Refused)
        conversion = ConvertGpx10(*working.Source(Characters_t::XmlOnly), converted.Path());
    if (conversion == Gpx10Conversion_t::Refused)
        throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
    if (conversion == Gpx10Conversion_t::OutOfOrder)
        return ReadGpx10Whole(working, points);
    const InputFile_t gpx11(converted.Path());
    return ReadGpx11(FileSource(gpx11, working.file.Path(), Characters_t::AsTheyAre), points);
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

glo::AutoPtr<Document11_t> ReadAnyVersion(const std::wstring& path, Points_t points)
{
    const InputFile_t file(path);
    WorkingDocument_t working{file, {}, {}};
    try
    {
        glo::AutoPtr<Document11_t> document = ReadAtOnce(working, points);
        if (document.get())
            return document;
        working.rootNamespace = RootNamespaceOf(file);
        // The first stylesheet gives GPX 1.0 back as it is: a GPX 1.0 file streams from the disk.
        if (!VerifyGpx10(working.rootNamespace))
            FirstStylesheet(working);
        if (VerifyGpx11(working.rootNamespace))
            return ReadGpx11(working.Source(Characters_t::AsTheyAre), points);
        if (!VerifyGpx10(working.rootNamespace))
            throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
        return ReadGpx10(working, points);
    }
    catch (const xml::ParseException_t& error)
    {
        if (error.Reason().find(gcInvalidCharacter) == std::wstring::npos)
            throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
        return ReadRepaired(working, points);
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
    return GuardMemory<InvalidGpxFile_t>(
        [&path]
        { return glo::AutoPtr<DocumentIntf_t>(ReadAnyVersion(path, Points_t::InTree).Take()); });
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
    const glo::AutoPtr<Document11_t> document = GuardMemory<InvalidGpxFile_t>(
        [&path]
        {
            // Only a regular file: a pipe or a device named like the file would keep the parser
            // waiting.
            const InputFile_t file(path);
            try
            {
                glo::AutoPtr<Document11_t> read =
                    ReadGpx11(FileSource(file, path, Characters_t::AsTheyAre), Points_t::Streamed,
                              Roots_t::Gpx11Only);
                if (!read.get())
                    throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
                return read;
            }
            catch (const xml::ParseException_t& error)
            {
                throw InvalidGpxFile_t(__FILE__, __LINE__, error.Reason());
            }
            catch (const xml::DomException_t& error)
            {
                // The parser's document builder refusing what the file holds (an XML version
                // it does not know, say).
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
