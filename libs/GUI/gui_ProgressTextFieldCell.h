#pragma once
// A table cell that shows an item's icon and name and, while the item's task is under way
// (percentage below 100), a progress bar behind the name. Its value is a text alone, or a
// map with "NameKey" (text), "ProgressKey" (percentage) and "ImageKey" (QImage).

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVariant>

#include <cstdint>

class QPainter;

namespace gui
{
inline constexpr std::uint32_t gcNoProgress = 100;

class GUIProgressTextFieldCell
{
public:
    enum ControlSize_t
    {
        eRegularControlSize = 0,
        eSmallControlSize = 1
    };

    // A map sets the percentage (when "ProgressKey" is there), the icon (none when absent),
    // the control size and the text; a text sets the text alone; anything else is ignored.
    void setObjectValue(const QVariant& value);
    void setStringValue(const QString& text) { mText = text; }
    QString stringValue() const { return mText; }
    std::uint32_t progressPercentage() const { return mProgressPercentage; }
    ControlSize_t controlSize() const { return mControlSize; }
    const QImage& image() const { return mImage; }
    void setImage(const QImage& image) { mImage = image; }

    // A selected row's dark background tints the bar's track.
    void setDarkBackground(bool flag) { mDarkBackground = flag; }
    // Filled behind the icon when set.
    void setBackgroundColor(const QColor& colour) { mBackgroundColor = colour; }

    // The icon 3 px in, centred vertically (truncated); the text after it and 3 px more.
    void divideFrame(const QRect& cellFrame, QRect& imageFrame, QRect& textFrame) const;
    // Where an editor of the text goes: the text frame.
    QRect editFrame(const QRect& cellFrame) const;
    void drawWithFrame(QPainter& painter, const QRect& cellFrame) const;

private:
    std::uint32_t mProgressPercentage = gcNoProgress;
    QImage mImage;
    QString mText;
    ControlSize_t mControlSize = eRegularControlSize;
    bool mDarkBackground = false;
    QColor mBackgroundColor;
};
} // namespace gui
