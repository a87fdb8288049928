/*
 * Supplies the text and the schema tables that the description tests feed to the XML reader. Ns
 * joins the schema host to one of the path constants, Description wraps child elements in a
 * complete "Device" document, and the two ready-made child lists give it a small device and a full
 * one. CoreNamespaces and AllNamespaces decide which elements a reader can bind, so the same text
 * can be read with or without the extension schemas. Written goes the other way, from an element
 * back to text.
 */
#pragma once
// Device descriptions for the tests: the namespace tables of the six schemas, namespace
// URIs as narrow text, description documents built from pieces, and an element as written.

#include "ODX/odx_CustomMapsExtension.h"
#include "ODX/odx_DataTypeLocationExtension.h"
#include "ODX/odx_DeviceExtension.h"
#include "ODX/odx_OrveltDevicev1.h"
#include "ODX/odx_OrveltDevicev2.h"

#include "GPXEX/gpxex_SchemaHost.h"
#include "XML/xml_OutputStream.h"
#include "XML/xml_Wildcard.h"

#include <string>

namespace odx::test
{
// The schema host and the path, as the documents write it.
inline std::string Ns(const std::string& path)
{
    // The named copy gives begin and end one string to point into. Each wide character is then
    // narrowed on its own, which keeps the text right only while the host is plain ASCII.
    const std::wstring host = gpxex::gcSchemaHost;
    return std::string(host.begin(), host.end()) + path;
}

// Paths only, without the host. Description passes its version argument through Ns itself, so it
// takes one of these as it stands; a full URI there would get the host twice.
inline const std::string gcV1 = "/xmlschemas/OrveltDevice/v1";
inline const std::string gcV2 = "/xmlschemas/OrveltDevice/v2";
inline const std::string gcDx1 = "/xmlschemas/OrveltDeviceExtensions/v1";
inline const std::string gcDx2 = "/xmlschemas/OrveltDeviceExtensions/v2";
inline const std::string gcCm1 = "/xmlschemas/OrveltDeviceExtensions/CustomMaps/v1";
inline const std::string gcDtl1 = "/xmlschemas/OrveltDeviceExtensions/DataTypeLocation/v1";

// Both versions of the description.
inline xml::Namespaces_t CoreNamespaces()
{
    // No extension schema is loaded here. An extension element read with this table alone becomes
    // an unknown wildcard and its content is not checked, which the extension tests use as their
    // counterpart to AllNamespaces.
    xml::Namespaces_t table = MSTOR2::Namespaces(win::ResourceId_t(L"OrveltDevicev2.xsd"));
    table.merge(MSTOR1::Namespaces(win::ResourceId_t(L"OrveltDevicev1.xsd")));
    return table;
}

// Both versions and the four extension schemas.
inline xml::Namespaces_t AllNamespaces()
{
    // Starting from the core table keeps the difference between the two at exactly the four
    // extension schemas. With them loaded, a wrong value inside an extension makes the reading of
    // the whole document fail.
    xml::Namespaces_t table = CoreNamespaces();
    table.merge(mstordx1::Namespaces(win::ResourceId_t(L"OrveltDeviceExtensionv1.xsd")));
    table.merge(mstordx2::Namespaces(win::ResourceId_t(L"OrveltDeviceExtensionv2.xsd")));
    table.merge(mstorcm1::Namespaces(win::ResourceId_t(L"CustomMapsExtension.xsd")));
    table.merge(dtlx1::Namespaces(win::ResourceId_t(L"DataTypeLocationExtension1.xsd")));
    return table;
}

// The element and its children as written.
inline std::string Written(const xml::Wildcard_t& root)
{
    // Line breaks and indentation in the result are the writer's, two spaces a level, not those of
    // the text that was read. Unregistered extension elements leave nothing here, so a search of
    // the result shows whether one was bound.
    xml::OStringStream_t stream;
    root.Write(stream);
    return stream.Str();
}

// A description of the given version path whose "Device" holds the model, the id and then
// the given children.
inline std::string Description(const std::string& children, const std::string& version = gcV2)
{
    // The children are pasted in unescaped right after "Id", so the caller gives well-formed text
    // in schema order: display name, mass storage mode, Orvelt mode, extensions. The default
    // namespace on "Device" covers children without a prefix, so only the extension elements
    // declare one of their own.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Device xmlns=\"" +
           Ns(version) +
           "\">\n"
           "  <Model>\n"
           "    <PartNumber>123-X4567-89</PartNumber>\n"
           "    <SoftwareVersion>350</SoftwareVersion>\n"
           "    <Description>Trail 500</Description>\n"
           "  </Model>\n"
           "  <Id>3812345678</Id>\n" +
           children + "</Device>\n";
}

// A device that takes custom POI files in "Orvelt/POI".
inline const std::string gcCustomPoi =
    "  <DisplayName>My Trail</DisplayName>\n"
    "  <MassStorageMode>\n"
    "    <DataType>\n"
    "      <Name>CustomPOI</Name>\n"
    "      <File>\n"
    "        <Specification>\n"
    "          <Identifier>OPF0.0</Identifier>\n"
    "        </Specification>\n"
    "        <Location>\n"
    "          <Path>Orvelt/POI</Path>\n"
    "          <FileExtension>opf</FileExtension>\n"
    "        </Location>\n"
    "        <TransferDirection>InputToUnit</TransferDirection>\n"
    "      </File>\n"
    "    </DataType>\n"
    "  </MassStorageMode>\n";
} // namespace odx::test

namespace odx::test
{
// Every element of the description present, with an extension element of each kind, one of
// an unregistered namespace, and a version 2 device extension twice.
inline std::string FullChildren()
{
    // Tests reach into this text by position. The extensions of "Device" are, from index 0: the
    // version 1 device extension, the full version 2 one, the element of the unregistered
    // namespace, the custom maps, and a version 2 one with only an IMEI. Inserting or moving one
    // shifts those indexes and the expected count of five. The single data type with its single
    // file, the first active item and the order of the three allowed file types are checked as
    // well.
    return "  <DisplayName>Full</DisplayName>\n"
           "  <MassStorageMode>\n"
           "    <DataType>\n"
           "      <Name>SupplementalMaps</Name>\n"
           "      <File>\n"
           "        <Specification>\n"
           "          <Identifier>IMG</Identifier>\n"
           "          <Documentation>maps</Documentation>\n"
           "        </Specification>\n"
           "        <Location>\n"
           "          <Path>Orvelt/Maps</Path>\n"
           "          <BaseName>omapsupp</BaseName>\n"
           "          <FileExtension>img</FileExtension>\n"
           "          <Extensions>\n"
           "            <dtl:DataTypeLocationExtension xmlns:dtl=\"" +
           Ns(gcDtl1) +
           "\">\n"
           "              <dtl:ExternalPath>Orvelt/My%20Maps</dtl:ExternalPath>\n"
           "              <dtl:Extensions/>\n"
           "            </dtl:DataTypeLocationExtension>\n"
           "          </Extensions>\n"
           "        </Location>\n"
           "        <TransferDirection>inputoutput</TransferDirection>\n"
           "      </File>\n"
           "      <Extensions/>\n"
           "    </DataType>\n"
           "    <UpdateFile>\n"
           "      <PartNumber>123-X4567-89</PartNumber>\n"
           "      <Version><Major>3</Major><Minor>50</Minor></Version>\n"
           "      <Description>system</Description>\n"
           "      <Path>Orvelt</Path>\n"
           "      <FileName>update.bin</FileName>\n"
           "    </UpdateFile>\n"
           "    <Extensions/>\n"
           "  </MassStorageMode>\n"
           "  <OrveltMode>\n"
           "    <Protocols>\n"
           "      <Link Id=\"1\"/>\n"
           "      <Application Id=\"10\"><DataType>100</DataType><DataType>200</DataType>"
           "</Application>\n"
           "      <Application Id=\"20\"/>\n"
           "      <Transport Id=\"2\"/>\n"
           "    </Protocols>\n"
           "    <MemoryRegion>\n"
           "      <Id>14</Id>\n"
           "      <Version><Major>1</Major><Minor>0</Minor></Version>\n"
           "      <Description>region</Description>\n"
           "      <PartNumber>123-Y0001-00</PartNumber>\n"
           "      <IsErased>false</IsErased>\n"
           "      <IsRemoved>true</IsRemoved>\n"
           "      <IsUserUpdateable>true</IsUserUpdateable>\n"
           "      <Extensions/>\n"
           "    </MemoryRegion>\n"
           "    <Extensions/>\n"
           "  </OrveltMode>\n"
           "  <Extensions>\n"
           "    <x1:DeviceExtension xmlns:x1=\"" +
           Ns(gcDx1) +
           "\"><x1:Ifix>7</x1:Ifix></x1:DeviceExtension>\n"
           "    <x2:DeviceExtension xmlns:x2=\"" +
           Ns(gcDx2) +
           "\">\n"
           "      <x2:Ifix>8</x2:Ifix>\n"
           "      <x2:PhoneNumber>+1 555 0100</x2:PhoneNumber>\n"
           "      <x2:IMEI>490154203237518</x2:IMEI>\n"
           "      <x2:IMSI>310150123456789</x2:IMSI>\n"
           "      <x2:ActiveItem>\n"
           "        <x2:Name>Plan</x2:Name>\n"
           "        <x2:Location><x2:Path>Orvelt/Plans</x2:Path>"
           "<x2:FileExtension>fit</x2:FileExtension></x2:Location>\n"
           "        <x2:Extensions/>\n"
           "      </x2:ActiveItem>\n"
           "      <x2:ActiveItem><x2:Name>Empty</x2:Name></x2:ActiveItem>\n"
           "    </x2:DeviceExtension>\n"
           "    <o:Other xmlns:o=\"urn:example:other\">kept nowhere</o:Other>\n"
           "    <cm:CustomMapsExtension xmlns:cm=\"" +
           Ns(gcCm1) +
           "\">\n"
           "      <cm:MaxImageFileSize>3145728</cm:MaxImageFileSize>\n"
           "      <cm:MaxImages>100</cm:MaxImages>\n"
           "      <cm:MaxImageResolution>1048576</cm:MaxImageResolution>\n"
           "      <cm:AllowedFileType>kmz</cm:AllowedFileType>\n"
           "      <cm:AllowedFileType>jpg</cm:AllowedFileType>\n"
           "      <cm:AllowedFileType>jnx</cm:AllowedFileType>\n"
           "    </cm:CustomMapsExtension>\n"
           "    <x2:DeviceExtension xmlns:x2=\"" +
           Ns(gcDx2) +
           "\"><x2:IMEI>353456789012345</x2:IMEI></x2:DeviceExtension>\n"
           "  </Extensions>\n";
}
} // namespace odx::test
