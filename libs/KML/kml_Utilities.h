#pragma once
// Import of KML and KMZ files into KML overlay records, and export of ground overlays as
// KML and KMZ files.
//
// Reading runs the file through two stylesheets (KML 2.x to 2.2, then the extract of the
// parts read), validates the result against the KML 2.2, Atom and xAL schemas of the
// resources and binds it. Network links are followed over http and https only, at most
// gcMaxNetworkLinkDepth deep, at most gcMaxNetworkLinks of them in one import, and never
// twice to the same href in one import.

#include "KML/kml_DocumentIntf.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "ODB/database/odb_Observer.h"
#include "ODB/overlays/odb_OverlayIds.h"

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace odb
{
class Database_t;
} // namespace odb

namespace kml
{
inline constexpr unsigned gcMaxNetworkLinkDepth = 5;
inline constexpr unsigned gcMaxNetworkLinks = 32;
// What a KMZ file may unpack to.
inline constexpr std::uint64_t gcMaxKmzBytes = 256ULL << 20;
inline constexpr std::uint32_t gcMaxKmzEntries = 2048;

class ImportFileSuccessStatus_t
{
public:
    // Unknown when no KML overlay record was made.
    const glo::Optional_t<odb::KmlOverlayDataId_t>& Id() const { return mId; }
    void Id(const odb::KmlOverlayDataId_t& id) { mId = id; }
    const std::vector<std::wstring>& Warnings() const { return mWarnings; }
    void AppendToWarnings(const std::wstring& warning);
    void AppendToWarnings(const std::vector<std::wstring>& warnings);

private:
    glo::Optional_t<odb::KmlOverlayDataId_t> mId;
    std::vector<std::wstring> mWarnings;
};

// The document of a KML file, or an empty pointer when the file is no KML 2.2 after
// conversion. The "files" sub-folder of the link folder receives the images of network-
// linked KMZ files, never in place of a file already there; without following links, each
// link is a warning. Throws
// InvalidKmlFile_t for a file the parser or the binding refuses (logged first) and
// glo::XsltException_t when a stylesheet fails.
glo::AutoPtr<DocumentIntf_t> ReadDocument(const std::wstring& path, const std::wstring& linkFolder,
                                          bool followLinks = true);

// Deletes the ".kml" files directly in the destination folder; then unpacks a ".kmz"
// archive (any letter case) there and gives the path of the last ".kml" file at its top
// level. Empty otherwise. Throws the zip::Exception_t family for a damaged archive and for
// one of more than gcMaxKmzEntries entries or gcMaxKmzBytes unpacked, writing nothing then.
std::wstring UnzipKmz(const std::wstring& path, const std::wstring& destinationFolder);

// Unzip root (as a prefix) + the path's base name + "/". Throws InvalidKmlFile_t "File
// could not be imported." when the base name is empty or only dots.
std::wstring UnzipDestinationPath(const std::wstring& path, const std::wstring& unzipRoot);
// Folder (as a prefix) + base name + "/" + file name.
std::wstring KmzFileImportPath(const std::wstring& path, const std::wstring& folder);
// The id's name as one file name with ".kmz"; glo::InvalidInput_t for an empty name.
std::wstring KmzFileName(const odb::KmlOverlayDataId_t& id);
// Folder + "/" + the id's name as one file name + "/" + KmzFileName.
std::wstring KmzFileWritePath(const odb::KmlOverlayDataId_t& id, const std::wstring& folder);

// The ground overlays of a KML or KMZ file as one new KML overlay record. The unzip folder
// (UnzipDestinationPath) keeps only the kept paths and the local images. Throws
// InvalidKmlFile_t, "File could not be imported." before anything is unpacked when an
// overlay of the file's base name exists; an unzip folder made by a failed import goes.
ImportFileSuccessStatus_t ImportImagery(const std::wstring& path, const std::wstring& downloadRoot,
                                        odb::Database_t& database, const std::wstring& unzipRoot,
                                        const std::set<std::wstring>& keep);
// The same, then the file's placemarks through GPX 1.1; a failure of that part is a warning.
ImportFileSuccessStatus_t ImportImageryAndUserData(const std::wstring& path,
                                                   const std::wstring& downloadRoot,
                                                   odb::Database_t& database,
                                                   const std::wstring& unzipRoot);

// The records as a KML 2.2 file; the file is replaced only when written whole.
void WriteDocument(const std::wstring& path, const std::wstring& baseFolder,
                   const odb::GroundOverlayMap_t& records);
void WriteDocument(std::ostream& stream, const std::wstring& baseFolder,
                   const odb::GroundOverlayMap_t& records, const std::wstring& path);
// The records' KML as "doc.kml" with their images, each under the archive folder its path
// has below the base folder (the archive's root when the base folder is not in the path).
void WriteKmzFile(const std::wstring& baseFolder, const odb::GroundOverlayMap_t& records,
                  const std::wstring& kmzPath);

// Stores what an http or https URL answers with 2xx in the file; any other URL, answer or
// failure leaves the file as it was. Nothing is reported.
void DownloadFile(const std::wstring& url, const std::wstring& path);
} // namespace kml
