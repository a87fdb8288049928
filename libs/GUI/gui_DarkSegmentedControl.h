#pragma once
// A segmented control for dark panels: checkable segments in an exclusive button group, each
// filled with its cell's gradient (the selected or the deselected pair of colours) and
// labelled in light text, in a rounded white-0.3 body with a white-0.1 outline and dividers.
// Segment i starts 1 px after the end of segment i − 1.

#include <QButtonGroup>
#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

namespace gui
{
// The x of each divider line for segments of these widths: after each but the last,
// s += width + 1, a line at s + 0.5.
std::vector<double> segmentDividerPositions(const std::vector<double>& widths);

// Draws one segment: a vertical gradient from the top to the bottom colour of the selected
// or deselected pair, then the label as on a dark background.
class GUICustomSegmentedCell
{
public:
    QColor deselectedTopColor() const { return mDeselectedTopColor; }
    void setDeselectedTopColor(const QColor& color) { mDeselectedTopColor = color; }
    QColor deselectedBottomColor() const { return mDeselectedBottomColor; }
    void setDeselectedBottomColor(const QColor& color) { mDeselectedBottomColor = color; }
    QColor selectedTopColor() const { return mSelectedTopColor; }
    void setSelectedTopColor(const QColor& color) { mSelectedTopColor = color; }
    QColor selectedBottomColor() const { return mSelectedBottomColor; }
    void setSelectedBottomColor(const QColor& color) { mSelectedBottomColor = color; }

    void drawSegment(QPainter& painter, const QRectF& frame, const QString& label,
                     bool selected) const;

private:
    QColor mDeselectedTopColor;
    QColor mDeselectedBottomColor;
    QColor mSelectedTopColor;
    QColor mSelectedBottomColor;
};

class GUIDarkSegmentedControl : public QWidget
{
public:
    explicit GUIDarkSegmentedControl(QWidget* parent = nullptr);
    ~GUIDarkSegmentedControl() override;

    // Replaces the segments; each is as wide as its label needs until given a width. A segment
    // index out of range throws glo::OutOfRange_t.
    void setSegments(const QStringList& labels);
    int segmentCount() const;
    void setWidthForSegment(double width, int segment);
    double widthForSegment(int segment) const;
    // -1 for none.
    int selectedSegment() const;
    void setSelectedSegment(int segment);

    GUICustomSegmentedCell& cell() { return mCell; }
    QButtonGroup& buttonGroup() { return mGroup; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Segment_t;
    class Overlay_t;
    Segment_t& segmentAt(int segment) const;
    std::vector<double> widths() const;
    void layoutSegments();
    void paintOverlay(QPainter& painter) const;

    GUICustomSegmentedCell mCell;
    QButtonGroup mGroup;
    std::vector<Segment_t*> mSegments;
    Overlay_t* mOverlay;
};
} // namespace gui
