/*
 * Reads an overlay record and converts it into the current KML or JNX record.
 * OldOverlayData_t::Read builds a local record, with the metadata reader working on the same
 * stream, and assigns it only if nothing failed. The constructors of KmlOverlayData_t and
 * JnxOverlayData_t assert that the metadata is unknown and known respectively, so the choice
 * between them has to be made before converting.
 */
#include "ODB/legacy/odb_OldOverlayData.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODB/overlays/odb_OverlayIds.h"

namespace odb
{
namespace
{
// Three empty texts and the number.
constexpr std::uint32_t gcSmallestLayer = 7;
// An overlay key is at least its zero byte.
constexpr std::uint32_t gcSmallestId = 1;

void ReadOldOverlayText(doc::Input_t& in, std::wstring& text)
{
    String_t read;
    read.Read(in);
    // Assigned even after a failed read; the test at the end of OldOverlayData_t::Read keeps such
    // a text out of the target.
    text = read.Str();
}
} // namespace

void OldOverlayData_t::JnxMetadata_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    ReadOldOverlayText(in, text1);
    ReadOldOverlayText(in, text2);
    ReadOldOverlayText(in, text3);
    stream >> number;
    in >> box;
    if (DataVersion(in) >= gcOldFourthTextDataVersion)
        ReadOldOverlayText(in, text4);
    std::uint32_t count = 0;
    if (ReadCount(stream, count, gcSmallestLayer))
        for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
        {
            JnxProviderLayer_t layer;
            layer.Read(in);
            // Of two layers with the same number the later one stays.
            layers[layer.number] = layer;
        }
    std::uint32_t further = 0;
    stream >> further;
    // This last number has to be 0; with any other value the whole record is dropped by
    // OldOverlayData_t::Read.
    if (further != 0)
        stream.setstate(bin::ios::gcFail);
}

void OldOverlayData_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    if (stream.fail() || DataVersion(in) < gcOldOverlayDataVersion)
        return;
    OldOverlayData_t read;
    in >> read.boundingBox;
    ReadOldOverlayText(in, read.folder);
    in >> read.jnxMetadata;
    stream >> read.flags >> read.extraFlag;
    ReadTime(in, read.creationTime);
    std::uint32_t count = 0;
    if (ReadCount(stream, count, gcSmallestId))
        for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
        {
            OldGroundOverlayId_t id;
            id.Read(in);
            read.groundOverlayIds.push_back(id);
        }
    if (!stream.fail())
        *this = read;
}

KmlOverlayDataId_t::KmlOverlayDataId_t(const OldOverlayDataId_t& old)
    : NamedOverlayId_t(old.GetName())
{
}

JnxOverlayDataId_t::JnxOverlayDataId_t(const OldOverlayDataId_t& old)
    : NamedOverlayId_t(old.GetName())
{
}

KmlOverlayData_t::KmlOverlayData_t(const OldOverlayData_t& old)
    : mBox(old.boundingBox), mFolderPath(old.folder), mDownloadableCount(old.flags),
      mAllDownloaded(old.extraFlag), mCreationTime(old.creationTime)
{
    glo::Assert(!old.jnxMetadata.IsKnown(), __FILE__, __LINE__);
    for (const OldGroundOverlayId_t& id : old.groundOverlayIds)
        mIds.insert(KmlGroundOverlayId_t(id));
}

JnxOverlayData_t::JnxOverlayData_t(const OldOverlayData_t& old)
{
    glo::Assert(old.jnxMetadata.IsKnown(), __FILE__, __LINE__);
    const OldOverlayData_t::JnxMetadata_t& metadata = old.jnxMetadata.Value();
    for (const OldGroundOverlayId_t& id : old.groundOverlayIds)
        mTileIds.emplace_back(id);
    // The folder takes the first place, so text1 to text4 move up by one and text3 ends in
    // mFourthText. Below gcOldFourthTextDataVersion text4 is not read and keeps its initial value.
    mFirstText = old.folder;
    mNameText = metadata.text1;
    mProviderName = metadata.text2;
    mFourthText = metadata.text3;
    mFifthText = metadata.text4;
    mSupplementalNumber = metadata.number;
    // The box comes from the metadata here, whereas the KML record takes boundingBox.
    mBox = metadata.box;
    mLayers = metadata.layers;
    mDownloadState = old.extraFlag ? 4 : 0;
    mTime = old.creationTime;
}
} // namespace odb
