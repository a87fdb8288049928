#pragma once
// Views that hand context-menu requests to the widget they lie in, whatever they would show
// themselves: the parent's menu for that event shows. A parent that shows none passes the
// request on up, as every Qt widget does.

#include <QLabel>
#include <QWidget>

class QContextMenuEvent;

namespace gui
{
// Sends the request to the view's parent at the same place; the view's own request counts as
// handled.
void forwardContextMenuToParent(QWidget* view, QContextMenuEvent* event);

class GUIViewAllowsMenu : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class GUIImageViewAllowsMenu : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
} // namespace gui
