/*
 * Fits text to widgets and retargets drops in trees and switches menu items. The fitting functions
 * share one measure: the text's bounding rectangle in the control's current font plus its contents
 * margins, compared with the frame. Font searches start large and step down until the text fits or
 * the minimum is reached. Because the measure reads the font from the control, a candidate font
 * has to be set on it before the clipping test; the title and text edit searches measure apart
 * from the widget and set the font once at the end.
 */
#include "GUI/gui_ControlAdditions.h"

#include "GUI/gui_GUIUtilities.h"

#include "WIN/win_DebugServer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include <cmath>

namespace gui
{
namespace
{
// The step of font sizes that shrink to fit, in points.
constexpr double scFontStep = 0.1;
// The flexible side of an optimal size.
constexpr double scFlexible = 10000.0;
// Sizes this close to the minimum count as the minimum (steps of 0.1 do not add up exactly).
constexpr double scSizeTolerance = 1e-6;
// Characters of a text that the clipping warning shows.
constexpr int scWarningTextLength = 25;

QString ControlText(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    // Other kinds of widget count as having no text, and SetControlText leaves them unchanged.
    return {};
}

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
}

QFont LabelFont(double pointSize)
{
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    return font;
}

QSizeF Margins(const QWidget* control)
{
    const QMargins m = control->contentsMargins();
    return QSizeF(m.left() + m.right(), m.top() + m.bottom());
}

QSizeF OptimalSize(const QWidget* control, const QRectF& bounds, int flags)
{
    const QRectF text =
        QFontMetricsF(control->font())
            .boundingRect(bounds, flags | Qt::AlignLeft | Qt::AlignTop, ControlText(control));
    return text.size() + Margins(control);
}
// The view shows a row for the item: every ancestor is expanded and no row is hidden.
bool HasRow(const QTreeView* view, const QModelIndex& item)
{
    if (!item.isValid())
        return false;
    // Walks up to the root. The item itself may be collapsed, but a collapsed ancestor or a hidden
    // row at any level takes its row away.
    for (QModelIndex at = item; at.isValid(); at = at.parent())
        if (view->isRowHidden(at.row(), at.parent()) || (at != item && !view->isExpanded(at)))
            return false;
    return true;
}
} // namespace

double setAutoSizedTitle(QWidget* control, const QString& title, double maximumFontSize,
                         double minimumFontSize, double padding)
{
    // Contents margins are not taken off here, so the caller's padding has to cover them.
    const double available = control->width() - padding;
    double size = maximumFontSize;
    // Stops at the minimum: below it the minimum is set anyway, and sizes of 0 and below
    // are no fonts.
    do
        size -= scFontStep;
    while (size > minimumFontSize + scSizeTolerance &&
           QFontMetricsF(LabelFont(size)).horizontalAdvance(title) > available);
    // Also catches a maximum at or below the minimum: with both at 9, the first step gives 8.9,
    // which is raised back to 9.
    if (size < minimumFontSize + scSizeTolerance)
        size = minimumFontSize;
    control->setFont(LabelFont(size));
    SetControlText(control, title);
    return size;
}

void sizeToFitWithAlignment(QWidget* control, unsigned alignment, double widthPadding,
                            double heightPadding)
{
    const QRect old = control->geometry();
    const QSize hint = control->sizeHint();
    // A hint of 60 by 20 with paddings 5 and 2 becomes 70 by 24; fractions are cut off.
    const QSize padded(static_cast<int>(hint.width() + 2 * widthPadding),
                       static_cast<int>(hint.height() + 2 * heightPadding));
    control->setGeometry(frameFromOldFrame(old, padded, alignment));
}

void autosizeFont(QWidget* control, double maximumFontSize, double minimumFontSize,
                  bool usesSingleLineMode, bool suppressClippingWarningLog)
{
    QFont font = control->font();
    font.setPointSizeF(maximumFontSize);
    control->setFont(font);
    // The bound is tested before the step, and the tolerance prevents one step too many when
    // repeated subtraction leaves the size a hair above the minimum.
    while (isTextClipping(control, usesSingleLineMode) &&
           font.pointSizeF() > minimumFontSize + scSizeTolerance)
    {
        font.setPointSizeF(font.pointSizeF() - scFontStep);
        control->setFont(font);
    }
    if (suppressClippingWarningLog || !isTextClipping(control, usesSingleLineMode))
        return;
    QString text = ControlText(control);
    if (text.size() > scWarningTextLength)
        text = text.left(scWarningTextLength) + QStringLiteral("...");
    win::Log(L"autosize font point size minimum reached, may have clipping for \"" +
             text.toStdWString() + L"\"");
}

bool isTextClipping(const QWidget* control, bool usesSingleLineMode)
{
    // Both sides include margins: text 90 wide with margins of 8 left and right needs 106, so it
    // clips in a control 100 wide.
    if (usesSingleLineMode)
        return optimalSizeWidthFlexible(control).width() > control->width();
    return optimalSizeHeightFlexible(control).height() > control->height();
}

QSizeF optimalSizeHeightFlexible(const QWidget* control)
{
    // Margins come off before wrapping and OptimalSize adds them back: a control 100 wide with
    // margins of 4 each side wraps at 92.
    const double width = control->width() - Margins(control).width();
    return OptimalSize(control, QRectF(0, 0, width, scFlexible), Qt::TextWordWrap);
}

QSizeF optimalSizeWidthFlexible(const QWidget* control)
{
    return OptimalSize(control, QRectF(0, 0, scFlexible, control->height()), Qt::TextSingleLine);
}

void setAutoSizedStringValue(QTextEdit* view, const QString& text, const QRectF& rect,
                             double minimumFontSize)
{
    QFont font = view->font();
    // A scratch document does the measuring, so the edit is not laid out again for each size. It
    // takes over the edit's document margin, which counts towards the height.
    QTextDocument layout;
    layout.setDocumentMargin(view->document()->documentMargin());
    layout.setPlainText(text);
    layout.setTextWidth(rect.width());
    // Each pass measures the current font and, on failure, prepares the next size. From 13 with
    // minimum 9.5 it measures 13, 12, 11 and 10, then leaves 9 unmeasured. A font set in pixels
    // reports point size -1, so with a minimum of 0 or more it is kept as it is.
    for (double size = font.pointSizeF(); size > minimumFontSize; size -= 1.0)
    {
        layout.setDefaultFont(font);
        // The laid-out height loses its fraction first: 40.8 fits a rectangle 40.5 high, while 41
        // does not fit one 41 high.
        if (std::trunc(layout.size().height()) < rect.height())
            break;
        font = LabelFont(size - 1.0);
    }
    view->setFont(font);
    view->setPlainText(text);
}

QModelIndex setDropOnItemForProposedItem(const QTreeView* view, const QModelIndex& item,
                                         int proposedChildIndex)
{
    if (!HasRow(view, item) || proposedChildIndex < 0)
        return {};
    int childIndex = proposedChildIndex;
    for (QModelIndex row = view->indexBelow(item); row.isValid(); row = view->indexBelow(row))
    {
        // indexBelow also visits grandchildren and the rows after the item's subtree; only direct
        // children count.
        if (row.parent() != item)
            continue;
        if (--childIndex <= 0)
            return row;
    }
    return {};
}

void setAllItemsEnabled(QMenu* menu, bool enabled)
{
    // Only the menu's own actions change: a submenu's entry is switched, the actions inside it are
    // not.
    for (QAction* action : menu->actions())
        if (!action->objectName().startsWith(u'_'))
            action->setEnabled(enabled);
}
} // namespace gui
