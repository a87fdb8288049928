#pragma once
// An image view that shows a photo cropped to fill its box, with an optional white border
// and a drop shadow, a grey hint while it is empty, and a double click that fires its action.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace gui
{
// The part of an image of the given size drawn into a target of the given size: the
// centred square of the shorter side, cut to the target's shape around its middle.
QRectF photoSourceRect(const QSizeF& imageSize, const QSizeF& targetSize);
// The photo's rectangle in a box: the whole bounds, or 4 px inside them with a border or
// a shadow.
QRectF photoTargetRect(const QRectF& bounds, bool insetForFrame);

class GUIPhotoBox : public QWidget
{
public:
    using Action_t = std::function<void(GUIPhotoBox&)>;

    explicit GUIPhotoBox(QWidget* parent = nullptr);

    const QImage& image() const { return mImage; }
    void setImage(const QImage& image);

    QString hint() const { return mHint; }
    void setHint(const QString& hint);
    // The hint label (object name "mHintField").
    QLabel& hintField() const { return *mHintField; }

    // Shadow on, border off when made.
    bool hasShadow() const { return mHasShadow; }
    void setHasShadow(bool flag);
    bool drawsBorder() const { return mDrawsBorder; }
    void setDrawsBorder(bool flag);

    // Fired once per double click.
    void setAction(Action_t action) { mAction = std::move(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHint();

    QImage mImage;
    QLabel* mHintField;
    QString mHint;
    bool mHasShadow = true;
    bool mDrawsBorder = false;
    Action_t mAction;
};
} // namespace gui
