#pragma once
// A controller of a container widget that shows one exchangeable subview, filling the
// container.

#include <QPointer>
#include <QWidget>

namespace gui
{
class GUIContainerViewController
{
public:
    // The container is not owned; it owns the subviews shown in it.
    explicit GUIContainerViewController(QWidget* view) : mView(view) {}

    QWidget* view() const { return mView; }

    // Makes the new view a child of the container filling its bounds. A view shown before
    // is exchanged with it by a cross-fade (AnimationDurations().viewExchange) and stays a
    // hidden child of the container, so that it can be switched back to.
    void switchToView(QWidget* newView);

    QWidget* subview() const { return mSubview; }
    void setSubview(QWidget* subview) { mSubview = subview; }

private:
    QWidget* mView;
    QPointer<QWidget> mSubview;
};
} // namespace gui
