#pragma once
// The fixed records of a JNX file (docs/jnx-files.md): the header, a level record, a
// tile-table entry and a tile's download record. Each mirrors its bytes; the records that are
// rewritten in place also remember the file position they were last read from or written to.
// Readers and writers report failure through the stream's state and never throw, except that
// writing an empty box throws glo::OutOfRange_t from the box accessors.

#include "GEO/geo_Box.h"

#include "GLO/glo_RefCounter.h"

#include <array>
#include <cstdint>
#include <string>

namespace jnx
{
class FileReader_t;
class FileWriter_t;

// A tile's download: 0 queued, 1 started, 2 cancelled, 3 failed, 4 completed.
using DownloadState_t = std::int32_t;
inline constexpr DownloadState_t gcDownloadQueued = 0;
inline constexpr DownloadState_t gcDownloadStarted = 1;
inline constexpr DownloadState_t gcDownloadCancelled = 2;
inline constexpr DownloadState_t gcDownloadFailed = 3;
inline constexpr DownloadState_t gcDownloadCompleted = 4;

// Carried through unchanged; 0 for levels made from overlay tiles.
using ImageryType_t = std::uint32_t;

// The last 8 bytes of every file of version 3 and later.
inline constexpr std::array<char, 8> gcTrailer = {'C', 'o', 'r', 'v', 'a', 'i', 'n', 'e'};
inline constexpr std::uint32_t gcDefaultDrawOrder = 30;
// The bytes of a tile-table entry.
inline constexpr std::uint32_t gcTileEntrySize = 28;

class Header_t
{
public:
    explicit Header_t(std::uint32_t version = 4) : version(version) {}

    // Seeks to offset 0; the draw order only for writer version 4 and later.
    void Write(FileWriter_t& writer) const;
    // Stores the version in the reader first; a latitude out of range fails the stream.
    void Read(FileReader_t& reader);
    // 48 bytes, 52 from version 4 on.
    static std::uint32_t Size(std::uint32_t version) { return version >= 4 ? 52 : 48; }

    std::uint32_t version;
    std::uint32_t reserved = 0;
    geo::Box_t box;
    std::uint32_t levelCount = 0;
    std::array<std::uint32_t, 5> reservedWords{};
    std::uint32_t drawOrder = gcDefaultDrawOrder;
};

class Layer_t
{
public:
    Layer_t() = default;
    Layer_t(std::uint32_t tileCount, std::uint32_t scale, std::uint32_t levelId,
            ImageryType_t imageryType, const std::wstring& text);

    // Semicircles per pixel from the scale (metres per pixel × 1000).
    void CalculateSemisPerPixel();
    // Record the stream position first; imagery type and text from version 4 on.
    void Write(FileWriter_t& writer);
    void Read(FileReader_t& reader);

    std::uint32_t tileCount = 0;
    std::uint32_t tileTableOffset = 0;
    std::uint32_t scale = 0;
    double semisPerPixel = 0;
    std::uint32_t levelId = 0;
    std::uint32_t position = 0;
    ImageryType_t imageryType = 0;
    std::wstring text;
};

class TileMetadata_t
{
public:
    const geo::Box_t& Box() const { return box; }
    // The box must not be empty (glo::Assert).
    void BoundingBox(const geo::Box_t& value);
    // Record the stream position first; reading checks the corners like the header's.
    void Write(FileWriter_t& writer);
    void Read(FileReader_t& reader);

    geo::Box_t box;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t dataSize = 0;
    // 0: the tile has no image data in the file.
    std::uint32_t dataOffset = 0;
    std::uint32_t position = 0;
};

class TileInfo_t : public glo::RefCounter_t
{
public:
    TileInfo_t() = default;
    TileInfo_t(std::uint32_t index, DownloadState_t state, const std::string& source,
               const geo::Box_t& imageBox, const geo::Box_t& clipBox);

    // Boxes without altitude: 19 bytes, or 1 for an empty box. Reading accepts altitudes and
    // drops them, and stops after the index when the stream has failed.
    void Write(FileWriter_t& writer);
    void Read(FileReader_t& reader);

    std::uint32_t index = 0;
    DownloadState_t state = gcDownloadQueued;
    std::string source;
    geo::Box_t imageBox;
    geo::Box_t clipBox;
    std::uint32_t position = 0;
};
} // namespace jnx
