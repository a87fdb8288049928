// Draws the built-in waypoint symbol images ("wpt_0" to "wpt_253"), the folder icons
// ("folder_0" to "folder_16") and the direction arrows ("directions_0" to "directions_13") as
// 24 × 24 RGBA TIFF files into the given folder. The drawing rules are in
// docs/symbol-images.md. Usage: odb_symbol_image_gen <output folder>

#include "ODB/symbols/odb_SymbolNames.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <cmath>
#include <cstdio>
#include <map>

namespace
{
constexpr int gcSide = 24;
constexpr int gcFolderCount = 17;
constexpr int gcDirectionCount = 14;
const QColor gcBadge(0x4a, 0x5a, 0x6a);
const QColor gcOutline(0x20, 0x20, 0x20);

// An unknown or empty word gives the badge colour. Symbol relies on this to tell whether a name
// carries a colour, so no entry of the table may equal gcBadge.
QColor NamedColour(const QString& word)
{
    static const std::map<QString, QColor> colours = {
        {"Red", QColor(0xd0, 0x20, 0x20)},    {"Green", QColor(0x20, 0xa0, 0x30)},
        {"Blue", QColor(0x20, 0x50, 0xd0)},   {"White", QColor(0xf4, 0xf4, 0xf4)},
        {"Black", QColor(0x18, 0x18, 0x18)},  {"Amber", QColor(0xf0, 0xa8, 0x00)},
        {"Orange", QColor(0xf0, 0x70, 0x10)}, {"Violet", QColor(0x80, 0x30, 0xc0)}};
    const auto found = colours.find(word);
    return found != colours.end() ? found->second : gcBadge;
}

QImage NewImage()
{
    QImage image(gcSide, gcSide, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the background must be cleared before drawing.
    image.fill(Qt::transparent);
    return image;
}

void Text(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Longer text gets a smaller font to fit the icon: 13 pixels for one character, 10 for two, 8
    // for more. Qt substitutes another font where DejaVu Sans is not installed, and the images
    // then differ.
    font.setPixelSize(text.size() > 2 ? 8 : text.size() == 2 ? 10 : 13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

QColor TextColour(const QColor& fill)
{
    // Lightness is the mean of the largest and smallest channel. White gives 244 and gets dark
    // text; Amber gives (240 + 0) / 2 = 120 and gets white text.
    return fill.lightness() > 160 ? gcOutline : Qt::white;
}

// A shape of one or two colours ("Navaid, Green/Red": left half and right half).
void Shape(QPainter& painter, const QString& shape, const QStringList& colours)
{
    // A missing first colour becomes the badge colour, and a missing second one repeats the first,
    // which leaves the shape undivided.
    const QColor first = NamedColour(colours.value(0));
    const QColor second = colours.size() > 1 ? NamedColour(colours.value(1)) : first;
    QPainterPath path;
    const QRectF box(3, 3, 18, 18);
    // A word that matches no shape, such as "Circle" or "Navaid", ends in the last branch as a
    // circle.
    if (shape == "Diamond")
        path.addPolygon(QPolygonF({{12, 2}, {22, 12}, {12, 22}, {2, 12}, {12, 2}}));
    else if (shape == "Square" || shape == "Block")
        path.addRect(shape == "Block" ? QRectF(4, 6, 16, 14) : box);
    else if (shape == "Rectangle")
        path.addRect(QRectF(2, 7, 20, 10));
    else if (shape == "Oval")
        path.addEllipse(QRectF(2, 6, 20, 12));
    else if (shape == "Triangle")
        path.addPolygon(QPolygonF({{12, 3}, {22, 21}, {2, 21}, {12, 3}}));
    else if (shape == "Dot")
        path.addEllipse(QRectF(7, 7, 10, 10));
    else
        path.addEllipse(box);
    painter.setPen(QPen(gcOutline, 1));
    painter.setBrush(first);
    painter.drawPath(path);
    // The same path is drawn again, clipped to x from 12 on, so both halves share one outline.
    // Without the restore the clip would also cut text drawn later by the caller.
    if (second != first)
    {
        painter.save();
        painter.setClipRect(QRectF(12, 0, 12, 24));
        painter.setBrush(second);
        painter.drawPath(path);
        painter.restore();
    }
}

// The pole is two wide around x = 6, so the cloth starts at its right edge, x = 7.
void Flag(QPainter& painter, const QColor& colour)
{
    painter.setPen(QPen(gcOutline, 2));
    painter.drawLine(QPointF(6, 3), QPointF(6, 22));
    painter.setPen(QPen(gcOutline, 1));
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({{7, 3}, {21, 7}, {7, 12}}));
}

// The head is drawn after the needle and hides its upper end, which reaches into the circle from y
// = 14 to 12.
void Pin(QPainter& painter, const QColor& colour)
{
    painter.setPen(QPen(gcOutline, 2));
    painter.drawLine(QPointF(12, 12), QPointF(12, 22));
    painter.setPen(QPen(gcOutline, 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(6, 2, 12, 12));
}

// Initials of the words, or the first two letters of a single word.
QString Abbreviation(const QString& name)
{
    // Punctuation becomes a space and so separates words: "Car-Repair Shop" would give "CRS". A
    // single word keeps its case, at most three initials are taken, and an empty name gives empty
    // text.
    QString plain = name;
    plain.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 ]")), QStringLiteral(" "));
    const QStringList words = plain.split(' ', Qt::SkipEmptyParts);
    if (words.size() == 1)
        return words.front().left(2);
    QString initials;
    for (const QString& word : words)
        if (initials.size() < 3)
            initials += word.front().toUpper();
    return initials;
}

void Badge(QPainter& painter, const QString& text, const QColor& fill)
{
    painter.setPen(QPen(gcOutline, 1));
    painter.setBrush(fill);
    // A pen one wide centred on half coordinates covers whole pixels, which keeps the straight
    // edges sharp under antialiasing.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    Text(painter, QRectF(1, 1, 22, 22), text, TextColour(fill));
}

// Splits the name at its first ", " into a head that picks the drawing and a tail that mostly
// gives the colours. The special heads are tried first, then any name whose tail starts with a
// known colour, and what remains becomes a badge with initials.
QImage Symbol(const QString& name)
{
    QImage image = NewImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int comma = name.indexOf(QStringLiteral(", "));
    const QString head = comma < 0 ? name : name.left(comma);
    const QString tail = comma < 0 ? QString() : name.mid(comma + 2);
    const QStringList colours = tail.split('/');
    const QStringList headWords = head.split(' ');
    // A flag without a colour goes on to the badge at the end, while a pin without one is drawn in
    // the badge colour.
    if (head == "Flag" && !tail.isEmpty())
        Flag(painter, NamedColour(tail));
    else if (head == "Pin")
        Pin(painter, NamedColour(tail));
    else if (headWords.size() == 2 && (headWords[0] == "Letter" || headWords[0] == "Number"))
    {
        const QColor fill = NamedColour(tail);
        // The whole tail counts as one colour here. "Letter A, Red" would give a red square with a
        // white A.
        Shape(painter, headWords[0] == "Letter" ? "Square" : "Circle", {tail});
        Text(painter, QRectF(3, 3, 18, 18), headWords[1], TextColour(fill));
    }
    else if (head == "Contact")
    {
        Shape(painter, "Circle", {"Amber"});
        Text(painter, QRectF(3, 3, 18, 18), Abbreviation(tail), gcOutline);
    }
    else if (NamedColour(colours.value(0)) != gcBadge)
        Shape(painter, head.split(' ').front(), colours);
    else
        Badge(painter, Abbreviation(name), gcBadge);
    return image;
}

QImage Folder(int index)
{
    QImage image = NewImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Spreads the hues round the circle in steps of about 21 degrees: index 1 gives 21 and index
    // 16 gives 338.
    const QColor fill = QColor::fromHsv((index * 360 / gcFolderCount) % 360, 140, 220);
    painter.setPen(QPen(gcOutline, 1));
    // The darker tab comes first because the body, from y = 7.5, has to cover its lower edge.
    painter.setBrush(fill.darker(120));
    painter.drawRect(QRectF(2.5, 4.5, 8, 4));
    painter.setBrush(fill);
    painter.drawRect(QRectF(2.5, 7.5, 19, 13));
    Text(painter, QRectF(2, 8, 20, 12), QString::number(index), TextColour(fill));
    return image;
}

// Arrow i points i × 360/14 degrees clockwise from up.
QImage Direction(int index)
{
    QImage image = NewImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre must come before the rotation, or the arrow would swing
    // round the corner of the image. The farthest points lie about 10.4 from the centre, within
    // the 12 available at every angle.
    painter.translate(12, 12);
    painter.rotate(index * 360.0 / gcDirectionCount);
    painter.setPen(QPen(gcOutline, 1));
    painter.setBrush(QColor(0x20, 0x60, 0xc0));
    painter.drawPolygon(
        QPolygonF({{0, -10}, {8, -1}, {3, -1}, {3, 10}, {-3, 10}, {-3, -1}, {-8, -1}}));
    return image;
}

bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".tiff"));
    // Qt writes TIFF through an image format plugin; where that is absent, save fails and the path
    // is reported.
    if (image.convertToFormat(QImage::Format_ARGB32).save(path, "tiff"))
        return true;
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
}
} // namespace

// Returns 2 for a wrong number of arguments, 1 if the folder or an image could not be written, and
// 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: odb_symbol_image_gen <output folder>\n");
        return 2;
    }
    // Has to be set before the application object, which loads the platform plugin when
    // constructed. Offscreen lets the tool run without a display, and the application object is
    // needed to draw text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders too, and succeeds if the folder already exists.
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    bool written = true;
    // Save stands left of the && so that it runs even after a failure; with the operands swapped,
    // the first failure would skip the remaining images.
    for (int i = 0; i < odb::gcBuiltInSymbolCount; ++i)
        written = Save(Symbol(QString::fromWCharArray(odb::gcSymbolNames[i])), folder,
                       QStringLiteral("wpt_%1").arg(i)) &&
                  written;
    for (int i = 0; i < gcFolderCount; ++i)
        written = Save(Folder(i), folder, QStringLiteral("folder_%1").arg(i)) && written;
    for (int i = 0; i < gcDirectionCount; ++i)
        written = Save(Direction(i), folder, QStringLiteral("directions_%1").arg(i)) && written;
    return written ? 0 : 1;
}
