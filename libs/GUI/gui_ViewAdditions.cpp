/*
 * Free functions that work on widgets handed in by the caller and keep no state of their own. The
 * screen conversions all rest on the top-level widget: convertPointToScreen and screenRect go
 * through convertRectToScreen, and so share its log message and fallback. The placement functions
 * use QWidget::move, which counts from the parent's corner, so the subview is expected to be a
 * child of the view.
 */
#include "GUI/gui_ViewAdditions.h"

#include "WIN/win_DebugServer.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace gui
{
namespace
{
// The handle is null until Qt has created the native window of the top-level widget.
bool HasWindow(const QWidget* view)
{
    return view->window()->windowHandle() != nullptr;
}

// The field stays enabled and so paints with the Active or Inactive colours; both get the chosen
// colour. It is read from the style's standard palette because the field's own Active colours may
// have been overwritten by an earlier call, and enabling could not bring them back.
void SetTextColour(QWidget* field, bool enabled)
{
    QPalette palette = field->palette();
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
    {
        const QColor colour = field->style()->standardPalette().color(group, role);
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
    }
    field->setPalette(palette);
}
} // namespace

QRectF convertRectToScreen(const QWidget* view, const QRectF& rect)
{
    const QWidget* top = view->window();
    // For a view at (10, 20) in a window whose corner is at (100, 50) on the screen, a rectangle
    // at (0, 0) lands at (10, 20) here and at (110, 70) in the end.
    const QRectF inWindow = rect.translated(view->mapTo(top, QPoint(0, 0)));
    if (!HasWindow(view))
    {
        win::Log(L"-[NSView convertRectToScreen:]: trying to get screen frame from view that "
                 L"has no window attached");
        return inWindow;
    }
    return inWindow.translated(top->mapToGlobal(QPoint(0, 0)));
}

QPointF convertPointToScreen(const QWidget* view, const QPointF& point)
{
    return convertRectToScreen(view, QRectF(point, QSizeF())).topLeft();
}

QRectF screenRect(const QWidget* view)
{
    return convertRectToScreen(view, QRectF(view->rect()));
}

QPointF convertPointFromScreen(const QWidget* window, const QPointF& point)
{
    return point - QPointF(window->mapToGlobal(QPoint(0, 0)));
}

void resizeWidthRelativeToView(QWidget* view, const QWidget* reference, double margin,
                               double minWidth, double maxWidth)
{
    const double w = reference->width();
    double width = 0;
    // With margin 20, minimum 50 and maximum 200, a reference of 60 gives 0, one of 100 gives 130,
    // and one of 300 gives 330, cut to 200.
    if (margin + minWidth <= w)
        width = std::min(maxWidth, std::max(minWidth, w - margin + minWidth));
    view->resize(static_cast<int>(width), view->height());
}

void centerSubview(const QWidget* view, QWidget* subview)
{
    centerSubviewHorizontally(view, subview);
    centerSubviewVertically(view, subview);
}

void centerSubviewHorizontally(const QWidget* view, QWidget* subview)
{
    // Whole-number division rounds down: 45 in 100 is placed at 27.
    if (subview->width() <= view->width())
        subview->move((view->width() - subview->width()) / 2, subview->y());
}

void centerSubviewVertically(const QWidget* view, QWidget* subview)
{
    if (subview->height() <= view->height())
        subview->move(subview->x(), (view->height() - subview->height()) / 2);
}

void moveSubviewToTopLeft(const QWidget* view, QWidget* subview)
{
    subview->move(0, subview->height() <= view->height() ? 0 : subview->y());
}

QImage contentImage(QWidget* view)
{
    if (view->size().isEmpty())
        return {};
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before drawing. DrawChildren without
    // DrawWindowBackground then leaves unpainted places transparent.
    image.fill(Qt::transparent);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void addSubviewBelowSiblingViews(QWidget* view, QWidget* subview)
{
    for (QWidget* sibling : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling != subview)
            sibling->move(sibling->x(), sibling->y() + subview->height());
    subview->setParent(view);
    subview->move(0, 0);
    // Needed because setParent hides the widget.
    subview->show();
}

void setSubviewsEnabled(QWidget* view, bool enabled)
{
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (qobject_cast<QLabel*>(child) || qobject_cast<QLineEdit*>(child))
            SetTextColour(child, enabled);
        else if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child) ||
                 qobject_cast<QAbstractSlider*>(child) || qobject_cast<QAbstractSpinBox*>(child))
            child->setEnabled(enabled);
    }
}

void deselectAllSegments(QButtonGroup* group)
{
    const bool exclusive = group->exclusive();
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop and then put back as it was.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(exclusive);
}
} // namespace gui
