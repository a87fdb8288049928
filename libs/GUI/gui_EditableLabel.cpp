/*
 * Switches a line edit between a recorded label look and a fixed editing look. awakeFromNib()
 * records the colours, frame and font size; gaining the focus applies the editing look, and the
 * editingFinished signal brings the recorded one back. Recording must come before the first focus,
 * or the defaults of the fields are restored instead.
 */
#include "GUI/gui_EditableLabel.h"

#include <QFontDatabase>

namespace gui
{
namespace
{
constexpr double gcEditFontShrink = 5;

// A size of 0 or less keeps the system font's own size. This covers a label font set in pixels,
// whose pointSizeF() is -1.
QFont SystemFont(double pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    return font;
}

void SetLook(QLineEdit& field, const QColor& background, const QColor& text, bool drawsBackground,
             bool bezeled, const QFont& font)
{
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, text);
    field.setPalette(palette);
    field.setAutoFillBackground(drawsBackground);
    field.setFrame(bezeled);
    field.setFont(font);
}
} // namespace

GUIEditableLabel::GUIEditableLabel(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, [this] { textDidEndEditing(); });
}

void GUIEditableLabel::awakeFromNib()
{
    mOrigBgColor = palette().color(QPalette::Base);
    mOrigTextColor = palette().color(QPalette::Text);
    mOrigDrawsBackground = autoFillBackground();
    mOrigBezeled = hasFrame();
    mOrigFontSize = font().pointSizeF();
}

void GUIEditableLabel::focusInEvent(QFocusEvent* event)
{
    becomeFirstResponder();
    QLineEdit::focusInEvent(event);
}

void GUIEditableLabel::becomeFirstResponder()
{
    // A 13 pt label edits at 8 pt.
    SetLook(*this, Qt::white, Qt::black, true, true, SystemFont(mOrigFontSize - gcEditFontShrink));
}

void GUIEditableLabel::textDidEndEditing()
{
    SetLook(*this, mOrigBgColor, mOrigTextColor, mOrigDrawsBackground, mOrigBezeled,
            SystemFont(mOrigFontSize));
    // Return finishes editing with the focus still here; a finish caused by losing the focus
    // leaves nothing to clear.
    if (hasFocus())
        clearFocus();
}
} // namespace gui
