// Draws the map display's fill textures ("Textures/MAP_Texture_...", 16 × 16, in their own
// colours) and line pattern images ("Brushes/..._style", black stencils that a pen tints) as
// PNG files into the given resource folder. The drawing rules are in docs/map-display.md,
// "Style textures and line patterns".
// Usage: map_style_image_gen <resource folder>

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <cstdio>

namespace
{
// The marks below are placed to repeat at this side, so a change to it means going through their
// fixed coordinates too.
constexpr int gcTextureSide = 16;

enum class Mark_t
{
    Dots,
    TightDots,
    Hatch,
    CrossHatch,
    Rows,
    Waves,
    Trees,
    Tufts
};

// One row of the texture table. Both colours are 0xAARRGGBB, so 0xffc8e0b0 is opaque with red c8,
// green e0 and blue b0.
struct Texture_t
{
    // Becomes part of the file name, after "MAP_Texture_", so renaming a row renames its image.
    const char* name;
    QRgb background;
    QRgb mark;
    Mark_t kind;
};

// Backgrounds with alpha 0 leave the area's own fill showing through.
const Texture_t gcTextures[] = {
    {"Flat", 0x00000000, 0xffb0a080, Mark_t::Dots},
    {"Tundra", 0xffe8eee0, 0xff90a080, Mark_t::Tufts},
    {"Woods", 0xffc8e0b0, 0xff508040, Mark_t::Trees},
    {"Wetland", 0xffd8ecd8, 0xff4080a0, Mark_t::Tufts},
    {"Glacier", 0xfff0f8ff, 0xff90b0d0, Mark_t::Hatch},
    {"Scrub", 0xffe0e8c8, 0xff70905a, Mark_t::Dots},
    {"Orchard", 0xffd0e8b8, 0xff407030, Mark_t::TightDots},
    {"Water", 0xffa8d0f0, 0xff7090d0, Mark_t::Waves},
    {"Fishing", 0x00000000, 0xff2060a0, Mark_t::CrossHatch},
    {"Restricted", 0x00000000, 0xffc040a0, Mark_t::Hatch},
    {"FHSRestricted", 0x00000000, 0xff8040c0, Mark_t::CrossHatch},
    {"Anchorage", 0x00000000, 0xffa040a0, Mark_t::Dots},
    {"IntWater", 0xffc0dcf0, 0xff6088c0, Mark_t::Waves},
    {"GrayHatch", 0x00000000, 0xff909090, Mark_t::Hatch},
    {"TightDot", 0x00000000, 0xff606060, Mark_t::TightDots},
    {"TrafficLane", 0x00000000, 0xffc040c0, Mark_t::Rows},
    {"Land", 0xfff0e8c8, 0xffc0b088, Mark_t::Dots},
    {"Grassland", 0xffd8ecb0, 0xff7aa050, Mark_t::Tufts},
    {"Evergreen", 0xffb8d8a0, 0xff306830, Mark_t::Trees},
    {"Palm", 0xffc8e0a8, 0xff508030, Mark_t::Trees},
    {"Nipatrees", 0xffc0dca8, 0xff487838, Mark_t::Trees},
    {"Casuarina", 0xffc4dcb0, 0xff406838, Mark_t::Trees},
    {"Eucalyptus", 0xffc8e0b8, 0xff588848, Mark_t::Trees},
    {"Mangrove", 0xffb0d0b0, 0xff306050, Mark_t::Trees},
    {"Filao", 0xffc0d8b0, 0xff386838, Mark_t::Trees},
    {"Bushes", 0xffd0e4b8, 0xff608048, Mark_t::Dots},
    {"Deciduous", 0xffc8e4a8, 0xff508838, Mark_t::Trees},
    {"Conifer", 0xffb0d098, 0xff285828, Mark_t::Trees},
    {"Wooded", 0xffc0dca0, 0xff407838, Mark_t::TightDots},
    {"Lavaflow", 0xffd8c8c0, 0xff806058, Mark_t::CrossHatch},
    {"Paddy", 0xffd8ecc0, 0xff6898a0, Mark_t::Rows},
    {"Coralreef", 0x00000000, 0xffd07050, Mark_t::Waves},
    {"MarineGlacier", 0xffeef6ff, 0xff88a8c8, Mark_t::Hatch},
    {"MarineWetland", 0xffd0e8d8, 0xff408878, Mark_t::Tufts},
    {"Airport_Hotspot", 0x00000000, 0xffe03030, Mark_t::CrossHatch},
};

// Draws in the pen and brush that the caller has set. The marks are laid out so that copies of the
// tile placed side by side join without a visible seam.
void DrawMarks(QPainter& painter, Mark_t kind)
{
    const int s = gcTextureSide;
    switch (kind)
    {
    case Mark_t::Dots:
        // The one pixel wide pen adds to the rectangle's size, so each dot covers 2 × 2 pixels,
        // here 3 to 4 both ways. The second dot is half a tile further right and down, which
        // staggers the rows when tiled.
        painter.drawRect(3, 3, 1, 1);
        painter.drawRect(11, 11, 1, 1);
        break;
    case Mark_t::TightDots:
        // Dots start at 1, 5, 9 and 13; the step of 4 divides 16, so the spacing stays even across
        // tile edges.
        for (int y = 1; y < s; y += 4)
            for (int x = 1; x < s; x += 4)
                painter.drawRect(x, y, 1, 1);
        break;
    case Mark_t::Hatch:
        // The lines rise to the right along x + y = 0, 8, 16 and 24. The first touches only the
        // corner pixel, yet without it the line that runs through the neighbouring tiles would
        // have a gap there.
        for (int offset = -s; offset < s; offset += 8)
            painter.drawLine(offset, s, offset + s, 0);
        break;
    case Mark_t::CrossHatch:
        for (int offset = -s; offset < s; offset += 8)
        {
            painter.drawLine(offset, s, offset + s, 0);
            // The falling lines follow x - y = offset, with the same spacing of 8, so the two sets
            // form a regular lattice.
            painter.drawLine(offset, 0, offset + s, s);
        }
        break;
    case Mark_t::Rows:
        // Rows 4 and 12 are 8 apart, and so are row 12 and row 4 of the tile below.
        painter.drawLine(0, 4, s, 4);
        painter.drawLine(0, 12, s, 12);
        break;
    case Mark_t::Waves:
        // Each wave has the same height at x = 0 and x = 16, so it runs on into the next tile; the
        // second is the first moved down by 8.
        painter.drawPolyline(QPolygonF(
            {QPointF(0, 6), QPointF(4, 4), QPointF(8, 6), QPointF(12, 4), QPointF(16, 6)}));
        painter.drawPolyline(QPolygonF(
            {QPointF(0, 14), QPointF(4, 12), QPointF(8, 14), QPointF(12, 12), QPointF(16, 14)}));
        break;
    case Mark_t::Trees:
        // Two filled triangles, the second moved by 8 both ways to stagger the trees.
        painter.drawPolygon(QPolygonF({QPointF(4, 1), QPointF(7, 7), QPointF(1, 7)}));
        painter.drawPolygon(QPolygonF({QPointF(12, 9), QPointF(15, 15), QPointF(9, 15)}));
        break;
    case Mark_t::Tufts:
        // Three strokes spread from one tip at (4, 4) down to y = 7; the other tuft is the same
        // shape moved by 8 both ways.
        painter.drawLine(2, 7, 4, 4);
        painter.drawLine(4, 7, 4, 4);
        painter.drawLine(6, 7, 4, 4);
        painter.drawLine(10, 15, 12, 12);
        painter.drawLine(12, 15, 12, 12);
        painter.drawLine(14, 15, 12, 12);
        break;
    }
}

QImage TextureImage(const Texture_t& texture)
{
    QImage image(gcTextureSide, gcTextureSide, QImage::Format_ARGB32);
    // Filling replaces the unset pixels of a new image. fromRgba keeps the alpha, which the QColor
    // constructor taking a QRgb ignores, so a background of 0x00000000 stays transparent.
    image.fill(QColor::fromRgba(texture.background));
    QPainter painter(&image);
    painter.setPen(QColor::fromRgba(texture.mark));
    // Lines need only the pen; the brush fills the inside of dots and trees in the same colour.
    painter.setBrush(QColor::fromRgba(texture.mark));
    DrawMarks(painter, texture.kind);
    return image;
}

// A stencil: opaque black where the line shows, transparent elsewhere; width × height pixels
// of which the marks fill the rectangles given.
struct LinePattern_t
{
    const char* name;
    int width;
    int height;
    // Rows with fewer than three rectangles leave the rest default-built, and such a QRect is
    // invalid, which the drawing loop relies on to skip it.
    QRect marks[3];
};

// Each image is one period of the line: 5 of 8 columns filled give a dash of 5 pixels and a gap of
// 3. Rectangles must stay inside their row's width and height, as they are written pixel by pixel.
const LinePattern_t gcLinePatterns[] = {
    {"generic_mrn_brdr_style", 8, 8, {QRect(0, 0, 5, 8)}},
    {"lg_dot_style", 8, 8, {QRect(2, 2, 4, 4)}},
    {"ovrhd_cable_style", 8, 8, {QRect(0, 0, 8, 2), QRect(3, 2, 2, 6)}},
    {"sm_dot_style", 4, 4, {QRect(1, 1, 2, 2)}},
    {"sub_cable_style", 8, 8, {QRect(0, 0, 4, 4), QRect(4, 4, 4, 4)}},
    {"sub_pipeline_style", 8, 8, {QRect(0, 0, 6, 8)}},
    {"fish_stakes_style", 6, 6, {QRect(2, 0, 2, 6)}},
    {"s_pipea_style", 8, 8, {QRect(0, 0, 3, 8), QRect(5, 0, 1, 8)}},
    {"sub_cable_brdr_style", 8, 8, {QRect(0, 0, 4, 8), QRect(6, 0, 1, 8)}},
    {"restrict_style", 8, 8, {QRect(0, 0, 4, 8), QRect(4, 3, 4, 2)}},
    {"intl_bndry_land_style", 10, 10, {QRect(0, 0, 6, 10), QRect(8, 0, 1, 10)}},
    {"sea_baseline_style", 8, 8, {QRect(0, 0, 7, 8)}},
    {"seaward_limit_terr_style", 10, 10, {QRect(0, 0, 4, 10), QRect(6, 0, 2, 10)}},
};

QImage LinePatternImage(const LinePattern_t& pattern)
{
    QImage image(pattern.width, pattern.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // QRect's right and bottom are inclusive, hence <=: QRect(2, 2, 4, 4) fills columns and rows 2
    // to 5.
    for (const QRect& mark : pattern.marks)
        for (int y = mark.top(); mark.isValid() && y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x)
                image.setPixel(x, y, qRgba(0, 0, 0, 255));
    return image;
}

// Reports a failure on stderr and returns false rather than ending the program, so the caller can
// go on with the other images.
bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
}
} // namespace

// Exits with 0 when all images are written, 1 when a folder or an image fails, and 2 on a wrong
// argument count.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: map_style_image_gen <resource folder>\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parents and succeeds for folders that exist, so the program can
    // run again over its earlier output.
    if (!resources.mkpath(QStringLiteral("Textures")) ||
        !resources.mkpath(QStringLiteral("Brushes")))
        return 1;
    const QDir textures(resources.filePath(QStringLiteral("Textures")));
    const QDir brushes(resources.filePath(QStringLiteral("Brushes")));
    bool written = true;
    // Save stands left of && so that it runs even after a failure; with the operands swapped, the
    // first failure would skip all later images. The line patterns below follow the same rule.
    for (const Texture_t& texture : gcTextures)
        written = Save(TextureImage(texture), textures,
                       QStringLiteral("MAP_Texture_") + QString::fromLatin1(texture.name)) &&
                  written;
    for (const LinePattern_t& pattern : gcLinePatterns)
        written =
            Save(LinePatternImage(pattern), brushes, QString::fromLatin1(pattern.name)) && written;
    return written ? 0 : 1;
}
