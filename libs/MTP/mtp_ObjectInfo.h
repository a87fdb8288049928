#pragma once
// The PTP ObjectInfo dataset: received from GetObjectInfo, and built for a local file or a
// new folder to announce with SendObjectInfo.

#include <cstdint>
#include <string>
#include <vector>

namespace mtp
{
class ObjectInfo_t
{
public:
    ObjectInfo_t() = default;
    // Throws mtp::Exception_t "Incorrect data size for type Object Info." when the dataset
    // ends before the keywords; bytes after them are ignored.
    explicit ObjectInfo_t(const std::vector<std::uint8_t>& data);
    // For the file or folder at the local path, sent under the name: a folder is an
    // association, a file of unknown format with its size (0xFFFFFFFF from 4 GiB on); the
    // dates are the local entry's. A path with nothing there gives the unknown format only.
    ObjectInfo_t(std::uint32_t storage, std::uint32_t parent, const std::wstring& localPath,
                 const std::wstring& name);
    // For a new folder.
    ObjectInfo_t(std::uint32_t storage, std::uint32_t parent, const std::wstring& name);

    // Replaces the bytes with the dataset.
    void GetData(std::vector<std::uint8_t>& data) const;

    std::uint32_t storageId = 0;
    std::uint16_t objectFormat = 0;
    std::uint16_t protectionStatus = 0;
    std::uint32_t compressedSize = 0;
    std::uint16_t thumbFormat = 0;
    std::uint32_t thumbCompressedSize = 0;
    std::uint32_t thumbPixWidth = 0;
    std::uint32_t thumbPixHeight = 0;
    std::uint32_t imagePixWidth = 0;
    std::uint32_t imagePixHeight = 0;
    std::uint32_t imageBitDepth = 0;
    std::uint32_t parentObject = 0;
    std::uint16_t associationType = 0;
    std::uint32_t associationDesc = 0;
    std::uint32_t sequenceNumber = 0;
    std::wstring fileName;
    // Date-time texts, or empty.
    std::wstring captureDate;
    std::wstring modificationDate;
    std::wstring keywords;
};
} // namespace mtp
