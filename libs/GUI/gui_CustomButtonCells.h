#pragma once
// Push buttons and pop-up buttons drawn by a GUIButtonRenderer, and their dark presets
// (white 0.29 to 0.15, corner radius 3, white 0.9 text, black outline). Titles are drawn in
// the renderer's text colour, dark grey when disabled.

#include "GUI/gui_ButtonRenderer.h"

#include <QComboBox>
#include <QPushButton>

namespace gui
{
// The sizes of a control; regular titles sit one pixel higher.
enum class ControlSize_t
{
    eRegular = 0,
    eSmall = 1,
    eMini = 2
};

// The title colour of a cell drawn by the renderer.
QColor cellTitleColor(const GUIButtonRenderer& renderer, bool enabled);
// Gives the renderer the dark look; a back button's bezel takes the back-arrow shape.
void setDarkLook(GUIButtonRenderer& renderer, bool isBackButton);

class GUICustomButtonCell : public QPushButton
{
public:
    explicit GUICustomButtonCell(const QString& title = {}, QWidget* parent = nullptr);

    GUIButtonRenderer& buttonRenderer() { return mButtonRenderer; }
    ControlSize_t controlSize() const { return mControlSize; }
    void setControlSize(ControlSize_t size) { mControlSize = size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Where the title goes; the back button moves it right.
    virtual QRectF titleFrame(const QRectF& frame) const;

private:
    GUIButtonRenderer mButtonRenderer;
    ControlSize_t mControlSize = ControlSize_t::eRegular;
};

class GUIDarkButtonCell : public GUICustomButtonCell
{
public:
    explicit GUIDarkButtonCell(const QString& title = {}, QWidget* parent = nullptr);
};

// The back-arrow bezel; 14 px wider than a plain button of the same title, the title 3 px
// further right.
class GUIDarkBackButtonCell : public GUICustomButtonCell
{
public:
    explicit GUIDarkBackButtonCell(const QString& title = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    QRectF titleFrame(const QRectF& frame) const override;
};

// A pop-up button; one that pulls down (a menu under a fixed title) draws no double arrow.
class GUICustomPopUpButtonCell : public QComboBox
{
public:
    explicit GUICustomPopUpButtonCell(QWidget* parent = nullptr);

    GUIButtonRenderer& buttonRenderer() { return mButtonRenderer; }
    bool pullsDown() const { return mPullsDown; }
    void setPullsDown(bool flag);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GUIButtonRenderer mButtonRenderer;
    bool mPullsDown = false;
};

class GUIDarkPopUpButtonCell : public GUICustomPopUpButtonCell
{
public:
    explicit GUIDarkPopUpButtonCell(QWidget* parent = nullptr);
};

// The two arrowheads of a pop-up button in the frame (before the bezel's inset): 5 wide, 4
// apart, pointing away from each other, their right ends 7 from the right edge.
QPainterPath popUpDoubleArrowPath(const QRectF& frame);
} // namespace gui
