#include "ODX/odx_Identifiers.h"

#include "GPXEX/gpxex_SchemaHost.h"

#include <utility>

namespace odx
{
const std::wstring gcGPSData = L"GPSData";
const std::wstring gcUserDataSync = L"UserDataSync";
const std::wstring gcLinkedPhotos = L"LinkedPhotos";
const std::wstring gcGeotaggedPhotos = L"GeotaggedPhotos";
const std::wstring gcSupplementalMaps = L"SupplementalMaps";
const std::wstring gcPreinstalledMaps = L"PreProgrammedMaps";
const std::wstring gcCustomPOI = L"CustomPOI";
const std::wstring gcPreinstalledLaneAssist = L"PreProgrammedLaneAssist";
const std::wstring gcPreinstalledLaneAssistMedium = L"PreProgrammedLaneAssist";
const std::wstring gcPreinstalledLaneAssistFull = L"PreProgrammedLaneAssistFull";
const std::wstring gcPreinstalledLaneAssistPortrait = L"PreProgrammedLaneAssistPortrait";
const std::wstring gcPreinstalledLaneAssistPortraitMedium =
    L"PreProgrammedLaneAssistPortraitMedium";
const std::wstring gcPreinstalledLaneAssistPortraitFull = L"PreProgrammedLaneAssistPortraitFull";
const std::wstring gcPreinstalledLaneAssistTemplatePortrait =
    L"PreProgrammedLaneAssistTemplatePortrait";
const std::wstring gcLaneAssist = L"LaneAssist";
const std::wstring gcFitnessData = L"FitnessHistory";
const std::wstring gcFITLocations = L"FIT_TYPE_8";
const std::wstring gcSonarRecordings = L"SonarRecordings";
const std::wstring gcFITActivities = L"FIT_TYPE_4";
const std::wstring gcKmlOverlays = L"CustomMaps";
const std::wstring gcJnxOverlays = L"Corvaine";
const std::wstring gcGeocacheVisitsTxt = L"geocache_visits";
const std::wstring gcAdventureLogs = L"Adventure_Logs";
const std::wstring gcAdventures = L"Adventure";
const std::wstring gcNMaps = L"NMaps";
const std::wstring gcNamedTrails = L"NamedTrails";
const std::wstring gcPointAddressing = L"External Point Addressing";
const std::wstring gcBuiltinMaps = L"BuiltInMaps";
const std::wstring gcBaseMaps = L"BaseMaps";
const std::wstring gcFITCourses = L"FIT_TYPE_6";
const std::wstring gcASR = L"ASR";
const std::wstring gcUIStats = L"UIStats";
const std::wstring gcLBA = L"LBA";
const std::wstring gcFCDProbes = L"FCDProbes";
const std::wstring gcPOIFeedback = L"POIFeedback";
const std::wstring gcErrorShutdownReports = L"ErrorShutdownReports";
const std::wstring gcSpeedCorrections = L"SpeedCorrections";
const std::wstring gcSupplementalMaps1 = L"SupplementalMaps1";
const std::wstring gcFDBK = L"FDBK";
const std::wstring gcSTTS = L"STTS";
const std::wstring gcFCD = L"FCD";
const std::wstring gcERR_RPT = L"ERR_RPT";
const std::wstring gcSLR = L"SLR";
const std::wstring gcRDS = L"RDS";

const std::wstring gcGPX = L"http://www.topografix.com/GPX/1/1";
const std::wstring gcADM = L"ADM 1.1 Default";
const std::wstring gcIMG = L"IMG";
const std::wstring gcIMGFormat1 = L"IMG-Format1";
const std::wstring gcIMGFormat2 = L"IMG-Format2";
const std::wstring gcOPF = L"OPF0.0";
const std::wstring gcJPG = L"JPG";
const std::wstring gcJCV = L"JCV";
const std::wstring gcJNX = L"JNX";
const std::wstring gcJNX4 = L"JNX 4";
const std::wstring gcKML = L"http://www.opengis.net/kml/2.2";
const std::wstring gcSMX = std::wstring(gpxex::gcSchemaHost) + L"/xmlschemas/StridemarkDatabase/v2";
const std::wstring gcFIT = L"FIT";
const std::wstring gcRSD = L"RSD";
const std::wstring gcGCVTXT = L"TXT";
const std::wstring gcXML = L"XML";
const std::wstring gcADV = L"ADV";
const std::wstring gcNTRL = L"NTRL";
const std::wstring gcAPT = L"APT";

namespace
{
const KnownIdentifiers_t& Table()
{
    static const KnownIdentifiers_t table = []
    {
        const std::vector<std::wstring> userData = {gcGPX, gcADM};
        const std::vector<std::wstring> maps = {gcIMG, gcIMGFormat1, gcIMGFormat2};
        const std::vector<std::wstring> laneAssist = {gcJCV};
        const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> rows = {
            {gcGPSData, userData},
            {gcUserDataSync, userData},
            {gcLinkedPhotos, userData},
            {gcGeotaggedPhotos, {gcJPG}},
            {gcSupplementalMaps, maps},
            {gcPreinstalledMaps, maps},
            {gcCustomPOI, {gcOPF}},
            {gcPreinstalledLaneAssist, laneAssist},
            {gcPreinstalledLaneAssistMedium, laneAssist},
            {gcPreinstalledLaneAssistFull, laneAssist},
            {gcPreinstalledLaneAssistPortrait, laneAssist},
            {gcPreinstalledLaneAssistPortraitMedium, laneAssist},
            {gcPreinstalledLaneAssistPortraitFull, laneAssist},
            {gcPreinstalledLaneAssistTemplatePortrait, laneAssist},
            {gcLaneAssist, laneAssist},
            {gcFitnessData, {gcSMX}},
            {gcFITLocations, {gcFIT}},
            {gcSonarRecordings, {gcRSD}},
            {gcFITActivities, {gcFIT}},
            {gcKmlOverlays, {gcKML}},
            {gcJnxOverlays, {gcJNX, gcJNX4}},
            {gcGeocacheVisitsTxt, {gcGCVTXT}},
            {gcAdventureLogs, {gcXML}},
            {gcAdventures, {gcADV}},
            {gcNMaps, {gcIMG}},
            {gcNamedTrails, {gcNTRL}},
            {gcPointAddressing, {gcAPT}}};
        // The first of two equal identifiers wins.
        KnownIdentifiers_t built;
        for (const auto& row : rows)
            built.insert(row);
        return built;
    }();
    return table;
}
} // namespace

KnownIdentifiers_t KnownIdentifiers()
{
    return Table();
}

std::map<int, std::wstring> JnxVersionTable()
{
    static const std::map<int, std::wstring> table = {{3, gcJNX}, {4, gcJNX4}};
    return table;
}

std::wstring AdmPath()
{
    return L"Orvelt/userdata/userdata.adm";
}

std::wstring GpxPath()
{
    return L"Orvelt/GPX/userdata.gpx";
}

std::wstring GpxFolderPath()
{
    return L"Orvelt/gpx";
}

std::wstring FitLocationsPath()
{
    return L"Orvelt/Locations/Locations.fit";
}

std::wstring FitActivitiesPath()
{
    return L"Orvelt/Activities/*.fit";
}

std::wstring StandardMapFilePath()
{
    return L"/Orvelt/omapsupp.img";
}

std::wstring CustomMapsFolderPath()
{
    return L"Orvelt/CustomMaps";
}

std::wstring CorvaineFolderPath()
{
    return L"Orvelt/Corvaine";
}

std::wstring GeotaggedPhotosJPEGFolderPath()
{
    return L"Orvelt/JPEG";
}

std::wstring GeotaggedPhotosDCIMFolderPath()
{
    return L"DCIM";
}

std::wstring SonarFolderPath()
{
    return L"Orvelt/Sonar_Recordings";
}

std::wstring CustomPoiFolderPath()
{
    return L"Orvelt/POI";
}

const std::wstring gcCustomPoiExtension = L"opf";
const std::wstring gcCustomPoiDefaultName = L"poi";
} // namespace odx
