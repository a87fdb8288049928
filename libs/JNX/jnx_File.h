#pragma once
// One JNX file held in memory (docs/jnx-files.md): header values, levels, the tiles of each
// level in a spatially indexed map, the supplemental record and the path of the file. It is
// built from an overlay's tiles and written whole, or read from a file; a file written or
// read whole can then be completed in place while its tiles are downloaded.
//
// Every FileException_t carries the object's path. Tile data is never kept in memory: the
// writers copy one image file at a time and the readers read one tile's bytes.

#include "JNX/jnx_FileWriter.h"
#include "JNX/jnx_Records.h"
#include "JNX/jnx_SupplementalInfo.h"

#include "GDI/gdi_CoreGraphicsImage.h"
#include "GEO/geo_BoundingBox.h"
#include "GEO/geo_SpatialMap.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace odb
{
class JnxTile_t;
}

namespace thr
{
class Progress_t;
}

namespace jnx
{
class Tile_t : public glo::RefCounter_t
{
public:
    // The box of the tile-table entry: what the spatial index files the tile under.
    const geo::Box_t& MapBox() const { return entry.box; }

    // The image file of an overlay tile; empty for tiles read from a file.
    std::wstring imagePath;
    TileMetadata_t entry;
    std::uint32_t levelId = 0;
    // May be empty: such a tile is a main entry.
    glo::SmartPtr_t<TileInfo_t> info;
    // Set by File_t::ReadTileImage.
    glo::SmartPtr_t<gdi::CoreGraphicsImage_t> image;
};

struct TileBoundingBoxFunctor_t
{
    geo::BoundingBox_t operator()(const glo::SmartPtr_t<Tile_t>& tile) const
    {
        return geo::BoundingBox_t(tile->MapBox());
    }
};

class File_t : public glo::RefCounter_t
{
public:
    using TileMap_t =
        geo::SpatialMap_t<std::uint32_t, glo::SmartPtr_t<Tile_t>, TileBoundingBoxFunctor_t>;
    using Levels_t = std::map<std::uint32_t, Layer_t>;
    using Tiles_t = std::map<std::uint32_t, TileMap_t>;

    File_t();
    // Texts, provider layers, subscription type and box from the overlay.
    File_t(std::uint32_t reservedWord, std::uint32_t version, const odb::JnxOverlayData_t& overlay);
    ~File_t() override;
    File_t(const File_t&) = delete;
    File_t& operator=(const File_t&) = delete;

    // Adds an overlay tile; its table box is the file's box cut to the tile's box (a tile
    // outside the file's box throws glo::OutOfRange_t). Returns its tile index.
    std::uint32_t AddTile(const odb::JnxTile_t& tile);
    // Adds a prepared tile (not empty: glo::Assert); the level record is used when the
    // tile's level is new and must carry the tile's level id.
    std::uint32_t AddTile(const glo::SmartPtr_t<Tile_t>& tile, const Layer_t& level);
    // The tile with that index, levels searched in ascending id; empty when there is none.
    glo::SmartPtr_t<Tile_t> GetTile(const std::uint32_t& index) const;
    std::uint32_t LayerCount() const { return static_cast<std::uint32_t>(mLevels.size()); }

    void PrepareHeader();
    // Writes the front part: header, level table, supplemental record and tile tables. Each
    // level's main entries (no tile record, or state 4) come first, then its supplemental
    // entries; the front part's size does not depend on the states.
    void WriteHeader(FileWriter_t& writer);
    // The whole file with the tile images, made through the safe-replace helper. A block that
    // would end beyond what 32-bit offsets reach throws FileWriteException_t.
    void WriteMigration(const std::wstring& path, thr::Progress_t& progress);
    void WriteDemo(const std::wstring& path);
    // The front part and the trailer only.
    void WriteSkeleton(const std::wstring& path);

    // The tables without tiles. Throws InvalidFileException_t for damaged bytes (counts and
    // offsets are checked against the file's size before anything is read for them),
    // FutureFileException_t for a version above 4.
    void ReadHeader(const std::wstring& path, bool readTileRecords);
    void Read(const std::wstring& path);
    // The tiles of one level, numbered as Read numbers a file without tile records.
    void ReadLayer(const std::wstring& path, std::uint32_t levelId);
    // 0xFF 0xD8 and the stored bytes; unchanged bytes for a tile without data.
    void ReadImageData(const glo::SmartPtr_t<Tile_t>& tile, std::vector<unsigned char>& bytes);
    void ReadTileImage(const glo::SmartPtr_t<Tile_t>& tile);

    // Download callbacks (docs/jnx-files.md): they update the file in place through one
    // writer kept open until AllDownloadsCompleted, CloseFile or destruction. An unknown
    // index is ignored; a tile without a tile record halts (glo::Assert).
    void DownloadStarted(const std::uint32_t& index);
    void DownloadFailed(const std::uint32_t& index);
    void DownloadCancelled(const std::uint32_t& index);
    // Appends the tile's image (cut to its clip box when needed) over the trailer. A file that
    // is not a usable JPEG marks the tile failed instead. A tile without a tile record throws
    // InvalidFileException_t.
    void DownloadCompleted(const std::uint32_t& index, const std::wstring& imagePath);
    // Rewrites the front part from the current states. A front part that would now reach
    // past the first stored image or the trailer throws FileWriteException_t, the file
    // untouched.
    void HideFailedDownloads();
    void AllDownloadsCompleted();
    void CloseFile();
    // Failed tiles back to queued; whether there were any.
    bool QueueFailedDownloads();
    bool HasFailedDownloads() const;
    bool HasIncompleteDownloads() const;
    // Rewrites the header with its own writer; reaches the file only for version 4.
    void DrawOrder(const int& value);

    const Header_t& Header() const { return mHeader; }
    const SupplementalInfo_t& Supplemental() const { return mSupplemental; }
    const Levels_t& Levels() const { return mLevels; }
    const Tiles_t& Tiles() const { return mTiles; }
    const geo::Box_t& Box() const { return mBox; }
    const std::wstring& Path() const { return mPath; }
    std::uint32_t Version() const { return mVersion; }
    std::uint32_t DrawOrder() const { return mDrawOrder; }

private:
    static bool IsMain(const Tile_t& tile);
    void SetState(const std::uint32_t& index, DownloadState_t state);
    FileWriter_t& KeptWriter();
    // Copies the image file of each main tile behind the tables and points its entry at it.
    void WriteImages(FileWriter_t& writer, thr::Progress_t& progress);
    // The front part, the images when there is a progress, and the trailer.
    void WriteTo(const std::wstring& path, thr::Progress_t* progress);
    void WriteTileRecord(FileWriter_t& writer, TileInfo_t& info);
    void CheckWritten(FileWriter_t& writer) const;
    // Where the front part must end at the latest: the first stored image, else the trailer.
    std::uint64_t FrontPartRoom(FileWriter_t& writer) const;
    // Stores the bytes of a downloaded image; false when they cannot be used.
    bool StoreImage(Tile_t& tile, const std::wstring& imagePath);

    Header_t mHeader;
    SupplementalInfo_t mSupplemental;
    Levels_t mLevels;
    Tiles_t mTiles;
    geo::Box_t mBox;
    std::uint32_t mReserved = 0;
    std::wstring mPath;
    std::uint32_t mNextTileIndex = 0;
    std::uint32_t mDrawOrder = gcDefaultDrawOrder;
    std::uint32_t mVersion = 4;
    glo::AutoPtr<FileWriter_t> mWriter;
};
} // namespace jnx
