/*
 * Builds, writes and reads whole tile files. Tiles are grouped by level under an index, and
 * writing lays down header, level records, supplemental record, tile tables, images and trailer,
 * going back to fill in offsets once they are known. Reading checks the header and trailer first,
 * then opens the file again for the tile tables, while image bytes are fetched later, one tile at
 * a time. Tile records and table entries are matched by position alone, so the writing and reading
 * loops must keep the same order.
 */
#include "JNX/jnx_File.h"

#include "JNX/jnx_Exception.h"
#include "JNX/jnx_FileReader.h"

#include "ODB/overlays/odb_JnxTile.h"

#include "GLO/glo_Assert.h"
#include "THR/thr_Progress.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SafeReplace.h"

#include <exception>
#include <string>

namespace jnx
{
namespace
{
// Callers pass their own file and line, so the exception points at the check that failed and not
// at this helper.
void ThrowInvalid(const std::wstring& path, const char* file, std::uint16_t line,
                  const std::wstring& message = std::wstring())
{
    throw InvalidFileException_t(file, line, path, message);
}

// The path of an open descriptor, so that a stream of ours can write a file the safe-replace
// helper made.
std::wstring DescriptorPath(int fd)
{
    return L"/proc/self/fd/" + std::to_wstring(fd);
}
} // namespace

File_t::File_t() = default;

File_t::File_t(std::uint32_t reservedWord, std::uint32_t version,
               const odb::JnxOverlayData_t& overlay)
    : mHeader(version),
      mSupplemental(overlay.NameText(), overlay.ProviderName(), overlay.FourthText(),
                    overlay.FifthText(), overlay.SupplementalNumber(), overlay.ProviderLayers(),
                    overlay.SubscriptionType(), {}),
      mBox(overlay.Box()), mReserved(reservedWord), mVersion(version)
{
}

File_t::~File_t()
{
    CloseFile();
}

// Decides which of a level's two tables lists the tile, so a change of download state moves its
// entry at the next WriteHeader.
bool File_t::IsMain(const Tile_t& tile)
{
    return tile.info.Get() == nullptr || tile.info->state == gcDownloadCompleted;
}

std::uint32_t File_t::AddTile(const odb::JnxTile_t& source)
{
    // The number is taken before the boxes are intersected, so a tile refused there uses up an
    // index but leaves levels and tiles untouched.
    const std::uint32_t index = mNextTileIndex++;
    const geo::Box_t box = mBox.Intersect(source.TileBox());
    const std::uint32_t levelId = source.LevelNumber();
    auto level = mLevels.find(levelId);
    if (level == mLevels.end())
    {
        // The scale is stored in thousandths with the rest cut off: 1.5 becomes 1500. The count
        // starts at 0 because the tile is counted below.
        const Layer_t layer(0, static_cast<std::uint32_t>(source.LevelScale() * 1000), levelId, 0,
                            std::wstring());
        level = mLevels.emplace(levelId, layer).first;
        // Level ids reach the file only through the supplemental record, and ReadHeader refuses a
        // file whose id count differs from its level count. Each new level must therefore be
        // entered in both places.
        mSupplemental.levelIds.insert(levelId);
        mSupplemental.levels[levelId] = layer;
    }
    // Counts every tile of the level for now; WriteHeader replaces it with the number of main
    // entries.
    ++level->second.tileCount;

    glo::SmartPtr_t<Tile_t> tile(new Tile_t);
    tile->imagePath = source.ImagePath();
    tile->entry.box = box;
    tile->entry.width = source.ImageWidth();
    tile->entry.height = source.ImageHeight();
    tile->entry.dataSize = source.ImageFileSize();
    tile->levelId = levelId;
    tile->info.Set(new TileInfo_t(index, source.DownloadState(), source.TileText(),
                                  source.ImageBox(), source.ClipBox()));
    mTiles.try_emplace(levelId).first->second.insert(index, tile);
    return index;
}

std::uint32_t File_t::AddTile(const glo::SmartPtr_t<Tile_t>& tile, const Layer_t& level)
{
    glo::Assert(tile.Get() != nullptr, __FILE__, __LINE__);
    const std::uint32_t index = mNextTileIndex++;
    auto stored = mLevels.find(tile->levelId);
    if (stored == mLevels.end())
    {
        stored = mLevels.emplace(tile->levelId, level).first;
        mSupplemental.levels[tile->levelId] = level;
        mSupplemental.levelIds.insert(tile->levelId);
    }
    ++stored->second.tileCount;
    // Files the tile under the stored record's id, while the lookup above used the tile's own,
    // which is why the two must agree.
    mTiles.try_emplace(stored->second.levelId).first->second.insert(index, tile);
    return index;
}

glo::SmartPtr_t<Tile_t> File_t::GetTile(const std::uint32_t& index) const
{
    for (const auto& level : mTiles)
    {
        const auto found = level.second.find(index);
        if (found != level.second.end())
            return found->second;
    }
    return glo::SmartPtr_t<Tile_t>();
}

void File_t::PrepareHeader()
{
    // The object's own fields are authoritative and overwrite whatever the header held from an
    // earlier read or write.
    mHeader.version = mVersion;
    mHeader.reserved = mReserved;
    mHeader.box = mBox;
    mHeader.levelCount = static_cast<std::uint32_t>(mLevels.size());
    mHeader.reservedWords = {};
    mHeader.drawOrder = mDrawOrder;
}

void File_t::CheckWritten(FileWriter_t& writer) const
{
    if (writer.Stream().fail())
        throw FileWriteException_t(__FILE__, __LINE__, mPath);
}

// Level records are written twice: first to take up their space, then again at their remembered
// position once the offset and count of their table are known.
void File_t::WriteHeader(FileWriter_t& writer)
{
    bin::fstream& out = writer.Stream();
    PrepareHeader();
    mHeader.Write(writer);
    CheckWritten(writer);
    for (auto& level : mLevels)
        level.second.Write(writer);
    CheckWritten(writer);

    // Rebuilt in the order in which the table loop below visits the tiles: by level, main entries
    // first. Read hands the records out in sequence, so a different order here would attach them
    // to the wrong tiles.
    mSupplemental.tileInfos.clear();
    for (const auto& level : mTiles)
    {
        for (const bool main : {true, false})
        {
            for (const auto& entry : level.second)
            {
                const Tile_t& tile = *entry.second;
                if (tile.info.Get() != nullptr && IsMain(tile) == main)
                    mSupplemental.tileInfos.push_back(tile.info);
            }
        }
    }
    try
    {
        mSupplemental.Write(writer);
    }
    catch (FileException_t& e)
    {
        e.Path(mPath);
        throw;
    }

    // Stands in for a level without tiles, whose records are then still written, with a count of
    // 0.
    const TileMap_t none;
    for (auto& level : mLevels)
    {
        const auto found = mTiles.find(level.first);
        const TileMap_t& tiles = found == mTiles.end() ? none : found->second;
        Layer_t& supplemental = mSupplemental.levels[level.first];
        for (const bool main : {true, false})
        {
            Layer_t& layer = main ? level.second : supplemental;
            // With five tiles of which three are main, the level record gets count 3 and this
            // offset, and the supplemental record gets count 2 and an offset three entries further
            // on.
            layer.tileTableOffset = out.tellp();
            std::uint32_t count = 0;
            for (const auto& entry : tiles)
            {
                Tile_t& tile = *entry.second;
                if (IsMain(tile) != main)
                    continue;
                tile.entry.Write(writer);
                ++count;
            }
            CheckWritten(writer);
            const std::uint32_t end = out.tellp();
            layer.tileCount = count;
            out.seekp(layer.position);
            layer.Write(writer);
            // Back to the end of the table, so that the next one follows without a gap. Read seeks
            // only to the main table and reads both counts from there.
            out.seekp(end);
            CheckWritten(writer);
        }
    }
}

// Must run after WriteHeader, which gives each entry the position that is patched here. Tiles that
// are not main, or whose image file does not open, keep the entry already written, but still count
// as progress.
void File_t::WriteImages(FileWriter_t& writer, thr::Progress_t& progress)
{
    bin::fstream& out = writer.Stream();
    for (auto& level : mTiles)
    {
        for (const auto& entry : level.second)
        {
            Tile_t& tile = *entry.second;
            bin::ifstream image;
            if (IsMain(tile) && !tile.imagePath.empty())
                image.open(tile.imagePath, fil::FileIntf_t::eShareRead);
            if (image.is_open() && !image.bad())
            {
                const std::uint32_t offset = out.tellp();
                const std::uint32_t size = image.size();
                // Added in 64 bits, as a 32-bit sum could wrap: 4294967000 + 1000 would come out
                // as 704 and pass.
                if (offset + static_cast<std::uint64_t>(size) > gcMaxFileEnd)
                    throw FileWriteException_t(__FILE__, __LINE__, mPath);
                std::vector<unsigned char> bytes(size);
                if (size != 0)
                    image.read(reinterpret_cast<char*>(bytes.data()), size);
                // An image that cannot be read is stored as offset 0 and size 0, which
                // ReadImageData takes as a tile without data.
                if (image.fail())
                    bytes.clear();
                tile.entry.dataOffset = bytes.empty() ? 0 : offset;
                tile.entry.dataSize = static_cast<std::uint32_t>(bytes.size());
                // The entry is patched first, then the stream returns to the offset where the
                // image belongs, which is also where the next block continues.
                out.seekp(tile.entry.position);
                tile.entry.Write(writer);
                out.seekp(offset);
                if (!bytes.empty())
                    out.write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                CheckWritten(writer);
            }
            progress.Increment(1);
        }
    }
}

void File_t::WriteTo(const std::wstring& path, thr::Progress_t* progress)
{
    // Closes the writer kept for in-place updates before the file it refers to is replaced.
    CloseFile();
    mPath = path;
    win::EnsureValidPath(path);
    try
    {
        win::SafeReplace(path,
                         [&](int fd)
                         {
                             FileWriter_t writer(mVersion, DescriptorPath(fd),
                                                 FileWriter_t::eUpdate);
                             WriteHeader(writer);
                             if (progress != nullptr)
                                 WriteImages(writer, *progress);
                             // Comes last because ReadHeader looks for it in the final bytes of
                             // the file.
                             writer.Stream().write(gcTrailer.data(),
                                                   static_cast<std::uint32_t>(gcTrailer.size()));
                             CheckWritten(writer);
                             // Buffered bytes may fail only when they are flushed, so the result
                             // of closing counts as part of the write.
                             if (!writer.Close())
                                 throw FileWriteException_t(__FILE__, __LINE__, mPath);
                         });
    }
    catch (FileException_t& e)
    {
        e.Path(mPath);
        throw;
    }
}

void File_t::WriteMigration(const std::wstring& path, thr::Progress_t& progress)
{
    WriteTo(path, &progress);
}

void File_t::WriteDemo(const std::wstring& path)
{
    // Nobody watches this progress; it is passed because a null one would leave out the images.
    thr::Progress_t progress;
    WriteMigration(path, progress);
}

void File_t::WriteSkeleton(const std::wstring& path)
{
    WriteTo(path, nullptr);
}

void File_t::ReadHeader(const std::wstring& path, bool readTileRecords)
{
    mPath = path;
    FileReader_t reader(path);
    bin::istream& in = reader.Stream();
    mHeader.Read(reader);
    if (in.fail())
        ThrowInvalid(mPath, __FILE__, __LINE__);
    if (mHeader.version > 4)
        throw FutureFileException_t(__FILE__, __LINE__, mPath);
    mBox = mHeader.box;
    mReserved = mHeader.reserved;
    mDrawOrder = mHeader.drawOrder;
    mVersion = mHeader.version;

    // Refuses a level count that the rest of the file cannot hold at 12 bytes each, before any
    // level is read: 1000 levels need 12000 bytes. The product is 64-bit so that a huge count
    // cannot wrap.
    if (static_cast<std::uint64_t>(mHeader.levelCount) * 12 > reader.Remaining())
        ThrowInvalid(mPath, __FILE__, __LINE__);
    std::vector<Layer_t> levels;
    for (std::uint32_t i = 0; i < mHeader.levelCount; ++i)
    {
        Layer_t level;
        level.Read(reader);
        if (in.fail())
            ThrowInvalid(mPath, __FILE__, __LINE__);
        levels.push_back(level);
    }
    try
    {
        mSupplemental.Read(reader, readTileRecords);
    }
    catch (FileException_t& e)
    {
        e.Path(mPath);
        throw;
    }
    if (mSupplemental.levelIds.size() != levels.size())
        ThrowInvalid(mPath, __FILE__, __LINE__);
    mLevels.clear();
    // Level records carry no id, so the first record gets the first id, the second the next. This
    // relies on the ids coming in ascending order, the order in which WriteHeader goes through the
    // levels.
    auto id = mSupplemental.levelIds.begin();
    for (Layer_t& level : levels)
    {
        level.levelId = *id++;
        mLevels[level.levelId] = level;
    }

    if (mVersion >= 3)
    {
        std::array<char, gcTrailer.size()> trailer{};
        // The size is compared first because the unsigned subtraction would wrap for a file
        // shorter than the trailer.
        if (reader.Size() < trailer.size() || !reader.Seek(reader.Size() - trailer.size()))
            ThrowInvalid(mPath, __FILE__, __LINE__, L"Missing End of File");
        in.read(trailer.data(), static_cast<std::uint32_t>(trailer.size()));
        if (in.fail() || trailer != gcTrailer)
            ThrowInvalid(mPath, __FILE__, __LINE__, L"Missing End of File");
    }
}

void File_t::Read(const std::wstring& path)
{
    mPath = path;
    mNextTileIndex = 0;
    ReadHeader(path, true);
    // Entries beyond the last tile record are numbered from here: with four records and six
    // entries, the last two get 4 and 5.
    mNextTileIndex = static_cast<std::uint32_t>(mSupplemental.tileInfos.size());
    FileReader_t reader(path);
    // This second reader has not read the header, so it must be told the version that governs how
    // entries are read.
    reader.Version(mVersion);
    mTiles.clear();
    std::size_t nextInfo = 0;
    for (const auto& level : mLevels)
    {
        Layer_t& supplemental = mSupplemental.levels[level.first];
        supplemental.levelId = level.first;
        // The supplemental table directly follows the main one, so both are read as a single run.
        const std::uint64_t count =
            static_cast<std::uint64_t>(level.second.tileCount) + supplemental.tileCount;
        if (!reader.Seek(level.second.tileTableOffset) ||
            count * gcTileEntrySize > reader.Remaining())
            ThrowInvalid(mPath, __FILE__, __LINE__);
        TileMap_t& tiles = mTiles.try_emplace(level.first).first->second;
        for (std::uint64_t i = 0; i < count; ++i)
        {
            glo::SmartPtr_t<Tile_t> tile(new Tile_t);
            tile->entry.Read(reader);
            if (reader.Stream().fail())
                ThrowInvalid(mPath, __FILE__, __LINE__);
            tile->levelId = level.first;
            std::uint32_t index = 0;
            if (nextInfo < mSupplemental.tileInfos.size())
            {
                // The index comes from the record, not from the table position. If tiles 0 and 2
                // are complete and 1 is queued, the table order is 0, 2, 1 and each tile still
                // keeps its number.
                tile->info = mSupplemental.tileInfos[nextInfo++];
                index = tile->info->index;
            }
            else
                index = mNextTileIndex++;
            tiles.insert(index, tile);
        }
    }
}

void File_t::ReadLayer(const std::wstring& path, std::uint32_t levelId)
{
    ReadHeader(path, false);
    mNextTileIndex = 0;
    mTiles.clear();
    FileReader_t reader(path);
    reader.Version(mVersion);
    for (const auto& level : mLevels)
    {
        const auto supplemental = mSupplemental.levels.find(level.first);
        const std::uint64_t count =
            static_cast<std::uint64_t>(level.second.tileCount) +
            (supplemental == mSupplemental.levels.end() ? 0 : supplemental->second.tileCount);
        if (level.first != levelId)
        {
            // Skipped levels still use up their numbers: after a level of five tiles, the next one
            // starts at 5.
            mNextTileIndex += static_cast<std::uint32_t>(count);
            continue;
        }
        if (!reader.Seek(level.second.tileTableOffset) ||
            count * gcTileEntrySize > reader.Remaining())
            ThrowInvalid(mPath, __FILE__, __LINE__);
        TileMap_t& tiles = mTiles.try_emplace(level.first).first->second;
        for (std::uint64_t i = 0; i < count; ++i)
        {
            glo::SmartPtr_t<Tile_t> tile(new Tile_t);
            tile->entry.Read(reader);
            if (reader.Stream().fail())
                ThrowInvalid(mPath, __FILE__, __LINE__);
            tile->levelId = level.first;
            tiles.insert(mNextTileIndex++, tile);
        }
    }
}

void File_t::ReadImageData(const glo::SmartPtr_t<Tile_t>& tile, std::vector<unsigned char>& bytes)
{
    const TileMetadata_t& entry = tile->entry;
    // Returns before the file is opened, leaving the caller's bytes as they were.
    if (entry.dataSize == 0 || entry.dataOffset == 0)
        return;
    try
    {
        FileReader_t reader(mPath);
        if (static_cast<std::uint64_t>(entry.dataOffset) + entry.dataSize > reader.Size() ||
            !reader.Seek(entry.dataOffset))
            ThrowInvalid(mPath, __FILE__, __LINE__);
        // Read into a local buffer and swapped in at the end, so a failure leaves the caller's
        // bytes alone. The two extra bytes hold the JPEG start marker: 1000 stored bytes give
        // 1002.
        std::vector<unsigned char> read(static_cast<std::size_t>(entry.dataSize) + 2);
        read[0] = 0xFF;
        read[1] = 0xD8;
        reader.Stream().read(reinterpret_cast<char*>(read.data() + 2), entry.dataSize);
        if (reader.Stream().fail())
            ThrowInvalid(mPath, __FILE__, __LINE__);
        bytes.swap(read);
    }
    catch (const InvalidFileException_t&)
    {
        // Already the right type, so it passes with its own location; other standard exceptions,
        // such as one from opening the file, become InvalidFileException_t below.
        throw;
    }
    catch (const std::exception&)
    {
        ThrowInvalid(mPath, __FILE__, __LINE__);
    }
}

void File_t::ReadTileImage(const glo::SmartPtr_t<Tile_t>& tile)
{
    std::vector<unsigned char> bytes;
    ReadImageData(tile, bytes);
    try
    {
        // Assigned only when decoding succeeds, so a failure keeps the image the tile had before.
        tile->image = gdi::LoadJpgImage(bytes);
    }
    catch (const std::exception&)
    {
        ThrowInvalid(mPath, __FILE__, __LINE__);
    }
}
} // namespace jnx
