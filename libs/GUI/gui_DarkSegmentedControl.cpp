/*
 * Builds a segmented control from checkable child buttons in an exclusive group, whose ids are the
 * segment indices. Painting goes from back to front: the control fills its rounded body, each
 * segment draws its gradient and label through the one shared cell, and a transparent overlay adds
 * outline and dividers. Segment widths drive layout, size hint and divider positions alike, with
 * one pixel added after each segment. A change of labels or widths must therefore lay out the
 * segments again and announce the new size hint.
 */
#include "GUI/gui_DarkSegmentedControl.h"

#include "GLO/glo_Exception.h"

#include <QAbstractButton>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace gui
{
namespace
{
constexpr double gcBodyRadius = 4;
constexpr double gcBodyWhite = 0.3;
constexpr double gcLineWhite = 0.1;
// Labels on a dark background.
constexpr double gcLabelWhite = 0.9;
constexpr double gcLabelPadding = 16;
constexpr int gcControlHeight = 24;

QColor SegmentWhite(double white)
{
    const auto level = static_cast<float>(white);
    return QColor::fromRgbF(level, level, level, 1.0f);
}

QPainterPath BodyPath(const QRectF& bounds)
{
    QPainterPath path;
    // The half-pixel inset keeps a one-pixel outline wholly inside the bounds, on whole pixels.
    path.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), gcBodyRadius, gcBodyRadius);
    return path;
}
} // namespace

std::vector<double> segmentDividerPositions(const std::vector<double>& widths)
{
    std::vector<double> positions;
    double s = 0;
    // Writing i + 1 < size, not i < size - 1, keeps an empty list from wrapping round. Widths 50,
    // 60 and 40 give 51.5 and 112.5; the last segment has no divider after it.
    for (std::size_t i = 0; i + 1 < widths.size(); ++i)
    {
        s += widths[i] + 1;
        positions.push_back(s + 0.5);
    }
    return positions;
}

void GUICustomSegmentedCell::drawSegment(QPainter& painter, const QRectF& frame,
                                         const QString& label, bool selected) const
{
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    gradient.setColorAt(0, selected ? mSelectedTopColor : mDeselectedTopColor);
    gradient.setColorAt(1, selected ? mSelectedBottomColor : mDeselectedBottomColor);
    painter.fillRect(frame, gradient);
    painter.setPen(SegmentWhite(gcLabelWhite));
    painter.drawText(frame, Qt::AlignCenter, label);
}

// One segment: a checkable button that its control's cell draws.
class GUIDarkSegmentedControl::Segment_t : public QAbstractButton
{
public:
    Segment_t(GUIDarkSegmentedControl& control, const QString& label)
        : QAbstractButton(&control), mControl(control)
    {
        setText(label);
        setCheckable(true);
    }

    double width = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Clipped to the control's body, so the ends keep its round corners.
        painter.setClipPath(BodyPath(QRectF(mControl.rect())).translated(-pos()));
        mControl.mCell.drawSegment(painter, rect(), text(), isChecked());
    }

private:
    GUIDarkSegmentedControl& mControl;
};

// Draws the outline and the dividers over the segments.
class GUIDarkSegmentedControl::Overlay_t : public QWidget
{
public:
    explicit Overlay_t(GUIDarkSegmentedControl& control) : QWidget(&control), mControl(control)
    {
        // The overlay covers every segment, so without this it would take their clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        mControl.paintOverlay(painter);
    }

private:
    GUIDarkSegmentedControl& mControl;
};

GUIDarkSegmentedControl::GUIDarkSegmentedControl(QWidget* parent)
    : QWidget(parent), mOverlay(new Overlay_t(*this))
{
    // The interface file's colours: a dark button's gradient, darker when selected.
    mCell.setDeselectedTopColor(SegmentWhite(0.29));
    mCell.setDeselectedBottomColor(SegmentWhite(0.15));
    mCell.setSelectedTopColor(SegmentWhite(0.12));
    mCell.setSelectedBottomColor(SegmentWhite(0.2));
    // Checking one segment unchecks the previous one, which setSelectedSegment relies on.
    mGroup.setExclusive(true);
    // The overlay is the connection's context object, so the connection ends when the overlay is
    // destroyed.
    QObject::connect(&mGroup, &QButtonGroup::idToggled, mOverlay, [this] { mOverlay->update(); });
}

// Segments and overlay are child widgets, which QWidget deletes.
GUIDarkSegmentedControl::~GUIDarkSegmentedControl() = default;

void GUIDarkSegmentedControl::setSegments(const QStringList& labels)
{
    // Deleting a button also takes it out of the group, so the old ids become free and the
    // selection is lost.
    for (Segment_t* segment : mSegments)
        delete segment;
    mSegments.clear();
    for (const QString& label : labels)
    {
        auto* segment = new Segment_t(*this, label);
        segment->setObjectName(QStringLiteral("segment%1").arg(mSegments.size()));
        // A label 33.2 wide gives 49.2, rounded up to 50.
        segment->width = std::ceil(fontMetrics().horizontalAdvance(label) + gcLabelPadding);
        // The id is the list size before the push below, which makes it equal to the segment's
        // index.
        mGroup.addButton(segment, static_cast<int>(mSegments.size()));
        // Children added to a parent that is already visible stay hidden until shown.
        segment->show();
        mSegments.push_back(segment);
    }
    // New children are stacked on top, so the overlay has to be raised above them again.
    mOverlay->raise();
    layoutSegments();
    updateGeometry();
}

int GUIDarkSegmentedControl::segmentCount() const
{
    return static_cast<int>(mSegments.size());
}

GUIDarkSegmentedControl::Segment_t& GUIDarkSegmentedControl::segmentAt(int segment) const
{
    // Width access throws on a bad index, whereas setSelectedSegment ignores one.
    if (segment < 0 || segment >= segmentCount())
        throw glo::OutOfRange_t(__FILE__, __LINE__,
                                L"segment " + std::to_wstring(segment) + L" of " +
                                    std::to_wstring(segmentCount()));
    return *mSegments[static_cast<std::size_t>(segment)];
}

void GUIDarkSegmentedControl::setWidthForSegment(double width, int segment)
{
    segmentAt(segment).width = width;
    layoutSegments();
    updateGeometry();
}

double GUIDarkSegmentedControl::widthForSegment(int segment) const
{
    return segmentAt(segment).width;
}

int GUIDarkSegmentedControl::selectedSegment() const
{
    // Gives -1 while no segment is checked, as after setSegments.
    return mGroup.checkedId();
}

void GUIDarkSegmentedControl::setSelectedSegment(int segment)
{
    // No button has a negative id, so passing -1 leaves the selection as it is and does not clear
    // it.
    if (QAbstractButton* button = mGroup.button(segment))
        button->setChecked(true);
}

std::vector<double> GUIDarkSegmentedControl::widths() const
{
    std::vector<double> widths;
    for (const Segment_t* segment : mSegments)
        widths.push_back(segment->width);
    return widths;
}

QSize GUIDarkSegmentedControl::sizeHint() const
{
    double width = 0;
    for (const double w : widths())
        width += w + 1;
    // Widths 50, 60 and 40 add up to 153 with their gaps, and the closing pixel makes 154.
    return {static_cast<int>(std::ceil(width)) + 1, gcControlHeight};
}

void GUIDarkSegmentedControl::layoutSegments()
{
    double s = 0;
    for (Segment_t* segment : mSegments)
    {
        // The running position keeps its fraction and is cut only here, so rounding does not build
        // up: after a width of 50.4 the next segment starts at 51.4, placed at 51.
        segment->setGeometry(static_cast<int>(s), 0, static_cast<int>(std::lround(segment->width)),
                             height());
        s += segment->width + 1;
    }
    mOverlay->setGeometry(rect());
}

void GUIDarkSegmentedControl::resizeEvent(QResizeEvent*)
{
    // Segments take the control's height and the overlay its whole rectangle, so both follow a
    // resize; widths do not stretch.
    layoutSegments();
}

void GUIDarkSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This fill stays visible in the gaps and to the right of the last segment.
    painter.fillPath(BodyPath(rect()), SegmentWhite(gcBodyWhite));
}

void GUIDarkSegmentedControl::paintOverlay(QPainter& painter) const
{
    const QColor line = SegmentWhite(gcLineWhite);
    // Limits antialiasing to the rounded outline; the dividers are drawn with the painter's
    // earlier settings.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(BodyPath(rect()), QPen(line, 1));
    painter.restore();
    painter.setPen(QPen(line, 1));
    for (const double x : segmentDividerPositions(widths()))
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
}
} // namespace gui
