#pragma once
// Image files that records name: photos and thumbnails. They are opened only when they are
// regular files no larger than gcMaxImageFileBytes, never through a link, so a record cannot
// point a reader at a device, a pipe, a huge file or, through a link, anywhere else.

#include <cstdint>
#include <string>
#include <vector>

namespace odb
{
inline constexpr std::uint64_t gcMaxImageFileBytes = 64ULL * 1024 * 1024;

// A path as records store it: relative to the application workspace.
std::wstring PathToStore(const std::wstring& path);
// A stored path made absolute: up to data version 1.65 re-based on the current workspace,
// later from its workspace-relative form. An empty path, or one that leads out of the
// workspace, gives an empty path.
std::wstring PathFromStore(const std::wstring& stored, std::uint16_t dataVersion);

// The extension, upper-cased, is one of ".GIF", ".JPE", ".JPEG", ".JPG", ".PNG", ".TIF",
// ".TIFF".
bool HasSupportedImageExtension(const std::wstring& path);
// The file exists and has a supported image extension.
bool IsSupportedImageFile(const std::wstring& path);
// The path names a regular file within the size cap.
bool IsReadableImageFile(const std::wstring& path);
// The bytes of a readable image file; false when it is not one or cannot be read.
bool ReadImageFile(const std::wstring& path, std::vector<unsigned char>& bytes);
// The bytes of the regular file open for reading, of the size its opener found; false when
// that is beyond the cap or the file cannot be read whole. The descriptor stays open.
bool ReadImageFile(int fd, std::uint64_t size, std::vector<unsigned char>& bytes);
} // namespace odb
