#pragma once
// A private custom symbol folder for a test ($XDG_DATA_HOME pointed at a scratch folder)
// and writers of custom symbol files.

#include "ODB/symbols/odb_WaypointImages.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace odb::test
{
class SymbolFolder_t : public ::testing::Test
{
protected:
    SymbolFolder_t()
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            mOldDataHome = old;
        ::setenv("XDG_DATA_HOME", mData.Path().c_str(), 1);
    }
    ~SymbolFolder_t() override
    {
        if (mOldDataHome.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", mOldDataHome.c_str(), 1);
    }

    std::filesystem::path Folder() const
    {
        return std::filesystem::path(mData.Path()) / "Orvelt" / "Custom Waypoint Symbols";
    }
    std::filesystem::path File(const std::string& name) const { return Folder() / name; }

    // A uniformly coloured image saved by Qt in the format of the name's extension.
    void WriteImage(const std::string& name, int width, int height, QColor colour) const
    {
        std::filesystem::create_directories(Folder());
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(File(name).string()), nullptr)) << name;
    }
    void WriteText(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories(Folder());
        mData.Write((File(name).lexically_relative(mData.Path())).string(), text);
    }

private:
    tst::ScratchFolder_t mData;
    std::string mOldDataHome;
};

// The pixel at (x, y) of a symbol's image, as 0xAARRGGBB.
inline QRgb Pixel(const odb::WaypointImages_t& list, odb::Symbol_t symbol, int x, int y)
{
    return list.ImageItem(symbol)->Image().Image().pixel(x, y);
}
} // namespace odb::test
