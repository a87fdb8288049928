#pragma once
// A transparent view that hands every mouse event to its delegate.

#include <QWidget>

class QEnterEvent;
class QMouseEvent;

namespace gui
{
class GUIEventViewProtocol
{
public:
    virtual ~GUIEventViewProtocol() = default;
    virtual void mouseMoved(QMouseEvent* event) = 0;
    virtual void mouseDown(QMouseEvent* event) = 0;
    virtual void mouseDragged(QMouseEvent* event) = 0;
    virtual void mouseEntered(QEnterEvent* event) = 0;
    virtual void mouseExited(QEvent* event) = 0;
    virtual void mouseUp(QMouseEvent* event) = 0;
};

// Moves are reported with no button held, drags with one; entry and exit follow the view's
// frame wherever it moves.
class GUIEventView : public QWidget
{
public:
    explicit GUIEventView(QWidget* parent = nullptr);

    // Not owned.
    void setDelegate(GUIEventViewProtocol* delegate) { mDelegate = delegate; }
    GUIEventViewProtocol* delegate() const { return mDelegate; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    GUIEventViewProtocol* mDelegate = nullptr;
};
} // namespace gui
