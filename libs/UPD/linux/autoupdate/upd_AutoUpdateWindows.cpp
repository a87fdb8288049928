/*
 * Builds the offer, the progress sheet and the more-information window, but shows none of them and
 * connects no signal. The constructor puts each one together in the same order: the dialog with
 * its column layout, then the content, then the button row at the bottom. What it leaves behind is
 * a set of plain pointers; Qt's parent links own the widgets, so the pointers are valid no longer
 * than the dialogs live.
 */
#include "UPD/linux/autoupdate/upd_AutoUpdateWindows.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace upd
{
namespace
{
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

QDialog* Dialog(QWidget* parent, const char* name, const char* title)
{
    auto* dialog = Named(new QDialog(parent), name);
    dialog->setWindowTitle(QObject::tr(title));
    // The layout installs itself on the dialog and belongs to it from then on, so the result of
    // new needs no keeping.
    new QVBoxLayout(dialog);
    return dialog;
}

QHBoxLayout* Buttons(QDialog* dialog)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    // The cast relies on Dialog having given the window a QVBoxLayout. The row lands below
    // whatever was added before, so the content must go in first; the stretch in front pushes the
    // buttons to the far end.
    static_cast<QVBoxLayout*>(dialog->layout())->addLayout(row);
    return row;
}
} // namespace

AutoUpdateWindows_t::AutoUpdateWindows_t(QWidget* parent)
{
    mOutlets.mMainWindow = Dialog(parent, "MainWindow", "Software Update");
    mOutlets.mMainText = Named(new QLabel(mOutlets.mMainWindow), "MainText");
    mOutlets.mMainText->setWordWrap(true);
    mOutlets.mWebView = Named(new QTextBrowser(mOutlets.mMainWindow), "WebView");
    mOutlets.mMainWindow->layout()->addWidget(mOutlets.mMainText);
    mOutlets.mMainWindow->layout()->addWidget(mOutlets.mWebView);
    QHBoxLayout* mainButtons = Buttons(mOutlets.mMainWindow);
    mOutlets.mInstallNextRunButton =
        Named(new QPushButton(QObject::tr("Install Later"), mOutlets.mMainWindow),
              "InstallNextRunButton");
    mOutlets.mInstallNowButton = Named(
        new QPushButton(QObject::tr("Install Now"), mOutlets.mMainWindow), "InstallNowButton");
    mainButtons->addWidget(mOutlets.mInstallNextRunButton);
    mainButtons->addWidget(mOutlets.mInstallNowButton);

    mOutlets.mProgressWindow = Dialog(parent, "ProgressWindow", "Software Update");
    mOutlets.mProgressText = Named(new QLabel(mOutlets.mProgressWindow), "ProgressText");
    mOutlets.mProgress = Named(new QProgressBar(mOutlets.mProgressWindow), "Progress");
    mOutlets.mProgressWindow->layout()->addWidget(mOutlets.mProgressText);
    mOutlets.mProgressWindow->layout()->addWidget(mOutlets.mProgress);
    mOutlets.mCancelButton =
        Named(new QPushButton(QObject::tr("Cancel"), mOutlets.mProgressWindow), "CancelButton");
    Buttons(mOutlets.mProgressWindow)->addWidget(mOutlets.mCancelButton);

    mOutlets.mMoreInfoWindow = Dialog(parent, "MoreInfoWindow", "More Information");
    mOutlets.mWebView2 = Named(new QTextBrowser(mOutlets.mMoreInfoWindow), "WebView2");
    mOutlets.mMoreInfoWindow->layout()->addWidget(mOutlets.mWebView2);
    mOutlets.mMoreInfoOkButton =
        Named(new QPushButton(QObject::tr("OK"), mOutlets.mMoreInfoWindow), "MoreInfoOkButton");
    Buttons(mOutlets.mMoreInfoWindow)->addWidget(mOutlets.mMoreInfoOkButton);
}
} // namespace upd
