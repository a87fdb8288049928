/*
 * Imports KML and KMZ files as ground overlays of the database and writes such overlays back as
 * KML or KMZ. An import first refuses a name or folder already in use, then unpacks a KMZ, and
 * ReadDocument transforms the KML to version 2.2, binds its elements and follows its network
 * links, which lead back into ReadDocument. ReadGroundOverlays turns the result into records,
 * prunes the unzip folder to the files still needed and stores the overlay. The id it leaves in
 * the status tells the import functions whether to keep a folder they made. Export builds a
 * document from the records and, for a KMZ, packs it with the images.
 */
#include "KML/kml_Utilities.h"

#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"
#include "KML/kml_Document2x.h"
#include "KML/kml_Exception.h"
#include "KML/kml_Namespaces.h"
#include "NET/net_BinaryHttpFile.h"
#include "NET/net_HttpConnection.h"
#include "NET/net_Utilities.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Lib.h"
#include "XML/xml_Reader.h"
#include "XML/xml_RootNamespace.h"
#include "XSLT/xslt_XmlTransformer.h"
#include "XSLT/xslt_XsltException.h"
#include "ZIP/zip_UnzipFile.h"
#include "ZIP/zip_ZipFile.h"

#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Guid.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SmartTempFile.h"
#include "WIN/win_WPath.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <filesystem>
#include <ostream>
#include <utility>

namespace kml
{
namespace
{
constexpr wchar_t gcTempPrefix[] = L"kml";
constexpr wchar_t gcGpxTempPrefix[] = L"gpx";
constexpr std::int32_t gcMaxDrawOrder = 100;
// A network link's target bigger than this is not read.
constexpr std::uint64_t gcMaxDownloadBytes = 64ULL * 1024 * 1024;

// What the network links of one import may still fetch, and the hrefs already fetched.
struct LinkBudget_t
{
    // Counted down by each link about to be downloaded, at whatever depth it was found, so the
    // limit holds for the whole import and not per document.
    unsigned left = gcMaxNetworkLinks;
    // Holds hrefs exactly as written. It stops a document that links to itself, but two spellings
    // of one address count as two.
    std::set<std::wstring> fetched;
};

// Where a chain of network links stands: how deep, and the import's budget.
struct LinkTrail_t
{
    // Zero for the file being imported and one more for each link followed from there.
    // ProcessNetworkLink refuses a link once this reaches gcMaxNetworkLinkDepth.
    unsigned depth;
    // A reference, so that nested documents draw on the same budget; the budget must outlive the
    // trail.
    LinkBudget_t& budget;
};

std::wstring Localized(const wchar_t* text, const wchar_t* table)
{
    return win::WResourceString_t(win::ResourceId_t(text, table), __FILE__, __LINE__).Str();
}

std::wstring CouldNotImport()
{
    return Localized(L"File could not be imported.", L"CRL_Common");
}

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

// Only the path's extension is lowered, so the extension asked for must be given in lower case
// with its dot: "A.KMZ" matches L".kmz", but nothing would match L".KMZ".
bool HasExtension(const std::wstring& path, const wchar_t* extension)
{
    return Lower(win::WPath_t(path).Extension()) == extension;
}

// A KML file of a folder's listing, its name taken as it stands: a stale "..\..\x.kml" of a
// copied package would name a file elsewhere.
bool IsListedKmlFile(const win::FoundFile_t& entry)
{
    return !entry.IsDirectory() && win::NamesOnlyItself(entry.Name()) &&
           HasExtension(entry.Name(), L".kml");
}

// Fills in the port when the URL names none: 443 for https, otherwise 80. The host and port may
// also have been written when the result is false, so callers use them only after true.
bool IsWebUrl(const std::wstring& url, std::wstring& host, std::uint16_t& port)
{
    std::wstring scheme, path, file, query;
    if (!net::CrackUrl(url, scheme, host, port, path, file, query))
        return false;
    scheme = Lower(scheme);
    if (port == 0)
        port = scheme == L"https" ? 443 : 80;
    return scheme == L"http" || scheme == L"https";
}

// Removes a folder with its contents when it goes; errors are ignored.
class FolderRemover_t
{
public:
    // An empty path makes the remover do nothing, which is how the import functions pass a folder
    // that was there before them.
    explicit FolderRemover_t(std::wstring path) : mPath(std::move(path)) {}
    // Not copyable: a copy that goes early would delete the folder while the other still stands
    // for it.
    FolderRemover_t(const FolderRemover_t&) = delete;
    FolderRemover_t& operator=(const FolderRemover_t&) = delete;
    ~FolderRemover_t()
    {
        if (mPath.empty())
            return;
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // program, even in the middle of handling another error.
        try
        {
            if (win::DirectoryExists(mPath))
                win::RemoveFolderAndContents(mPath);
        }
        catch (const std::exception&)
        {
        }
    }
    // Keeps the folder.
    void Release() { mPath.clear(); }

private:
    std::wstring mPath;
};

// The elements below the root with the tag name, at any depth, in document order.
std::vector<const xercesc::DOMElement*> Descendants(const xercesc::DOMElement& root,
                                                    const wchar_t* name)
{
    const xml::XercesString_t tag = xml::WideToXerces(name);
    std::vector<const xercesc::DOMElement*> found;
    // An explicit stack takes the place of recursion, so deeply nested markup does not use up the
    // call stack. The walk starts at the first child, which leaves the root itself out of the
    // result.
    std::vector<const xercesc::DOMElement*> pending{root.getFirstElementChild()};
    while (!pending.empty())
    {
        const xercesc::DOMElement* element = pending.back();
        pending.pop_back();
        if (element == nullptr)
            continue;
        if (tag == element->getTagName())
            found.push_back(element);
        // The sibling goes on the stack before the child, so the child comes off first and
        // document order is kept: for A holding B, followed by C, the visits are A, B, C. Null
        // pointers are pushed as well and skipped when popped.
        pending.push_back(element->getNextElementSibling());
        pending.push_back(element->getFirstElementChild());
    }
    return found;
}

// Binds the matching elements below the root. Descendants leaves the root out, so the root is
// bound itself when nothing below it has the name, as for a file whose root is a GroundOverlay. A
// binding exception passes through to ReadDocument, which reports the file as invalid.
template <class T> xml::Vector_t<T> BindAll(const xercesc::DOMElement& root, const wchar_t* name)
{
    xml::Vector_t<T> bound;
    for (const xercesc::DOMElement* element : Descendants(root, name))
        bound.emplace_back(*element);
    if (bound.empty() && xml::XercesToWide(root.getTagName()) == name)
        bound.emplace_back(root);
    return bound;
}

// Takes off one final slash: "/a/b/" becomes "/a/b", while "/" stays as it is.
std::wstring FolderWithoutSlash(const std::wstring& folder)
{
    return folder.size() > 1 && folder.back() == L'/' ? folder.substr(0, folder.size() - 1)
                                                      : folder;
}

// Declared ahead because ProcessNetworkLink and ReadDocument call each other.
glo::AutoPtr<DocumentIntf_t> ReadDocument(const std::wstring& path, const std::wstring& linkFolder,
                                          const LinkTrail_t& trail);

// Copies the files of the "files" sub-folder beside an unpacked link target into the link
// folder's "files" sub-folder. The link folder may be the user's own (beside a plain KML):
// nothing there is replaced, and a "files" that is a link is not written through.
void CopyLinkedImages(const std::wstring& unpackFolder, const std::wstring& linkFolder)
{
    namespace fs = std::filesystem;
    // The unpack folder must end in a slash, as nothing is put between it and the sub-folder's
    // name.
    const std::wstring source = unpackFolder + L"files/";
    if (!win::DirectoryExists(source))
        return;
    const std::wstring target = win::NormalizePath(linkFolder + L"/files/");
    win::CreateDirectoryEx(target);
    std::error_code error;
    // symlink_status looks at the entry itself and not at what it points to, so a link to a
    // directory fails this test. The final slash has to go first, since a path ending in one is
    // resolved through the link.
    if (!fs::is_directory(fs::symlink_status(win::FsPath(FolderWithoutSlash(target)), error)))
        return;
    for (win::FoundFile_t entry(source + L"*"); entry.IsValid(); ++entry)
    {
        const fs::path to = win::FsPath(target + entry.Name());
        // Sub-folders are not copied. A dangling link at the target counts as existing here, so it
        // is not written through either.
        if (entry.IsDirectory() || fs::exists(fs::symlink_status(to, error)))
            continue;
        // With the error code overload a file that cannot be copied is passed over and the loop
        // goes on to the next.
        fs::copy_file(win::FsPath(source + entry.Name()), to, error);
    }
}

// Appends the link target's overlays and warnings to those of the document that holds the link. A
// failure of any step becomes one warning with the href, so a dead link does not fail the import.
void ProcessNetworkLink(const std::wstring& href, const std::wstring& linkFolder,
                        xml::Vector_t<kml22::GroundOverlayType>& groundOverlays,
                        std::vector<std::wstring>& warnings, const LinkTrail_t& trail)
{
    try
    {
        std::wstring host;
        std::uint16_t port = 0;
        // The order of the tests matters. An href is entered in the fetched set only while depth
        // and budget allow another link, and a second sight of it stops here. One that is no web
        // URL is entered too, but costs nothing of the budget, which is reduced further down.
        if (trail.depth >= gcMaxNetworkLinkDepth || trail.budget.left == 0 ||
            !trail.budget.fetched.insert(href).second || !IsWebUrl(href, host, port))
            throw Exception_t(__FILE__, __LINE__, href);
        // Counted before the download, so that links that fail use up the budget as well.
        --trail.budget.left;
        // Named by us, never after the href: only the extension tells a KMZ.
        const win::SmartTempFile_t target(gcTempPrefix,
                                          HasExtension(href, L".kmz") ? L".kmz" : L".kml", 0);
        DownloadFile(href, target.Path());
        // DownloadFile neither throws on a failed transfer nor returns a result; it leaves the
        // target untouched, so the file's size is what tells.
        if (win::FileSize(target.Path()) == 0)
            throw Exception_t(__FILE__, __LINE__, href);
        // Only read here: its images are copied to the link folder.
        const std::wstring unpackFolder =
            odb::KmlFilesPath() + glo::wstring(win::CreateGUID(), win::AsciiEncoding()) + L"/";
        // Set up before the unzipping starts, so a partly unpacked archive is removed too when
        // UnzipKmz throws.
        const FolderRemover_t unpacked(unpackFolder);
        // An empty result means that no KML file was unpacked, as for a plain KML target; the
        // download itself is then read.
        std::wstring file = UnzipKmz(target.Path(), unpackFolder);
        if (file.empty())
            file = target.Path();
        else
            CopyLinkedImages(unpackFolder, linkFolder);
        // The link folder is handed down unchanged, so images from links at every depth are
        // gathered in the one folder beside the imported KML.
        const glo::AutoPtr<DocumentIntf_t> linked =
            ReadDocument(file, linkFolder, LinkTrail_t{trail.depth + 1, trail.budget});
        // ReadDocument returns an empty pointer when the target does not come out as KML 2.2.
        if (!linked.get())
            throw Exception_t(__FILE__, __LINE__, href);
        // GroundOverlays returns a new vector at each call, so the begin and end iterators must be
        // taken from this one copy.
        const xml::Vector_t<kml22::GroundOverlayType> overlays = linked->GroundOverlays();
        groundOverlays.insert(groundOverlays.end(), overlays.begin(), overlays.end());
        warnings.insert(warnings.end(), linked->Warnings().begin(), linked->Warnings().end());
    }
    catch (const std::exception&)
    {
        warnings.push_back(Localized(L"Unable to load NetworkLink", L"CRL_Common") + L": " + href);
    }
}

// Runs two transformations, the first to KML 2.2 and the second to extract from it, and binds the
// second one's output. The result is an empty pointer when that output has another root namespace.
// Parser and binding errors leave as InvalidKmlFile_t with their own text; exceptions of the
// transformations pass through as they are.
glo::AutoPtr<DocumentIntf_t> ReadDocument(const std::wstring& path, const std::wstring& linkFolder,
                                          const LinkTrail_t& trail)
{
    const win::SmartTempFile_t converted(gcTempPrefix, 0);
    const win::SmartTempFile_t extracted(gcTempPrefix, 0);
    glo::TransformXmlFileStrictly(path, converted.Path(), win::ResourceId_t(L"KML2xtoKML22.xsl"));
    glo::TransformXmlFileStrictly(converted.Path(), extracted.Path(),
                                  win::ResourceId_t(L"KML22Extract.xsl"));
    if (!Verifykml22(xml::RootNamespace(extracted.Path())))
        return glo::AutoPtr<DocumentIntf_t>();

    // Declared before the bound elements so that it is destroyed after them: the parser library
    // has to stay up for as long as they live.
    const xml::Lib_t lib;
    xml::Vector_t<kml22::DocumentType> documents;
    xml::Vector_t<kml22::GroundOverlayType> groundOverlays;
    std::vector<std::wstring> warnings;
    try
    {
        xml::IFileStream_t stream(extracted.Path(), xml::Namespaces_t());
        xml::Reader_t reader(stream.InputSource(), SupportedNamespaces());
        const xercesc::DOMElement& root = *reader.Node().Get();
        documents = BindAll<kml22::DocumentType>(root, L"Document");
        groundOverlays = BindAll<kml22::GroundOverlayType>(root, L"GroundOverlay");
        // Links are followed once the document's own overlays are bound, so linked overlays are
        // appended behind them.
        for (const xercesc::DOMElement* element : Descendants(root, L"NetworkLink"))
        {
            // A NetworkLink element that does not bind costs only this warning, which has no href
            // to show. Without the inner handler it would reach the outer one and fail the whole
            // file.
            try
            {
                const kml22::NetworkLinkType link(*element);
                if (link.Link().present() && link.Link()->href().present())
                    ProcessNetworkLink(link.Link()->href().get(), linkFolder, groundOverlays,
                                       warnings, trail);
            }
            catch (const xml_schema::exception&)
            {
                warnings.push_back(Localized(L"Unable to load NetworkLink", L"CRL_Common") + L".");
            }
        }
    }
    catch (const xml::ParseException_t& error)
    {
        win::Log(L"Error reading file " + path + L": " + error.Reason());
        throw InvalidKmlFile_t(__FILE__, __LINE__, error.Reason());
    }
    catch (const xml_schema::exception& error)
    {
        const std::wstring text = glo::wstring(error.what(), win::Utf8Encoding(), false);
        win::Log(L"Error reading file " + path + L": " + text);
        throw InvalidKmlFile_t(__FILE__, __LINE__, text);
    }
    glo::AutoPtr<DocumentIntf_t> document(new Document2x_t(path, documents, groundOverlays));
    document->AddWarnings(warnings);
    return document;
}

// Leaves only the kept paths inside the unzip folder, at their places. Paths outside it are
// never moved. A move that fails ends the pruning with the unzip folder as it was.
void Prune(const std::wstring& unzipFolder, const std::set<std::wstring>& kept)
{
    if (!win::DirectoryExists(unzipFolder))
        return;
    // Nothing to keep, as for a KML whose images all come from the web, so no empty folder is left
    // behind.
    if (kept.empty())
    {
        win::RemoveFolderAndContents(unzipFolder);
        return;
    }
    const std::wstring root = win::NormalizePath(unzipFolder);
    const std::wstring newFolder =
        odb::KmlFilesPath() + glo::wstring(win::CreateGUID(), win::AsciiEncoding()) + L"/";
    win::CreateDirectoryEx(newFolder);
    std::vector<std::pair<std::wstring, std::wstring>> moved;
    for (const std::wstring& path : kept)
    {
        const std::wstring normal = win::NormalizePath(path);
        // The prefix test is what makes cutting off root.size() characters below valid. With the
        // root "/u/Map/", the path "/u/Map/files/a.png" is moved to "files/a.png" under the new
        // folder, and "/home/a.png" is passed over.
        if (normal.compare(0, root.size(), root) != 0 || !win::LiesStrictlyInside(root, normal))
            continue;
        const std::wstring target = newFolder + normal.substr(root.size());
        win::EnsureValidPath(target);
        if (!win::MoveFile(normal, target))
        {
            // The unzip folder stays as it was: what was moved goes back.
            bool allBack = true;
            // The move stands before allBack in the expression so that it is tried for every file,
            // also after an earlier one could not be put back.
            for (const auto& [from, to] : moved)
                allBack = win::MoveFile(to, from) && allBack;
            // If a file could not go back, the new folder may hold its only copy and is therefore
            // left in place.
            if (allBack)
                win::RemoveFolderAndContents(newFolder);
            return;
        }
        moved.emplace_back(normal, target);
    }
    // The old folder must be gone before the new one can take its name. By now the kept files lie
    // in the new folder, so this removes only what is no longer needed.
    win::RemoveFolderAndContents(unzipFolder);
    if (!win::MoveFile(FolderWithoutSlash(newFolder), FolderWithoutSlash(root)))
        throw Exception_t(__FILE__, __LINE__, unzipFolder);
}

// The record made visible with the draw order; everything else as it was.
odb::KmlGroundOverlay_t Placed(const odb::KmlGroundOverlay_t& record, std::int32_t drawOrder)
{
    // The fields are carried over one by one, so a field added to the record has to be added here
    // too, or an import loses it.
    odb::KmlGroundOverlay_t placed(record.Name(), true, record.Open(), record.Address(),
                                   record.PhoneNumber(), record.Snippet(), record.Description(),
                                   record.LookAtType(), record.StyleURL(), record.Color(),
                                   drawOrder, record.LatLonBox());
    placed.FilePath(record.FilePath());
    placed.Altitude(record.Altitude());
    placed.AltitudeMode(record.AltitudeMode());
    if (record.Icon().IsKnown())
        placed.Icon(record.Icon());
    if (!record.StoredImagePath().empty())
        placed.ImagePath(record.StoredImagePath(), record.ImagePathIsRelative(),
                         record.ImageIsDownloadable());
    return placed;
}

void ReadGroundOverlays(const std::wstring& kmlPath, const std::wstring& baseName,
                        const std::wstring& downloadRoot, odb::Database_t& database,
                        const std::wstring& unzipFolder, const std::set<std::wstring>& keep,
                        ImportFileSuccessStatus_t& status)
{
    // One budget for the whole import, shared by the file and the links followed from it.
    LinkBudget_t budget;
    glo::AutoPtr<DocumentIntf_t> document =
        ReadDocument(kmlPath, win::WPath_t(kmlPath).Folder(), LinkTrail_t{0, budget});
    // Not KML 2.2: the status stays without an id, and the caller then removes the unzip folder if
    // it made it.
    if (!document.get())
        return;
    const odb::KmlOverlayDataId_t id{odb::Name_t(baseName)};
    std::vector<odb::KmlGroundOverlay_t> records;
    // Starts from the caller's paths; BuildKmlGroundOverlay adds the local images it finds. Both
    // must be in the set before Prune runs, since what is not in it is deleted.
    std::set<std::wstring> kept = keep;
    document->BuildKmlGroundOverlay(records, kept, kmlPath, downloadRoot + L"/" + baseName);
    Prune(unzipFolder, kept);

    std::int32_t drawOrder = odb::KmlOverlayData_t::gcDefaultDrawOrder;
    // One draw order serves all overlays of the import, taken from the first record that has one.
    // An order of 250 becomes 100 and -3 becomes 0; when no record has one, the default stands.
    const auto ordered = std::find_if(records.begin(), records.end(),
                                      [](const auto& r) { return r.DrawOrder().IsKnown(); });
    if (ordered != records.end())
        drawOrder = std::clamp(ordered->DrawOrder().Value(), 0, gcMaxDrawOrder);

    std::vector<std::pair<odb::KmlGroundOverlayId_t, odb::KmlGroundOverlay_t>> placed;
    odb::GroundOverlayMap_t map;
    geo::Box_t box;
    for (const odb::KmlGroundOverlay_t& record : records)
    {
        // A record without a complete box cannot be placed, so it is left out with a warning,
        // named if it has a name, and the rest are still imported.
        if (!record.LatLonBox().IsKnown() || !record.LatLonBox().Value().IsComplete())
        {
            std::wstring warning = Localized(L"Invalid LatLonBox.", L"CRL_Common");
            if (record.Name().IsKnown())
                warning = L"GroundOverlay:" + record.Name().Value() + L":" + warning;
            document->AddWarning(warning);
            continue;
        }
        // A new GUID for each overlay, so overlays of the same name do not displace each other in
        // the map.
        const odb::KmlGroundOverlayId_t overlayId(win::CreateGUID());
        placed.emplace_back(overlayId, Placed(record, drawOrder));
        map.emplace(overlayId, placed.back().second);
        // Grows to the extent of the placed overlays and becomes the box of the whole overlay
        // record.
        box = box.Union(placed.back().second.BoundingBox());
    }
    if (document->Empty())
        return;
    odb::KmlOverlayData_t data(placed, box, unzipFolder);
    data.DrawOrder(drawOrder);
    // The id is set last, after the insertion. If the insertion throws, the status has no id and
    // the caller's remover still deletes the folder.
    database.kovl_insert_new(id, data, map);
    status.AppendToWarnings(document->Warnings());
    status.Id(id);
}

// The KML file of a KML or KMZ path: "Failed to find the file." when there is none.
std::wstring KmlToRead(const std::wstring& path, const std::wstring& unzipFolder)
{
    // UnzipKmz gives an empty string for a plain KML, and the path itself is then read. It is
    // called for a plain KML too, as it also clears old KML files from the unzip folder.
    std::wstring kml = path.empty() ? std::wstring() : UnzipKmz(path, unzipFolder);
    if (kml.empty())
        kml = path;
    if (kml.empty())
        throw InvalidKmlFile_t(__FILE__, __LINE__,
                               Localized(L"Failed to find the file.", L"CRL_Common"));
    return kml;
}

// The same folder, whether written with a final "/" or not.
bool SameFolder(const std::wstring& a, const std::wstring& b)
{
    const auto trimmed = [](std::wstring path)
    {
        path = win::NormalizePath(path);
        while (path.size() > 1 && path.back() == L'/')
            path.pop_back();
        return path;
    };
    return trimmed(a) == trimmed(b);
}

// The unzip folder of an import (empty without a path). When an overlay of the file's base
// name exists, or any stored overlay keeps its files in that folder (one renamed after its
// import does), the import is refused before anything there is touched.
std::wstring FreeUnzipFolder(const std::wstring& path, const std::wstring& unzipRoot,
                             const odb::Database_t& database)
{
    // No exception here for an empty path: KmlToRead reports it with the message about the missing
    // file.
    if (path.empty())
        return std::wstring();
    const std::wstring folder = UnzipDestinationPath(path, unzipRoot);
    // The base name alone identifies an overlay, so with "Map.kml" imported, "Map.kmz" from
    // whatever folder is refused.
    const odb::KmlOverlayDataId_t id{odb::Name_t(win::WPath_t(path).Base())};
    if (database.kovl_find(id) != database.kovl_end())
        throw InvalidKmlFile_t(__FILE__, __LINE__, CouldNotImport());
    // The id test does not find a renamed overlay, so the stored folder paths are compared one by
    // one. Without this, unpacking and pruning would destroy the images of that overlay.
    for (auto stored = database.kovl_begin(); stored != database.kovl_end(); ++stored)
        if (SameFolder(stored->second.FolderPath(), folder))
            throw InvalidKmlFile_t(__FILE__, __LINE__, CouldNotImport());
    return folder;
}

// Removes a private folder of the temporary folder when it goes.
class TempFolder_t
{
public:
    // The path ends in a slash, so file names can be appended directly.
    TempFolder_t()
        : mPath(win::SmartTempFile_t::RootPath() + gcTempPrefix +
                glo::wstring(win::CreateGUID(), win::AsciiEncoding()) + L"/")
    {
        win::CreateDirectory(mPath);
    }
    TempFolder_t(const TempFolder_t&) = delete;
    TempFolder_t& operator=(const TempFolder_t&) = delete;
    ~TempFolder_t()
    {
        try
        {
            win::RemoveFolderAndContents(mPath);
        }
        catch (const std::exception&)
        {
        }
    }
    const std::wstring& Path() const { return mPath; }

private:
    std::wstring mPath;
};
} // namespace

void ImportFileSuccessStatus_t::AppendToWarnings(const std::wstring& warning)
{
    mWarnings.push_back(warning);
}

void ImportFileSuccessStatus_t::AppendToWarnings(const std::vector<std::wstring>& warnings)
{
    mWarnings.insert(mWarnings.end(), warnings.begin(), warnings.end());
}

glo::AutoPtr<DocumentIntf_t> ReadDocument(const std::wstring& path, const std::wstring& linkFolder,
                                          bool followLinks)
{
    LinkBudget_t budget;
    // To leave links alone the trail starts at the greatest depth, where ProcessNetworkLink
    // refuses each link. The links then still show up in the document's warnings.
    return ReadDocument(path, linkFolder,
                        LinkTrail_t{followLinks ? 0 : gcMaxNetworkLinkDepth, budget});
}

std::wstring UnzipKmz(const std::wstring& path, const std::wstring& destinationFolder)
{
    // KML files left from an earlier unpacking are removed first, whatever the path's extension,
    // since the listing below could otherwise return one of them as the archive's own.
    if (win::DirectoryExists(destinationFolder))
        for (win::FoundFile_t entry(destinationFolder + L"/*"); entry.IsValid(); ++entry)
            if (IsListedKmlFile(entry))
                win::RemoveFile(win::NormalizePath(destinationFolder + L"/" + entry.Name()));
    if (!HasExtension(path, L".kmz"))
        return std::wstring();
    win::CreateDirectoryEx(destinationFolder);
    zip::UnzipFile_t(path, gcMaxKmzBytes, gcMaxKmzEntries).Unzip(destinationFolder);
    std::wstring kml;
    // Only the top level of the folder is looked at. With several KML files there the last one
    // listed is taken, so the choice rests on the listing order.
    for (win::FoundFile_t entry(destinationFolder + L"/*"); entry.IsValid(); ++entry)
        if (IsListedKmlFile(entry))
            kml = win::NormalizePath(destinationFolder + L"/" + entry.Name());
    return kml;
}

std::wstring UnzipDestinationPath(const std::wstring& path, const std::wstring& unzipRoot)
{
    const std::wstring base = win::WPath_t(path).Base();
    // An empty base or one made only of dots names no folder of its own: ".." would lead to the
    // parent of the unzip root, which the import might then prune or remove. The root must end in
    // a slash, because the base is appended to it directly.
    if (base.find_first_not_of(L'.') == std::wstring::npos)
        throw InvalidKmlFile_t(__FILE__, __LINE__, CouldNotImport());
    return win::NormalizePath(unzipRoot + base + L"/");
}

std::wstring KmzFileImportPath(const std::wstring& path, const std::wstring& folder)
{
    const win::WPath_t parts(path);
    // With the folder "/k/", "/x/Map.kmz" gives "/k/Map/Map.kmz". The folder needs its final
    // slash, unlike the one given to KmzFileWritePath, which adds a slash itself.
    return win::NormalizePath(folder + parts.Base() + L"/" + parts.BaseExtension());
}

std::wstring KmzFileName(const odb::KmlOverlayDataId_t& id)
{
    return odb::FileNameOf(id.Name(), L".kmz");
}

std::wstring KmzFileWritePath(const odb::KmlOverlayDataId_t& id, const std::wstring& folder)
{
    return win::NormalizePath(folder + L"/" + odb::FileNameOf(id.Name()) + L"/" + KmzFileName(id));
}

ImportFileSuccessStatus_t ImportImagery(const std::wstring& path, const std::wstring& downloadRoot,
                                        odb::Database_t& database, const std::wstring& unzipRoot,
                                        const std::set<std::wstring>& keep)
{
    ImportFileSuccessStatus_t status;
    try
    {
        const std::wstring unzipFolder = FreeUnzipFolder(path, unzipRoot, database);
        // Must stand before KmlToRead, which may create the folder: only here can it be told
        // whether the folder was there already. One that was is not removed when the import fails.
        FolderRemover_t madeHere(win::DirectoryExists(unzipFolder) ? std::wstring() : unzipFolder);
        const std::wstring kml = KmlToRead(path, unzipFolder);
        ReadGroundOverlays(kml, win::WPath_t(path).Base(), downloadRoot, database, unzipFolder,
                           keep, status);
        // Only an overlay record refers to the folder.
        if (status.Id().IsKnown())
            madeHere.Release();
    }
    catch (const InvalidKmlFile_t&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        // Errors without a text meant for the user are replaced by the general one, so callers
        // have a single exception type to handle. InvalidKmlFile_t has its own handler ahead of
        // this so that its text survives.
        throw InvalidKmlFile_t(__FILE__, __LINE__, CouldNotImport());
    }
    return status;
}

ImportFileSuccessStatus_t ImportImageryAndUserData(const std::wstring& path,
                                                   const std::wstring& downloadRoot,
                                                   odb::Database_t& database,
                                                   const std::wstring& unzipRoot)
{
    ImportFileSuccessStatus_t status;
    try
    {
        const std::wstring unzipFolder = FreeUnzipFolder(path, unzipRoot, database);
        FolderRemover_t madeHere(win::DirectoryExists(unzipFolder) ? std::wstring() : unzipFolder);
        const std::wstring kml = KmlToRead(path, unzipFolder);
        // The pruning may delete the file read.
        const win::SmartTempFile_t copy(gcTempPrefix, 0);
        win::SafeReplaceCopy(kml, copy.Path());
        ReadGroundOverlays(kml, win::WPath_t(path).Base(), downloadRoot, database, unzipFolder,
                           std::set<std::wstring>(), status);
        // Only an overlay record refers to the folder.
        if (status.Id().IsKnown())
            madeHere.Release();
        // User data is read whether or not an overlay was stored. By now an overlay may be in the
        // database, so a failed transformation or an invalid GPX file is reported as a warning and
        // the import still succeeds.
        try
        {
            const win::SmartTempFile_t kml22(gcTempPrefix, 0);
            const win::SmartTempFile_t gpx(gcGpxTempPrefix, 0);
            glo::TransformXmlFileStrictly(copy.Path(), kml22.Path(),
                                          win::ResourceId_t(L"KML2xtoKML22.xsl"));
            glo::TransformXmlFileStrictly(kml22.Path(), gpx.Path(),
                                          win::ResourceId_t(L"KML22toGPX11.xsl"));
            gpxex::ReadDatabaseFromDocument11(gpx.Path(), thr::CancelRequestedFunctor_t(nullptr),
                                              database);
        }
        catch (const glo::XsltException_t&)
        {
            status.AppendToWarnings(Localized(
                L"There were problems reading this file.  Some data may have been lost.", L"KML"));
        }
        catch (const gpxex::InvalidGpxFile_t&)
        {
            status.AppendToWarnings(Localized(
                L"There were problems reading this file.  Some data may have been lost.", L"KML"));
        }
    }
    catch (const InvalidKmlFile_t&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        throw InvalidKmlFile_t(__FILE__, __LINE__, CouldNotImport());
    }
    return status;
}

void WriteDocument(const std::wstring& path, const std::wstring& baseFolder,
                   const odb::GroundOverlayMap_t& records)
{
    win::SafeReplaceStream(path, [&](std::ostream& stream)
                           { WriteDocument(stream, baseFolder, records, path); });
}

void WriteDocument(std::ostream& stream, const std::wstring& baseFolder,
                   const odb::GroundOverlayMap_t& records, const std::wstring& path)
{
    Document2x_t document;
    // Fills the document that Write puts out, so it has to come first.
    document.GetKmlGroundOverlay(baseFolder, records);
    document.FilePath(path);
    document.Write(stream);
}

void WriteKmzFile(const std::wstring& baseFolder, const odb::GroundOverlayMap_t& records,
                  const std::wstring& kmzPath)
{
    zip::ZipFile_t archive(kmzPath);
    archive.OverwriteIfFound(true);
    // Lives to the end of the function, past the call of Zip, so doc.kml is still on disk when the
    // archive is made.
    const TempFolder_t temp;
    const std::wstring docKml = temp.Path() + L"doc.kml";
    WriteDocument(docKml, baseFolder, records);
    archive.AddFile(docKml, std::wstring());
    // The slash keeps a sibling with a longer name from matching: for the base folder "/b", an
    // image in "/bc" is not taken to lie below it.
    const std::wstring marker = baseFolder + L"/";
    for (const auto& [id, record] : records)
    {
        const std::wstring image = win::NormalizePath(record.ImagePath());
        // An image that is not on disk is left out of the archive without a message, though
        // doc.kml was written from the full set of records.
        if (!record.HasValidImage() || !win::FileExists(image))
            continue;
        const std::size_t at = image.find(marker);
        const std::size_t nameStart = win::WPath_t(image).Folder().size();
        std::wstring folder;
        // Keeps the image's place relative to the base folder, to agree with the relative hrefs:
        // with base "/b", "/b/files/a.png" goes under "files". Images elsewhere go to the top of
        // the archive. The second condition keeps the unsigned subtraction from wrapping when the
        // marker reaches past the folder part.
        if (at != std::wstring::npos && at + marker.size() <= nameStart)
            folder = image.substr(at + marker.size(), nameStart - at - marker.size());
        archive.AddFile(image, folder);
    }
    archive.Zip();
}

// Does nothing for a URL that is not http or https. Errors during the transfer are logged and not
// thrown, so a caller has to look at the file to learn the outcome.
void DownloadFile(const std::wstring& url, const std::wstring& path)
{
    std::wstring host;
    std::uint16_t port = 0;
    if (!IsWebUrl(url, host, port))
        return;
    try
    {
        // The answer is first stored here and copied to the path only once it has been read, so a
        // broken transfer does not leave half a file there.
        const win::SmartTempFile_t part(gcTempPrefix, 0);
        net::HttpConnection_t connection(host, port);
        net::Limits_t limits;
        limits.mSilence = std::chrono::seconds(30);
        limits.mAnswerWait = std::chrono::seconds(60);
        limits.mWholeAnswer = std::chrono::minutes(10);
        limits.mMaxDownload = gcMaxDownloadBytes;
        connection.Limits(limits);
        net::BinaryHttpFile_t request(connection, url);
        const thr::CancelRequestedFunctor_t never(nullptr);
        request.SendRequest(false, net::eGet, url, never);
        unsigned long status = 0;
        // An answer outside 200 to 299, such as 404, would bring an error page instead of the
        // file, so its body is not read.
        if (!request.QueryInfoStatusCode(status) || status < 200 || status >= 300)
            return;
        request.ReadFile(part.Path(), nullptr, never, glo::Optional_t<unsigned char>());
        win::SafeReplaceCopy(part.Path(), path);
    }
    catch (const std::exception& error)
    {
        win::Log(L"KML download failed: " + url + L": " +
                 glo::wstring(error.what(), win::Utf8Encoding(), false));
    }
}
} // namespace kml
