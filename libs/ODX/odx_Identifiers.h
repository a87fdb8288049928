#pragma once
// The fixed vocabulary of the device layer: the data-type and file-format identifiers of
// device descriptions, the table of identifiers this program can handle, the JNX versions
// it knows and the standard places of the maker's files on a volume without a description.

#include <map>
#include <string>
#include <vector>

namespace odx
{
// Data types.
extern const std::wstring gcGPSData;
extern const std::wstring gcUserDataSync;
extern const std::wstring gcLinkedPhotos;
extern const std::wstring gcGeotaggedPhotos;
extern const std::wstring gcSupplementalMaps;
extern const std::wstring gcPreinstalledMaps;
extern const std::wstring gcCustomPOI;
extern const std::wstring gcPreinstalledLaneAssist;
// The same text as gcPreinstalledLaneAssist.
extern const std::wstring gcPreinstalledLaneAssistMedium;
extern const std::wstring gcPreinstalledLaneAssistFull;
extern const std::wstring gcPreinstalledLaneAssistPortrait;
extern const std::wstring gcPreinstalledLaneAssistPortraitMedium;
extern const std::wstring gcPreinstalledLaneAssistPortraitFull;
extern const std::wstring gcPreinstalledLaneAssistTemplatePortrait;
extern const std::wstring gcLaneAssist;
extern const std::wstring gcFitnessData;
extern const std::wstring gcFITLocations;
extern const std::wstring gcSonarRecordings;
extern const std::wstring gcFITActivities;
extern const std::wstring gcKmlOverlays;
extern const std::wstring gcJnxOverlays;
extern const std::wstring gcGeocacheVisitsTxt;
extern const std::wstring gcAdventureLogs;
extern const std::wstring gcAdventures;
extern const std::wstring gcNMaps;
extern const std::wstring gcNamedTrails;
extern const std::wstring gcPointAddressing;
// Data types the identifier table leaves out.
extern const std::wstring gcBuiltinMaps;
extern const std::wstring gcBaseMaps;
extern const std::wstring gcFITCourses;
extern const std::wstring gcASR;
extern const std::wstring gcUIStats;
extern const std::wstring gcLBA;
extern const std::wstring gcFCDProbes;
extern const std::wstring gcPOIFeedback;
extern const std::wstring gcErrorShutdownReports;
extern const std::wstring gcSpeedCorrections;
extern const std::wstring gcSupplementalMaps1;
extern const std::wstring gcFDBK;
extern const std::wstring gcSTTS;
extern const std::wstring gcFCD;
extern const std::wstring gcERR_RPT;
extern const std::wstring gcSLR;
extern const std::wstring gcRDS;

// File formats.
extern const std::wstring gcGPX;
extern const std::wstring gcADM;
extern const std::wstring gcIMG;
extern const std::wstring gcIMGFormat1;
extern const std::wstring gcIMGFormat2;
extern const std::wstring gcOPF;
extern const std::wstring gcJPG;
extern const std::wstring gcJCV;
extern const std::wstring gcJNX;
extern const std::wstring gcJNX4;
extern const std::wstring gcKML;
// The maker's schema host and "/xmlschemas/StridemarkDatabase/v2".
extern const std::wstring gcSMX;
extern const std::wstring gcFIT;
extern const std::wstring gcRSD;
extern const std::wstring gcGCVTXT;
extern const std::wstring gcXML;
extern const std::wstring gcADV;
extern const std::wstring gcNTRL;
extern const std::wstring gcAPT;

// Data type to the formats this program can make or read for it. Keys compare exactly.
using KnownIdentifiers_t = std::map<std::wstring, std::vector<std::wstring>>;
// The table of the 26 known data types, built once; each call returns a copy.
KnownIdentifiers_t KnownIdentifiers();

// JNX file version to the format identifier of device descriptions: 3 "JNX", 4 "JNX 4".
std::map<int, std::wstring> JnxVersionTable();

// Standard places on a volume, relative to its root.
std::wstring AdmPath();
std::wstring GpxPath();
std::wstring GpxFolderPath();
std::wstring FitLocationsPath();
// A search pattern.
std::wstring FitActivitiesPath();
// The only one with a leading "/".
std::wstring StandardMapFilePath();
std::wstring CustomMapsFolderPath();
std::wstring CorvaineFolderPath();
std::wstring GeotaggedPhotosJPEGFolderPath();
std::wstring GeotaggedPhotosDCIMFolderPath();
std::wstring SonarFolderPath();
// The folder of custom POI files on a volume without a description ("Orvelt/POI"), their
// extension ("opf") and the base name of the one file looked for where none is found.
std::wstring CustomPoiFolderPath();
extern const std::wstring gcCustomPoiExtension;
extern const std::wstring gcCustomPoiDefaultName;
} // namespace odx
