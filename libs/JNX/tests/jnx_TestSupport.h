#pragma once
// Support of the JNX tests: one workspace for the whole process (tile images are kept
// relative to the workspace of their first use), small JPEG images, boxes in semicircles, a
// writer of hand-made file bytes and an overlay of two levels and three tiles.

#include "JNX/jnx_File.h"

#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_JnxTile.h"
#include "THR/thr_Progress.h"
#include "TST/tst_LeBytes.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_FsPath.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace jnx::test
{
inline std::filesystem::path Workspace()
{
    const std::filesystem::path folder = win::test::TestTree().Root() / "work" / "jnx";
    std::filesystem::create_directories(folder);
    win::SetAppWorkspace(win::WidePath(folder) + L"/");
    return folder;
}

// A JPEG of the size in one colour.
inline std::string Jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// North, east, south, west in semicircles.
inline geo::Box_t Box(std::int32_t north, std::int32_t east, std::int32_t south, std::int32_t west)
{
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                      geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
}

// The four corners of a box in a hand-made file: north, east, south, west.
inline tst::LeBytes_t& Corners(tst::LeBytes_t& bytes, std::int32_t north, std::int32_t east,
                               std::int32_t south, std::int32_t west)
{
    return bytes.I32(north).I32(east).I32(south).I32(west);
}

inline std::uint32_t U32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    bytes.copy(reinterpret_cast<char*>(&value), 4, at);
    return value;
}

inline odb::JnxProviderLayer_t Layer(std::uint32_t id)
{
    return odb::JnxProviderLayer_t{L"layer" + std::to_wstring(id), L"b", L"c", id};
}

// The overlay record of the tests, without a file path: levels 1 and 2.
inline odb::JnxOverlayData_t Overlay(const std::wstring& name = L"Alps")
{
    odb::JnxOverlayData_t overlay(L"", name, L"Provider", L"third", L"fourth", 7,
                                  Box(100000, 100000, 0, 0), {{1, Layer(1)}, {2, Layer(2)}}, 2,
                                  false, 3, 3, 0, 30);
    overlay.JnxFilePath(glo::Optional_t<std::wstring>());
    return overlay;
}

// A tile of an 8 × 8 JPEG kept in the stored form (without FF D8) under the workspace.
inline odb::JnxTile_t Tile(const std::string& name, std::uint32_t level, const geo::Box_t& box,
                           odb::JnxDownloadState_t state = 4)
{
    const std::filesystem::path path = Workspace() / "tiles" / name;
    WriteFile(path, Jpeg(8, 8));
    odb::JnxTile_t tile(win::WidePath(path), false, level * 1.5, level, "src-" + name, box);
    tile.DownloadState(state);
    return tile;
}

// The overlay's three tiles: two on level 1, one on level 2.
inline std::vector<odb::JnxTile_t> Tiles(odb::JnxDownloadState_t state = 4)
{
    return {Tile("a.jpg", 1, Box(50000, 50000, 0, 0), state),
            Tile("b.jpg", 1, Box(100000, 100000, 50000, 50000), state),
            Tile("c.jpg", 2, Box(100000, 100000, 0, 0), state)};
}

// A file object built from the overlay and its tiles.
inline glo::SmartPtr_t<File_t> Built(odb::JnxDownloadState_t state = 4, std::uint32_t version = 4)
{
    glo::SmartPtr_t<File_t> file(new File_t(0, version, Overlay()));
    for (const odb::JnxTile_t& tile : Tiles(state))
        file->AddTile(tile);
    return file;
}
} // namespace jnx::test
