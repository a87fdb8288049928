/*
 * Converts between the ObjectInfo dataset and its fields, in both directions through DataStream_t.
 * The reading and writing chains must list the same fields in the same order, because the dataset
 * carries no field names or offsets.
 */
#include "MTP/mtp_ObjectInfo.h"

#include "MTP/mtp_Codes.h"
#include "MTP/mtp_DataStream.h"
#include "MTP/mtp_Exception.h"
#include "MTP/mtp_Text.h"
#include "WIN/win_FoundFile.h"

#include <algorithm>

namespace mtp
{
ObjectInfo_t::ObjectInfo_t(const std::vector<std::uint8_t>& data)
{
    // The member types set the widths: the numbers before fileName take 52 bytes, so a changed
    // type shifts all that follows.
    DataStream_t stream(data);
    stream >> storageId >> objectFormat >> protectionStatus >> compressedSize >> thumbFormat >>
        thumbCompressedSize >> thumbPixWidth >> thumbPixHeight >> imagePixWidth >> imagePixHeight >>
        imageBitDepth >> parentObject >> associationType >> associationDesc >> sequenceNumber >>
        fileName >> captureDate >> modificationDate >> keywords;
    // One test is enough, as a failed read makes the later ones fail too.
    if (stream.fail())
        throw Exception_t(__FILE__, __LINE__, L"Incorrect data size for type Object Info.");
}

ObjectInfo_t::ObjectInfo_t(std::uint32_t storage, std::uint32_t parent,
                           const std::wstring& localPath, const std::wstring& name)
    : storageId(storage), objectFormat(gcMtpObjFmtUnknown), parentObject(parent), fileName(name)
{
    const win::FoundFile_t found(localPath);
    if (!found.IsValid())
        return;
    // A folder keeps size 0. A file's size is capped, not cut: 5 GiB gives 4294967295, where a
    // bare cast would give 1073741824.
    if (found.IsDirectory())
    {
        objectFormat = gcMtpObjFmtAssociation;
        associationType = gcMtpAssocTypeGenericFolder;
    }
    else
        compressedSize =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(found.Size(), 0xFFFFFFFF));
    const glo::Optional_t<glo::Time_t> created = found.CreationDate();
    // An unknown creation date leaves captureDate empty, which is still written as a string.
    if (created.IsKnown())
        captureDate = MtpDateString(created.Value());
    modificationDate = MtpDateString(found.ModificationDate());
}

ObjectInfo_t::ObjectInfo_t(std::uint32_t storage, std::uint32_t parent, const std::wstring& name)
    : storageId(storage), objectFormat(gcMtpObjFmtAssociation), parentObject(parent),
      associationType(gcMtpAssocTypeGenericFolder), fileName(name)
{
}

void ObjectInfo_t::GetData(std::vector<std::uint8_t>& data) const
{
    DataStream_t stream;
    // Empty texts and zero fields are written as well, since the reader expects each field in its
    // place.
    stream << storageId << objectFormat << protectionStatus << compressedSize << thumbFormat
           << thumbCompressedSize << thumbPixWidth << thumbPixHeight << imagePixWidth
           << imagePixHeight << imageBitDepth << parentObject << associationType << associationDesc
           << sequenceNumber << fileName << captureDate << modificationDate << keywords;
    data = stream.Bytes();
}
} // namespace mtp
