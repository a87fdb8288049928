// The in-place updates of a JNX file while its tiles are downloaded.

#include "JNX/jnx_File.h"

#include "JNX/jnx_ClipImage.h"
#include "JNX/jnx_Exception.h"

#include "BIN/bin_ifstream.h"
#include "BIN/bin_stringstream.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GLO/glo_Assert.h"
#include "WIN/win_SmartTempFile.h"

#include <algorithm>
#include <exception>

namespace jnx
{
namespace
{
// The whole downloaded file when it is a JPEG image that decodes; empty otherwise.
std::vector<unsigned char> UsableJpeg(const std::wstring& imagePath)
{
    bin::ifstream in(imagePath, fil::FileIntf_t::eShareRead);
    if (!in.is_open() || in.bad())
        return {};
    const std::uint32_t size = in.size();
    if (size < 2 || size > gcMaxFileEnd)
        return {};
    std::vector<unsigned char> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.fail() || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return {};
    try
    {
        if (gdi::LoadJpgImage(bytes).Get() == nullptr)
            return {};
    }
    catch (const std::exception&)
    {
        return {};
    }
    return bytes;
}
} // namespace

FileWriter_t& File_t::KeptWriter()
{
    if (mWriter.get() == nullptr)
        mWriter.reset(new FileWriter_t(mHeader.version, mPath, FileWriter_t::eUpdate));
    return *mWriter;
}

void File_t::WriteTileRecord(FileWriter_t& writer, TileInfo_t& info)
{
    writer.Stream().seekp(info.position);
    CheckWritten(writer);
    info.Write(writer);
    CheckWritten(writer);
}

void File_t::SetState(const std::uint32_t& index, DownloadState_t state)
{
    const glo::SmartPtr_t<Tile_t> tile = GetTile(index);
    if (tile.Get() == nullptr)
        return;
    glo::Assert(tile->info.Get() != nullptr, __FILE__, __LINE__);
    FileWriter_t& writer = KeptWriter();
    tile->info->state = state;
    WriteTileRecord(writer, *tile->info);
}

void File_t::DownloadStarted(const std::uint32_t& index)
{
    SetState(index, gcDownloadStarted);
}

void File_t::DownloadFailed(const std::uint32_t& index)
{
    SetState(index, gcDownloadFailed);
}

void File_t::DownloadCancelled(const std::uint32_t& index)
{
    SetState(index, gcDownloadCancelled);
}

bool File_t::StoreImage(Tile_t& tile, const std::wstring& imagePath)
{
    TileInfo_t& info = *tile.info;
    std::vector<unsigned char> bytes;
    std::uint16_t width = tile.entry.width;
    std::uint16_t height = tile.entry.height;
    try
    {
        const geo::Box_t target = info.clipBox.Intersect(info.imageBox);
        if (info.imageBox.Equals(target))
            bytes = UsableJpeg(imagePath);
        else
        {
            bin::stringstream clipped;
            ClipImage(imagePath, clipped, info.imageBox, target, width, height);
            if (!clipped.fail())
                bytes.swap(clipped.Buffer());
        }
    }
    catch (const Exception_t&)
    {
        return false;
    }
    if (bytes.size() < 2)
        return false;

    FileWriter_t& writer = *mWriter;
    bin::fstream& out = writer.Stream();
    if (mHeader.version < 3)
        out.seekp(0, std::ios_base::end);
    else
        out.seekp(-static_cast<int>(gcTrailer.size()), std::ios_base::end);
    CheckWritten(writer);
    const std::uint32_t offset = out.tellp();
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + bytes.size() - 2;
    if (end > gcMaxFileEnd)
        throw FileWriteException_t(__FILE__, __LINE__, mPath);
    out.write(bytes.data() + 2, static_cast<std::uint32_t>(bytes.size() - 2));
    if (mHeader.version >= 3)
        out.write(gcTrailer.data(), static_cast<std::uint32_t>(gcTrailer.size()));
    CheckWritten(writer);

    tile.entry.dataOffset = offset;
    tile.entry.dataSize = static_cast<std::uint32_t>(bytes.size() - 2);
    tile.entry.width = width;
    tile.entry.height = height;
    out.seekp(tile.entry.position);
    CheckWritten(writer);
    tile.entry.Write(writer);
    CheckWritten(writer);
    info.state = gcDownloadCompleted;
    WriteTileRecord(writer, info);
    return true;
}

void File_t::DownloadCompleted(const std::uint32_t& index, const std::wstring& imagePath)
{
    FileWriter_t& writer = KeptWriter();
    const glo::SmartPtr_t<Tile_t> tile = GetTile(index);
    if (tile.Get() == nullptr)
        return;
    if (tile->info.Get() == nullptr)
        throw InvalidFileException_t(__FILE__, __LINE__, mPath);
    if (StoreImage(*tile, imagePath))
        return;
    CheckWritten(writer);
    tile->info->state = gcDownloadFailed;
    WriteTileRecord(writer, *tile->info);
}

std::uint64_t File_t::FrontPartRoom(FileWriter_t& writer) const
{
    bin::fstream& out = writer.Stream();
    out.seekp(0, std::ios_base::end);
    CheckWritten(writer);
    const std::uint64_t size = out.tellp();
    std::uint64_t room =
        mHeader.version < 3 || size < gcTrailer.size() ? size : size - gcTrailer.size();
    for (const auto& level : mTiles)
        for (const auto& entry : level.second)
            if (entry.second->entry.dataSize != 0)
                room = std::min<std::uint64_t>(room, entry.second->entry.dataOffset);
    return room;
}

void File_t::HideFailedDownloads()
{
    FileWriter_t& writer = KeptWriter();
    const std::uint64_t room = FrontPartRoom(writer);
    {
        // Measured first on a scratch file: the positions it sets are the same from offset 0.
        const win::SmartTempFile_t scratch(L"jnx", 0);
        FileWriter_t measure(mHeader.version, scratch.Path(), FileWriter_t::eWrite);
        WriteHeader(measure);
        const std::uint64_t front = measure.Stream().tellp();
        CheckWritten(measure);
        measure.Close();
        if (front > room)
            throw FileWriteException_t(__FILE__, __LINE__, mPath);
    }
    writer.Stream().seekp(0);
    CheckWritten(writer);
    WriteHeader(writer);
}

void File_t::AllDownloadsCompleted()
{
    HideFailedDownloads();
    CloseFile();
}

void File_t::CloseFile()
{
    if (mWriter.get() != nullptr)
        mWriter->Close();
    mWriter.reset();
}

bool File_t::QueueFailedDownloads()
{
    FileWriter_t& writer = KeptWriter();
    bool any = false;
    for (const auto& level : mTiles)
    {
        for (const auto& entry : level.second)
        {
            const glo::SmartPtr_t<TileInfo_t>& info = entry.second->info;
            if (info.Get() == nullptr || info->state != gcDownloadFailed)
                continue;
            info->state = gcDownloadQueued;
            WriteTileRecord(writer, *info);
            any = true;
        }
    }
    return any;
}

bool File_t::HasFailedDownloads() const
{
    for (const auto& level : mTiles)
        for (const auto& entry : level.second)
            if (entry.second->info.Get() != nullptr &&
                entry.second->info->state == gcDownloadFailed)
                return true;
    return false;
}

bool File_t::HasIncompleteDownloads() const
{
    for (const auto& level : mTiles)
        for (const auto& entry : level.second)
            if (!IsMain(*entry.second))
                return true;
    return false;
}

void File_t::DrawOrder(const int& value)
{
    mDrawOrder = static_cast<std::uint32_t>(value);
    mHeader.drawOrder = mDrawOrder;
    FileWriter_t writer(mHeader.version, mPath, FileWriter_t::eUpdate);
    mHeader.Write(writer);
    CheckWritten(writer);
    if (!writer.Close())
        throw FileWriteException_t(__FILE__, __LINE__, mPath);
}
} // namespace jnx
