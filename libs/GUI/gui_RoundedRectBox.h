#pragma once
// A box drawn as a rounded rectangle with a fill and a border colour.

#include <QColor>
#include <QWidget>

namespace gui
{
class GUIRoundedRectBox : public QWidget
{
public:
    explicit GUIRoundedRectBox(QWidget* parent = nullptr);

    // 7 when made.
    int cornerRadius() const { return mCornerRadius; }
    void setCornerRadius(int radius);
    QColor fillColor() const { return mFillColor; }
    void setFillColor(const QColor& colour);
    QColor borderColor() const { return mBorderColor; }
    void setBorderColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mCornerRadius = 7;
    QColor mFillColor = Qt::white;
    QColor mBorderColor = Qt::gray;
};
} // namespace gui
