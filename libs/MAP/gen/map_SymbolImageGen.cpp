// Draws the map point symbols ("Points/0" to "Points/162", "Points/noaa/1" to
// "Points/noaa/129") and the road shields ("Shields/0" to "Shields/8") as 24 × 24 RGBA PNG
// files below the given folder. The drawing rules, and the key colours of the templates that
// the map display recolours, are in docs/map-symbol-images.md.
// Usage: map_symbol_image_gen <output folder>

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace
{
constexpr int gcSide = 24;
constexpr int gcPointImages = 163;
constexpr int gcNoaaImages = 129;
constexpr int gcShields = 9;
const QColor gcOutline(0x20, 0x20, 0x20);

// The key colours (docs/map-symbol-images.md).
const QColor gcKeyMagenta(0xFF, 0x00, 0xFF);
const QColor gcKeyBlue(0x00, 0x00, 0xFF);
const QColor gcKeyDarkRed(0x80, 0x00, 0x00);
const QColor gcKeyYellow(0xFF, 0xFF, 0x00);
const QColor gcKeyCyan(0x00, 0xFF, 0xFF);
const QColor gcKeyRed(0xFF, 0x00, 0x00);
const QColor gcKeyGreen(0x00, 0xFF, 0x00);

// The light templates, the buoy templates and the danger templates by image index.
const std::set<int> gcLightTemplates = {271};
const std::set<int> gcBuoyTemplates = {152, 160, 272, 273, 274, 275, 276, 277, 278, 290};
const std::set<int> gcDangerTemplates = {102, 103, 104, 105, 107, 112, 122,
                                         129, 130, 131, 132, 133, 136};
// Lights of one colour: the light colour row and the default light.
const std::map<int, QColor> gcColouredLights = {
    {114, QColor(0xF4, 0xF4, 0xF4)}, {115, QColor(0xD0, 0x20, 0x20)},
    {116, QColor(0x20, 0xA0, 0x30)}, {117, QColor(0xF4, 0xF4, 0xF4)},
    {118, QColor(0x20, 0x50, 0xD0)}, {119, QColor(0xF0, 0xE0, 0x20)},
    {138, QColor(0x80, 0x30, 0xC0)}, {139, QColor(0xF0, 0xA8, 0x00)},
    {140, QColor(0xF0, 0x70, 0x10)}};
// Buoys of fixed colours: the default table's buoy images and the two buoy templates that are
// never recoloured.
const std::set<int> gcPlainBuoys = {83, 85, 86, 88, 90, 92, 93, 95, 97, 98, 100};

QImage NewImage()
{
    QImage image(gcSide, gcSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A light flare: a teardrop from the base point upwards, with a dot at its base.
void Flare(QPainter& painter, const QColor& fill, const QColor& outline, const QColor& dot,
           const QPointF& base, double height)
{
    const QPolygonF drop({base, base + QPointF(-height / 3, -height * 0.6),
                          base + QPointF(0, -height), base + QPointF(height / 3, -height * 0.6)});
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawPolygon(drop);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawRect(QRectF(base.x() - 1, base.y() - 2, 2, 2));
}

// A buoy body of four bands from top to bottom, its shape chosen by the index.
void Buoy(QPainter& painter, int index, const QColor bands[4])
{
    const int shape = index % 3;
    QPolygonF body;
    if (shape == 0)
        body = QPolygonF({{8, 10}, {16, 10}, {16, 22}, {8, 22}});
    else if (shape == 1)
        body = QPolygonF({{12, 9}, {17, 22}, {7, 22}});
    else
        body = QPolygonF({{10, 9}, {14, 9}, {18, 22}, {6, 22}});
    for (int band = 0; band < 4; ++band)
    {
        painter.save();
        painter.setClipRect(QRectF(0, 9 + band * 3.25, gcSide, 3.25));
        painter.setPen(Qt::NoPen);
        painter.setBrush(bands[band]);
        painter.drawPolygon(body);
        painter.restore();
    }
    painter.setPen(QPen(gcOutline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(body);
}

// A star of eight points: blue ring, green body, red centre.
void Danger(QPainter& painter, int index)
{
    QPolygonF star;
    for (int k = 0; k < 16; ++k)
    {
        const double radius = k % 2 == 0 ? 10.5 : 5.5 + (index % 3);
        const double angle = k * 3.14159265358979 / 8;
        star << QPointF(12 + radius * std::sin(angle), 12 - radius * std::cos(angle));
    }
    painter.setPen(QPen(gcKeyBlue, 2));
    painter.setBrush(gcKeyGreen);
    painter.drawPolygon(star);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gcKeyRed);
    painter.drawRect(QRectF(10, 10, 4, 4));
}

void Number(QPainter& painter, const QRectF& box, int value, const QColor& colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(value >= 100 ? 8 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, QString::number(value));
}

// Any other symbol: a rounded square of the index's hue with its number.
void Badge(QPainter& painter, int index)
{
    const QColor fill = QColor::fromHsv(index * 47 % 360, 150, 200);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(gcOutline, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    Number(painter, QRectF(1, 1, 22, 22), index, Qt::white);
}

QImage Point(int index)
{
    QImage image = NewImage();
    QPainter painter(&image);
    // Templates are drawn without antialiasing, so that their key colours stay exact.
    if (gcLightTemplates.count(index) != 0)
        Flare(painter, gcKeyMagenta, gcKeyBlue, gcKeyDarkRed, QPointF(12, 22), 20);
    else if (gcBuoyTemplates.count(index) != 0)
    {
        const QColor bands[4] = {gcKeyYellow, gcKeyCyan, gcKeyRed, gcKeyGreen};
        Buoy(painter, index, bands);
        Flare(painter, gcKeyMagenta, gcKeyBlue, gcKeyDarkRed, QPointF(12, 9), 8);
    }
    else if (gcDangerTemplates.count(index) != 0)
        Danger(painter, index);
    else if (gcColouredLights.count(index) != 0)
    {
        const QColor& colour = gcColouredLights.at(index);
        Flare(painter, colour, gcOutline, gcOutline, QPointF(12, 22), 20);
    }
    else if (gcPlainBuoys.count(index) != 0)
    {
        const QColor fill = QColor::fromHsv(index * 47 % 360, 200, 220);
        const QColor bands[4] = {fill, fill, fill.darker(140), fill.darker(140)};
        Buoy(painter, index, bands);
    }
    else
        Badge(painter, index);
    return image;
}

// Shield i: a road sign outline in the shield's colours.
QImage Shield(int index)
{
    static const QColor fills[gcShields] = {
        QColor(0x20, 0x40, 0xA0), QColor(0xF4, 0xF4, 0xF4), QColor(0xF4, 0xF4, 0xF4),
        QColor(0x20, 0x80, 0x40), QColor(0xE0, 0xB0, 0x20), QColor(0xA0, 0x20, 0x20),
        QColor(0x20, 0x40, 0xA0), QColor(0x20, 0x80, 0x40), QColor(0x60, 0x60, 0x60)};
    QImage image = NewImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(gcOutline, 1));
    painter.setBrush(fills[index]);
    if (index == 0 || index == 6)
        painter.drawPolygon(QPolygonF({{3, 3}, {21, 3}, {21, 12}, {12, 22}, {3, 12}}));
    else if (index == 2)
        painter.drawEllipse(QRectF(2.5, 5.5, 19, 13));
    else if (index == 1)
        painter.drawPolygon(QPolygonF({{4, 3}, {20, 3}, {22, 10}, {12, 22}, {2, 10}}));
    else
        painter.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
    return image;
}

bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (image.save(path, "png"))
        return true;
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: map_symbol_image_gen <output folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QDir folder(QString::fromLocal8Bit(argv[1]));
    const QDir points(folder.filePath(QStringLiteral("Points")));
    const QDir noaa(folder.filePath(QStringLiteral("Points/noaa")));
    const QDir shields(folder.filePath(QStringLiteral("Shields")));
    if (!folder.mkpath(QStringLiteral("Points/noaa")) || !folder.mkpath(QStringLiteral("Shields")))
        return 1;
    bool written = true;
    for (int i = 0; i < gcPointImages; ++i)
        written = Save(Point(i), points, QString::number(i)) && written;
    for (int i = 1; i <= gcNoaaImages; ++i)
        written = Save(Point(gcPointImages - 1 + i), noaa, QString::number(i)) && written;
    for (int i = 0; i < gcShields; ++i)
        written = Save(Shield(i), shields, QString::number(i)) && written;
    return written ? 0 : 1;
}
