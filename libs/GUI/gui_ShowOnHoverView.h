#pragma once
// A view whose child widgets show only while the pointer is over it.

#include <QWidget>

#include <functional>

namespace gui
{
class GUIShowOnHoverView : public QWidget
{
public:
    using PointerSource_t = std::function<QPoint()>;

    explicit GUIShowOnHoverView(QWidget* parent = nullptr);

    // Hides the children: call once they are added.
    void awakeFromNib();
    // After a change of the view's area (run on each resize and move of the shown view):
    // hides the children unless the pointer is in the view.
    void updateTrackingAreas();
    void setSubviewsHidden(bool hidden);
    // The pointer lies in the view's rectangle on screen, edges included.
    bool mouseIsInBounds() const;
    // The pointer position in screen coordinates (QCursor::pos by default).
    void setPointerSource(PointerSource_t source);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    PointerSource_t mPointerSource;
};
} // namespace gui
