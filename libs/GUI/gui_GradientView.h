#pragma once
// A widget that paints a vertical two-colour gradient, optionally in a rounded rectangle
// with an outline, and one-pixel lines along any of its edges. Every colour is a colour or
// a hexadecimal colour text (gui::colorFromHexString); a colour, where set, wins over the
// text of the same role.
//
// Setting one of the display properties (the start and end colours and texts, the top and
// bottom line colours and texts, the corner radius and the two opacities) drops the
// gradient and schedules a repaint; the left and right line colours and texts and the
// stroke colour show at the next repaint.
//
// Drawn as the unflipped original: the start colour and the top line at the top. Edge
// lines are placed in the rectangle R (the bounds, inset by 0.5 with a stroke) of size
// (w, h) measured from the bounds' origin: top (0, h − 1, w, 1) counted from the bottom,
// which is (0, H − h, w, 1) from the top for a widget of height H; bottom at H − 1 from the
// top; left and right at x 0 and w − 1, h high, ending at the bottom edge.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace gui
{
class GUIGradientView : public QWidget
{
public:
    explicit GUIGradientView(QWidget* parent = nullptr);

    // The observed property names, in order.
    const QStringList& propertiesForDisplay() const { return mPropertiesForDisplay; }

    // Drops the gradient and schedules a repaint.
    void invalidateGradient();

    std::optional<QColor> startColor() const { return mStartColor; }
    void setStartColor(const std::optional<QColor>& colour);
    std::optional<QColor> endColor() const { return mEndColor; }
    void setEndColor(const std::optional<QColor>& colour);
    std::optional<QColor> topLineColor() const { return mTopLineColor; }
    void setTopLineColor(const std::optional<QColor>& colour);
    std::optional<QColor> bottomLineColor() const { return mBottomLineColor; }
    void setBottomLineColor(const std::optional<QColor>& colour);
    std::optional<QColor> leftLineColor() const { return mLeftLineColor; }
    void setLeftLineColor(const std::optional<QColor>& colour) { mLeftLineColor = colour; }
    std::optional<QColor> rightLineColor() const { return mRightLineColor; }
    void setRightLineColor(const std::optional<QColor>& colour) { mRightLineColor = colour; }
    std::optional<double> cornerRadius() const { return mCornerRadius; }
    void setCornerRadius(const std::optional<double>& radius);
    std::optional<QColor> strokeColor() const { return mStrokeColor; }
    void setStrokeColor(const std::optional<QColor>& colour) { mStrokeColor = colour; }

    // Null texts are unset.
    QString startColorString() const { return mStartColorString; }
    void setStartColorString(const QString& text);
    QString endColorString() const { return mEndColorString; }
    void setEndColorString(const QString& text);
    QString topLineColorString() const { return mTopLineColorString; }
    void setTopLineColorString(const QString& text);
    QString bottomLineColorString() const { return mBottomLineColorString; }
    void setBottomLineColorString(const QString& text);
    QString leftLineColorString() const { return mLeftLineColorString; }
    void setLeftLineColorString(const QString& text) { mLeftLineColorString = text; }
    QString rightLineColorString() const { return mRightLineColorString; }
    void setRightLineColorString(const QString& text) { mRightLineColorString = text; }
    // Opacities (0 to 1) given to the colours of the start and end texts.
    std::optional<double> startColorAlpha() const { return mStartColorAlpha; }
    void setStartColorAlpha(const std::optional<double>& alpha);
    std::optional<double> endColorAlpha() const { return mEndColorAlpha; }
    void setEndColorAlpha(const std::optional<double>& alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Gradient_t
    {
        QColor start;
        QColor end;
    };

    // What an observed change does.
    void DisplayPropertyChanged();
    std::optional<Gradient_t> MakeGradient() const;

    std::optional<Gradient_t> mGradient;
    std::optional<QColor> mStartColor;
    std::optional<QColor> mEndColor;
    std::optional<QColor> mTopLineColor;
    std::optional<QColor> mBottomLineColor;
    std::optional<QColor> mLeftLineColor;
    std::optional<QColor> mRightLineColor;
    std::optional<double> mCornerRadius;
    std::optional<QColor> mStrokeColor;
    QString mStartColorString;
    QString mEndColorString;
    QString mTopLineColorString;
    QString mBottomLineColorString;
    QString mLeftLineColorString;
    QString mRightLineColorString;
    std::optional<double> mStartColorAlpha;
    std::optional<double> mEndColorAlpha;
    QStringList mPropertiesForDisplay;
};
} // namespace gui
