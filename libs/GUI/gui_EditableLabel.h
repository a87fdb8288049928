#pragma once
// A line edit that looks like a plain label until it takes the focus: it then edits as a
// framed white field with black text in the system font 5 pt smaller than the label's, and
// returns to its label look, in the system font of the label's size, when editing ends.

#include <QColor>
#include <QLineEdit>

namespace gui
{
class GUIEditableLabel : public QLineEdit
{
public:
    explicit GUIEditableLabel(QWidget* parent = nullptr);

    // Records the label look: call once it is set up (palette, frame, font).
    void awakeFromNib();
    // Restores the label look and gives up the focus; run when editing finishes.
    void textDidEndEditing();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void becomeFirstResponder();

    QColor mOrigBgColor;
    QColor mOrigTextColor;
    bool mOrigDrawsBackground = false;
    bool mOrigBezeled = false;
    double mOrigFontSize = 0;
};
} // namespace gui
