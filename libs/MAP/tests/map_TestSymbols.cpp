/*
 * Builds the data that symbol tests run on and reads back what they produce. Template images go
 * into a scratch folder that an environment variable names just while a list is constructed. Field
 * bytes go into a map tile written to another scratch folder; opening it once gives the RGN
 * position of each field, which tests then hand to made-up points. TYP families are written the
 * same way, then registered with the product directory. Pixel helpers turn images into plain
 * numbers and back for comparison.
 */
#include "map_TestSymbols.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"

#include "TDB/tdb_ProductDir.h"
#include "UNT/MDB/sidefiles/mdb_Typ.h"
#include "WIN/tests/win_TestTree.h"
#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_Typ.h"

#include <QtCore/QString>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace map::test
{
namespace
{
// Path without extension, relative to the resource folder. Index 162 gives "Points/162"; index 163
// starts the second folder as "Points/noaa/1".
std::string SymbolResourceName(int index)
{
    return index <= 162 ? "Points/" + std::to_string(index)
                        : "Points/noaa/" + std::to_string(index - 162);
}

// KELVANE_RESOURCES names the folder while it lives.
class ResourceFolderFor_t
{
public:
    explicit ResourceFolderFor_t(const std::filesystem::path& folder)
    {
        // The old value is copied into a string because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* before = std::getenv("KELVANE_RESOURCES"))
            mBefore = before;
        setenv("KELVANE_RESOURCES", folder.c_str(), 1);
    }
    ~ResourceFolderFor_t()
    {
        // An empty optional means the variable was not set before, which differs from set but
        // empty, so it is removed rather than set to "".
        if (mBefore)
            setenv("KELVANE_RESOURCES", mBefore->c_str(), 1);
        else
            unsetenv("KELVANE_RESOURCES");
    }
    // A copy would restore the variable a second time, perhaps while another guard is in force.
    ResourceFolderFor_t(const ResourceFolderFor_t&) = delete;
    ResourceFolderFor_t& operator=(const ResourceFolderFor_t&) = delete;

private:
    std::optional<std::string> mBefore;
};

// Two colours take 2 bits a pixel; each row starts on a byte.
mdbw::Bytes_t TypSymbolRecord(std::uint8_t width, std::uint8_t height)
{
    // One row serves the whole symbol: indexes 0, 1, 0, ... pick the first and second colour in
    // turn, so each column has a single colour.
    std::vector<std::uint32_t> row;
    for (int i = 0; i < width; ++i)
        row.push_back(static_cast<std::uint32_t>(i % 2));
    using mdbw::operator+;
    // Bytes_t is a std::vector, so argument-dependent lookup would not search mdbw; the
    // using-declaration makes its + visible here.
    mdbw::Bytes_t record = mdbw::Bytes_t{0x01, width, height, 0x02, 0x00} +
                           mdbw::TypColour(0xFF0000) + mdbw::TypColour(0x0000FF);
    // Packing row by row gives the byte alignment: a width of 5 needs 10 bits, so each row takes 2
    // bytes.
    for (int y = 0; y < height; ++y)
        record = record + mdbw::TypPack(row, 2);
    return record;
}
} // namespace

TemplateResources_t::TemplateResources_t(const std::map<int, QImage>& templates)
{
    for (const auto& [index, image] : templates)
    {
        const std::filesystem::path path = mFolder.Path(SymbolResourceName(index) + ".png");
        // QImage::save does not create folders, and the index decides which one is needed.
        std::filesystem::create_directories(path.parent_path());
        image.save(QString::fromStdString(path.string()), "png");
    }
}

// The guard outlives the construction of the returned list and then restores the variable, so the
// list sees the folder only while its constructor runs.
template <class List_t> std::unique_ptr<List_t> TemplateResources_t::Made() const
{
    const ResourceFolderFor_t resources(mFolder.Path());
    return std::make_unique<List_t>();
}

std::unique_ptr<ImageListImpl_t> TemplateResources_t::NewImpl() const
{
    return Made<ImageListImpl_t>();
}

std::unique_ptr<ImageList_t> TemplateResources_t::NewList() const
{
    return Made<ImageList_t>();
}

mdbw::Bytes_t SymbolNavaidField(std::uint8_t buoyColour, std::uint8_t lightColour)
{
    // 0xFF stands for "no light", so it cannot be used as a light colour here.
    const bool lit = lightColour != 0xFF;
    // Flags: bit 0 a colour byte follows, the light count from bit 6.
    mdbw::Bytes_t data = mdbw::Concat({mdbw::Le32(1u | (lit ? 1u : 0u) << 6), {buoyColour}});
    if (lit)
    {
        // One sector of the colour.
        const mdbw::Bytes_t light = mdbw::Concat({mdbw::Le32(1 | 7u << 5), {lightColour}});
        // The light has a length prefix of its own, and the outer prefix below counts that one too
        // but not itself. A light is 4 + 1 = 5 bytes long.
        data = mdbw::Concat({data, mdbw::VarSize(static_cast<std::uint32_t>(light.size())), light});
    }
    return mdbw::Concat({mdbw::VarSize(static_cast<std::uint32_t>(data.size())), data});
}

mdbw::Bytes_t SymbolLocalField(std::uint8_t symbol)
{
    return {symbol};
}

// The order matters: the tile's files must be in the folder before the map is opened, and the
// positions can be worked out only from the opened map.
SymbolMap_t::SymbolMap_t(const std::vector<mdbw::Bytes_t>& fields, std::uint8_t series)
{
    mdbw::TileValues_t values;
    for (const mdbw::Bytes_t& field : fields)
        values.rgn_data.insert(values.rgn_data.end(), field.begin(), field.end());
    // The points' local-field table defines the symbol field (4) as one byte; the table is
    // written with some data, which no record refers to.
    mdbw::LocalFieldTable_t points;
    points.fields = {{4, 0}};
    points.Words(values.aux_words[2]);
    values.aux_data[2] = {0};
    mdbw::Tile_t tile = mdbw::MakeTile(values);
    // The 32-bit write at 67 puts the series into the byte at 68 and zeros into 67, 69 and 70:
    // series 5 is written as 00 05 00 00.
    if (series != 0)
        tile.Get("TRE").Put32(67, static_cast<std::uint32_t>(series) << 8);
    for (const auto& [name, bytes] : tile.SeparateFiles("12345678"))
        mFolder.Write(name, std::string(bytes.begin(), bytes.end()));
    const mpl::Map_t map = Open(1);
    const MDB_work_area_tag_type& wa = map.WorkArea();
    // Positions are counted back from the end of the RGN data, so nothing is assumed about what
    // precedes the fields. With the end at 500 and fields of 7 and 1 bytes, they start at 492 and
    // 499.
    std::uint32_t at = wa.rgn.rgn_data_offset + wa.rgn.rgn_data_size;
    for (const mdbw::Bytes_t& field : fields)
        at -= static_cast<std::uint32_t>(field.size());
    for (const mdbw::Bytes_t& field : fields)
    {
        mFields.push_back(static_cast<std::int32_t>(at));
        at += static_cast<std::uint32_t>(field.size());
    }
}

// Each call builds a new database over the same folder, so maps opened for different products read
// the same files.
mpl::Map_t SymbolMap_t::Open(std::uint32_t productId) const
{
    return mpl::Map_t(productId, mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(mFolder.W())),
                      L"12345678", L"");
}

mpl::Point_t SymbolPoint(std::uint16_t type, std::uint8_t subtype, std::int32_t navaid,
                         std::int32_t localSymbol)
{
    mpl::Point_t point;
    point.main.type = type;
    point.main.subtype = subtype;
    point.main.info_offset = -1;
    point.aux.cls = 255;
    // The positions are stored after this initialisation, so they stand whatever it sets. Passing
    // -1 for either means no such field.
    mdb_init_lcl_flds(&point.main.lcl, gcMdbLclPoint);
    point.main.lcl.field[2] = navaid;
    point.main.lcl.field[3] = localSymbol;
    return point;
}

std::vector<std::uint32_t> SymbolPixels(const gdi::CoreGraphicsImage_t& image)
{
    // Converting first makes results comparable whatever the source format. Colours come out
    // multiplied by alpha: half-transparent red 0x80FF0000 reads as 0x80800000.
    const QImage pixels = image.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint32_t> values;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            values.push_back(pixels.pixel(x, y));
    return values;
}

// Takes values as SymbolPixels returns them, already premultiplied. An empty vector gives a null
// image.
QImage SymbolRow(const std::vector<std::uint32_t>& pixels)
{
    QImage image(static_cast<int>(pixels.size()), 1, QImage::Format_ARGB32_Premultiplied);
    for (std::size_t x = 0; x < pixels.size(); ++x)
        image.setPixel(static_cast<int>(x), 0, pixels[x]);
    return image;
}

void AddTypFamily(const tst::ScratchFolder_t& folder, std::uint16_t familyId, std::uint8_t width,
                  std::uint8_t height)
{
    using mdbw::operator+;
    mdbw::TypFile_t writer;
    writer.AddPoint(mdb_typ_type_key(MDB_TYP_KIND_POINT, 0x2F, 0), TypSymbolRecord(width, height));
    // Two pixels: the stored colour, then the transparent entry.
    writer.AddPoint(mdb_typ_type_key(MDB_TYP_KIND_POINT, 0x30, 0),
                    mdbw::Bytes_t{0x01, 2, 1, 0x01, 0x10} + mdbw::TypColour(0x00FF00) +
                        mdbw::TypPack({0, 1}, 2));
    // The path stored in the family points into the caller's folder, and the id in the file name
    // keeps families in one folder apart.
    const mdbw::Bytes_t bytes = writer.Bytes();
    const std::string name = "family" + std::to_string(familyId) + ".typ";
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::Family_t family;
    family.mId = familyId;
    family.mTypPath = folder.Write(
        name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The id is widened before the shift so that ids from 0x8000 up do not reach the sign bit of
    // an int. Family 5 gets product 0x00050001.
    tdb::ProductDir().AddProduct(family, tdb::Product_t(std::uint32_t{familyId} << 16 | 1));
}
} // namespace map::test
