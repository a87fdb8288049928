#include "ODX/odx_OrveltDevice.h"

#include "ODX/odx_DeviceExtension.h"
#include "ODX/odx_OrveltDevicev1.h"
#include "ODX/odx_OrveltDevicev2.h"

#include "XML/xml_OutputStream.h"

#include "WIN/win_SafeReplace.h"

namespace odx::detail
{
namespace
{
const xml::XercesString_t gcDevice = u"Device";
} // namespace

template <class Schema>
Model_t<Schema>::Model_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : PartNumber(RequiredElement(node, L"PartNumber"), stream),
      SoftwareVersion(RequiredElement(node, L"SoftwareVersion"), stream),
      Description(RequiredElement(node, L"Description"), stream),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

template <class Schema> void Model_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    PartNumber.AttachNodeTree(element, L"PartNumber");
    SoftwareVersion.AttachNodeTree(element, L"SoftwareVersion");
    Description.AttachNodeTree(element, L"Description");
    Extensions.AttachNodeTree(element, L"Extensions");
}

template <class Schema>
Specification_t<Schema>::Specification_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Identifier(xml::FindElementByName(node, L"Identifier"), stream),
      Documentation(xml::FindElementByName(node, L"Documentation"), stream)
{
}

template <class Schema>
void Specification_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Identifier.AttachNodeTree(element, L"Identifier");
    Documentation.AttachNodeTree(element, L"Documentation");
}

template <class Schema>
Location_t<Schema>::Location_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Path(xml::FindElementByName(node, L"Path"), stream),
      BaseName(xml::FindElementByName(node, L"BaseName"), stream),
      FileExtension(RequiredElement(node, L"FileExtension"), stream),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

template <class Schema> void Location_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Path.AttachNodeTree(element, L"Path");
    BaseName.AttachNodeTree(element, L"BaseName");
    FileExtension.AttachNodeTree(element, L"FileExtension");
    Extensions.AttachNodeTree(element, L"Extensions");
}

template <class Schema>
File_t<Schema>::File_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Specification(RequiredElement(node, L"Specification"), stream),
      Location(RequiredElement(node, L"Location"), stream),
      TransferDirection(RequiredElement(node, L"TransferDirection"), stream)
{
}

template <class Schema> void File_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Specification.AttachNodeTree(element, L"Specification");
    Location.AttachNodeTree(element, L"Location");
    TransferDirection.AttachNodeTree(element, L"TransferDirection");
}

template <class Schema>
DataType_t<Schema>::DataType_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Name(RequiredElement(node, L"Name"), stream),
      File(ReadElements<File_t<Schema>>(node, L"File", stream)),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

template <class Schema> void DataType_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Name.AttachNodeTree(element, L"Name");
    File.AttachNodeTrees(element, L"File");
    Extensions.AttachNodeTree(element, L"Extensions");
}

template <class Schema>
Version_t<Schema>::Version_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Major(RequiredElement(node, L"Major"), stream), Minor(RequiredElement(node, L"Minor"), stream)
{
}

template <class Schema> void Version_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Major.AttachNodeTree(element, L"Major");
    Minor.AttachNodeTree(element, L"Minor");
}

template <class Schema>
UpdateFile_t<Schema>::UpdateFile_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : PartNumber(RequiredElement(node, L"PartNumber"), stream),
      Version(RequiredElement(node, L"Version"), stream),
      Description(xml::FindElementByName(node, L"Description"), stream),
      Path(xml::FindElementByName(node, L"Path"), stream),
      FileName(xml::FindElementByName(node, L"FileName"), stream)
{
}

template <class Schema>
void UpdateFile_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    PartNumber.AttachNodeTree(element, L"PartNumber");
    Version.AttachNodeTree(element, L"Version");
    Description.AttachNodeTree(element, L"Description");
    Path.AttachNodeTree(element, L"Path");
    FileName.AttachNodeTree(element, L"FileName");
}

template <class Schema>
MassStorageMode_t<Schema>::MassStorageMode_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : DataType(ReadElements<DataType_t<Schema>>(node, L"DataType", stream)),
      UpdateFile(ReadElements<UpdateFile_t<Schema>>(node, L"UpdateFile", stream)),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

template <class Schema>
void MassStorageMode_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    DataType.AttachNodeTrees(element, L"DataType");
    UpdateFile.AttachNodeTrees(element, L"UpdateFile");
    Extensions.AttachNodeTree(element, L"Extensions");
}

template <class Schema>
Protocol_t<Schema>::Protocol_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Id(RequiredAttribute(node, L"Id"), stream)
{
}

template <class Schema> void Protocol_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Id.MakeAttributeNode(element, L"Id");
}

template <class Schema>
AppProtocol_t<Schema>::AppProtocol_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Id(RequiredAttribute(node, L"Id"), stream),
      DataType(ReadElements<UnsignedShort_t>(node, L"DataType", stream))
{
}

template <class Schema>
void AppProtocol_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    DataType.AttachNodeTrees(element, L"DataType");
    Id.MakeAttributeNode(element, L"Id");
}

template <class Schema>
Protocols_t<Schema>::Protocols_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Link(xml::FindElementByName(node, L"Link"), stream),
      Application(ReadElements<AppProtocol_t<Schema>>(node, L"Application", stream)),
      Transport(xml::FindElementByName(node, L"Transport"), stream)
{
}

template <class Schema> void Protocols_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Link.AttachNodeTree(element, L"Link");
    Application.AttachNodeTrees(element, L"Application");
    Transport.AttachNodeTree(element, L"Transport");
}

template <class Schema>
MemoryRegion_t<Schema>::MemoryRegion_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Id(RequiredElement(node, L"Id"), stream),
      Version(xml::FindElementByName(node, L"Version"), stream),
      Description(xml::FindElementByName(node, L"Description"), stream),
      PartNumber(xml::FindElementByName(node, L"PartNumber"), stream),
      IsErased(xml::FindElementByName(node, L"IsErased"), stream),
      IsRemoved(xml::FindElementByName(node, L"IsRemoved"), stream),
      IsUserUpdateable(xml::FindElementByName(node, L"IsUserUpdateable"), stream),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

template <class Schema>
void MemoryRegion_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Id.AttachNodeTree(element, L"Id");
    Version.AttachNodeTree(element, L"Version");
    Description.AttachNodeTree(element, L"Description");
    PartNumber.AttachNodeTree(element, L"PartNumber");
    IsErased.AttachNodeTree(element, L"IsErased");
    IsRemoved.AttachNodeTree(element, L"IsRemoved");
    IsUserUpdateable.AttachNodeTree(element, L"IsUserUpdateable");
    Extensions.AttachNodeTree(element, L"Extensions");
}

template <class Schema>
OrveltMode_t<Schema>::OrveltMode_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Protocols(RequiredElement(node, L"Protocols"), stream),
      MemoryRegion(ReadElements<MemoryRegion_t<Schema>>(node, L"MemoryRegion", stream)),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

template <class Schema>
void OrveltMode_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Protocols.AttachNodeTree(element, L"Protocols");
    MemoryRegion.AttachNodeTrees(element, L"MemoryRegion");
    Extensions.AttachNodeTree(element, L"Extensions");
}

template <class Schema>
Device_t<Schema>::Device_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Model(RequiredElement(node, L"Model"), stream),
      Id(RequiredElement(node, L"Id"), stream),
      DisplayName(xml::FindElementByName(node, L"DisplayName"), stream),
      MassStorageMode(xml::FindElementByName(node, L"MassStorageMode"), stream),
      OrveltMode(xml::FindElementByName(node, L"OrveltMode"), stream),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

template <class Schema> xml::XercesString_t Device_t<Schema>::LocalName() const
{
    return gcDevice;
}

template <class Schema> void Device_t<Schema>::AttachChildNodes(xml::DomElement_t& element) const
{
    Model.AttachNodeTree(element, L"Model");
    Id.AttachNodeTree(element, L"Id");
    DisplayName.AttachNodeTree(element, L"DisplayName");
    MassStorageMode.AttachNodeTree(element, L"MassStorageMode");
    OrveltMode.AttachNodeTree(element, L"OrveltMode");
    Extensions.AttachNodeTree(element, L"Extensions");
}

#define ODX_DESCRIPTION_CLASSES(Schema)                                                            \
    template class Model_t<Schema>;                                                                \
    template class Specification_t<Schema>;                                                        \
    template class Location_t<Schema>;                                                             \
    template class File_t<Schema>;                                                                 \
    template class DataType_t<Schema>;                                                             \
    template class Version_t<Schema>;                                                              \
    template class UpdateFile_t<Schema>;                                                           \
    template class MassStorageMode_t<Schema>;                                                      \
    template class Protocol_t<Schema>;                                                             \
    template class AppProtocol_t<Schema>;                                                          \
    template class Protocols_t<Schema>;                                                            \
    template class MemoryRegion_t<Schema>;                                                         \
    template class OrveltMode_t<Schema>;                                                           \
    template class Device_t<Schema>;
ODX_DESCRIPTION_CLASSES(MSTOR1::Schema_t)
ODX_DESCRIPTION_CLASSES(MSTOR2::Schema_t)
#undef ODX_DESCRIPTION_CLASSES
// The "Location" of the version 2 device extension has the same shape.
template class Location_t<mstordx2::Schema_t>;
} // namespace odx::detail

namespace odx
{
void WriteDeviceDescription(const xml::Wildcard_t& description, const std::wstring& path)
{
    xml::OStringStream_t text;
    description.Write(text);
    win::SafeReplaceBytes(path, text.Str());
}

template <class Schema>
void RenameDeviceDescription(const detail::Device_t<Schema>& description, const std::wstring& name,
                             const std::wstring& path)
{
    detail::Device_t<Schema> renamed(description);
    renamed.DisplayName = detail::String_t(name);
    WriteDeviceDescription(renamed, path);
}

template void RenameDeviceDescription(const MSTOR1::Device_t&, const std::wstring&,
                                      const std::wstring&);
template void RenameDeviceDescription(const MSTOR2::Device_t&, const std::wstring&,
                                      const std::wstring&);
} // namespace odx

namespace MSTOR1
{
const xml::XercesString_t gXmlNamespace = odx::SchemaNamespace(L"/xmlschemas/OrveltDevice/v1");

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return odx::NamespaceTable<Device_t>(gXmlNamespace, schema, u"Device");
}
} // namespace MSTOR1

namespace MSTOR2
{
const xml::XercesString_t gXmlNamespace = odx::SchemaNamespace(L"/xmlschemas/OrveltDevice/v2");

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return odx::NamespaceTable<Device_t>(gXmlNamespace, schema, u"Device");
}
} // namespace MSTOR2
