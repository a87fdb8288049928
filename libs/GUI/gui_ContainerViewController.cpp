/*
 * Exchanges the subview filling a container, fading only when a different view was shown before.
 */
#include "GUI/gui_ContainerViewController.h"

#include "GUI/gui_GUIUtilities.h"

namespace gui
{
void GUIContainerViewController::switchToView(QWidget* newView)
{
    const QPointer<QWidget> old = mSubview;
    newView->setParent(mView);
    newView->setGeometry(mView->rect());
    // Switching to the view already shown must not fade it against itself.
    if (old && old != newView)
        crossFadeView(old, newView, gcAnimationNonBlocking, AnimationDurations().viewExchange);
    else
        newView->show();
    mSubview = newView;
}
} // namespace gui
