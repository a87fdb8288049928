#include "OCS/linux/login/ocs_LoginWindowController.h"

#include "AFX/afx_DontShowAgainMsgController.h"
#include "GUI/gui_ControlAdditions.h"
#include "GUI/gui_PopUpWindowController.h"
#include "GUI/gui_ViewAdditions.h"
#include "OCS/linux/login/ocs_WebPage.h"
#include "OCS/ocs_Credentials.h"
#include "OCS/ocs_Registry.h"
#include "WIN/win_ResourceString.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRect>
#include <QRectF>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ocs
{
namespace
{
constexpr wchar_t gcAccountTitle[] = L"myOrvelt\u2122";
constexpr wchar_t gcTidewickTitle[] = L"Tidewick";
// The marine community service's pages below its site.
constexpr wchar_t gcTidewickRegisterPath[] = L"/register.php";
constexpr wchar_t gcTidewickLostPasswordPath[] = L"/lostPwd.php";
// The narrowest the views are.
constexpr int gcMinimumViewWidth = 380;
// The error pop-up's content: its frame before it is fitted to the message, and the text's
// place in it.
constexpr int gcPopupWidth = 260;
constexpr int gcPopupHeight = 40;
constexpr int gcPopupMargin = 10;

QString Localized(const wchar_t* text)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(text, L"OCS"), __FILE__, __LINE__).Str());
}

// The localized "Account Email Address:" cut before its colon, or before a full-width colon
// where a translation has no colon.
QString TidewickPlaceholder()
{
    const QString text = Localized(L"Account Email Address:");
    qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        colon = text.indexOf(QChar(0xFF1A));
    return colon < 0 ? text : text.left(colon);
}

std::wstring TidewickPage(const wchar_t* path)
{
    std::wstring site = Registry().TidewickHomePageURL();
    while (!site.empty() && site.back() == L'/')
        site.pop_back();
    return site + path;
}

template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Holds one view at a time and asks for the room of the view it shows only.
class ContainerView_t : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;

    QSize sizeHint() const override
    {
        return currentWidget() ? currentWidget()->sizeHint() : QSize(0, 0);
    }
    QSize minimumSizeHint() const override
    {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QSize(0, 0);
    }
};

// The height the view takes at the width.
int ViewHeight(const QWidget* view, int width)
{
    if (view == nullptr)
        return 0;
    return view->hasHeightForWidth() ? view->heightForWidth(width) : view->sizeHint().height();
}
} // namespace

LinkButton_t::LinkButton_t(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    setPalette(palette);
    connect(this, &QPushButton::clicked, this, [this] { OpenWebPage(mUrlString); });
}

OCSLoginWindow::OCSLoginWindow(OCSLoginWindowController& controller) : mController(controller) {}

void OCSLoginWindow::reject()
{
    mController.windowCloseRequested();
}

void OCSLoginWindow::done(int result)
{
    QDialog::done(result);
    mController.windowWillClose();
}

OCSLoginWindowController::OCSLoginWindowController(LoginGuiControllerCallbackIntf_t& client)
    : mClient(client)
{
}

OCSLoginWindowController::~OCSLoginWindowController()
{
    // At program exit the application object, and with it the window system, may be gone
    // before the login manager: the widgets then go with the process.
    if (QCoreApplication::instance() == nullptr)
    {
        static_cast<void>(mPopupCntrl.release());
        return;
    }
    closeErrorPopup();
    delete mWindow.data();
}

void OCSLoginWindowController::loadWindow()
{
    if (mWindow)
        return;
    mWindow = Named(new OCSLoginWindow(*this), "OCSLoginWindow");
    OCSLoginWindow* window = mWindow;
    window->setWindowTitle(Localized(gcAccountTitle));

    mLoginView = Named(new QWidget, "mLoginView");
    auto* grid = new QGridLayout(mLoginView);
    grid->setContentsMargins(0, 0, 0, 0);
    mUsernameLabel = Named(new QLabel(Localized(L"myOrvelt ID:")), "mUsernameLabel");
    mTidewickImageView = Named(new QLabel(Localized(gcTidewickTitle)), "mTidewickImageView");
    QFont logo = mTidewickImageView->font();
    logo.setBold(true);
    logo.setPointSizeF(logo.pointSizeF() * 1.3);
    mTidewickImageView->setFont(logo);
    mTidewickImageView->hide();
    mUsernameTextField = Named(new QLineEdit, "mUsernameTextField");
    mPasswordLabel = Named(new QLabel(Localized(L"Password:")), "mPasswordLabel");
    mPasswordTextField = Named(new QLineEdit, "mPasswordTextField");
    mPasswordTextField->setEchoMode(QLineEdit::Password);
    mCheckboxLabel = Named(new QCheckBox(Localized(L"Remember Me")), "mCheckboxLabel");
    mCreateAccountButton = Named(new LinkButton_t(nullptr), "mCreateAccountButton");
    mCreateAccountButton->setText(Localized(L"Create Account"));
    mForgotPasswordButton = Named(new LinkButton_t(nullptr), "mForgotPasswordButton");
    mForgotPasswordButton->setText(Localized(L"Forgot password?"));
    auto* links = new QHBoxLayout;
    links->addWidget(mCreateAccountButton);
    links->addStretch();
    links->addWidget(mForgotPasswordButton);
    grid->addWidget(mUsernameLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(mTidewickImageView, 0, 0, Qt::AlignRight);
    grid->addWidget(mUsernameTextField, 0, 1);
    grid->addWidget(mPasswordLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(mPasswordTextField, 1, 1);
    grid->addWidget(mCheckboxLabel, 2, 1);
    grid->addLayout(links, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    mDisplayNameView = Named(new QWidget, "mDisplayNameView");
    auto* column = new QVBoxLayout(mDisplayNameView);
    column->setContentsMargins(0, 0, 0, 0);
    mDisplayNameLabel =
        Named(new QLabel(Localized(L"Choose a display name for yourself.")), "mDisplayNameLabel");
    mDisplayNameLabel->setWordWrap(true);
    mDisplayNameTextField = Named(new QLineEdit, "mDisplayNameTextField");
    mDisplayNameTextField->setPlaceholderText(Localized(L"Display name"));
    column->addWidget(mDisplayNameLabel);
    column->addWidget(mDisplayNameTextField);
    column->addStretch();

    for (QWidget* view : {mLoginView, mDisplayNameView})
        view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    mContainerView = Named(new ContainerView_t, "mContainerView");
    mNoView = Named(new QWidget, "mNoView");
    mContainerView->addWidget(mNoView);
    mContainerView->addWidget(mLoginView);
    mContainerView->addWidget(mDisplayNameView);

    mCancelButton = Named(new QPushButton(Localized(L"Cancel")), "mCancelButton");
    mLoginButton = Named(new QPushButton(Localized(L"Login")), "mLoginButton");
    mLoginButton->setDefault(true);
    mLoginButton->setAutoDefault(true);
    mCancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mLoginButton);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(mContainerView);
    layout->addLayout(buttons);
    // The window's frame follows the views as the controller sets it.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    QObject::connect(mLoginButton, &QPushButton::clicked, window, [this] { loginClicked(); });
    QObject::connect(mCancelButton, &QPushButton::clicked, window, [this] { cancelClicked(); });
    for (QLineEdit* field : {mUsernameTextField, mPasswordTextField, mDisplayNameTextField})
        QObject::connect(field, &QLineEdit::textChanged, window, [this] { updateLoginButton(); });

    // The views are as wide as the sign-in view and the buttons need (the prompt wraps); the
    // window without a view is as high as its margins and buttons.
    const QMargins margins = layout->contentsMargins();
    mViewWidth = std::max({gcMinimumViewWidth, mLoginView->sizeHint().width(),
                           buttons->sizeHint().width() - margins.left() - margins.right()});
    mContainerView->setCurrentWidget(mNoView);
    layout->invalidate();
    // Fixed in each view: window managers then offer no maximise.
    window->setFixedSize(mViewWidth + margins.left() + margins.right(),
                         layout->sizeHint().height());

    mCheckboxLabel->setChecked(true);
    setError(QString());
    updateLoginButton();
}

void OCSLoginWindowController::setUsernamePlaceholder(const QString& placeholder)
{
    mUsernameTextField->setPlaceholderText(placeholder);
}

void OCSLoginWindowController::showAuthWindow()
{
    loadWindow();
    mWindow->setWindowTitle(Localized(gcAccountTitle));
    mUsernameLabel->show();
    mTidewickImageView->hide();
    setUsernamePlaceholder(Localized(L"Username or email"));
    const std::wstring home = Registry().AccountHomePageURL();
    mCreateAccountButton->setUrlString(home);
    mForgotPasswordButton->setUrlString(home);
    showWindowWithView(mLoginView);
}

void OCSLoginWindowController::showTidewickAuthWindow()
{
    loadWindow();
    setUsernamePlaceholder(TidewickPlaceholder());
    mWindow->setWindowTitle(Localized(gcTidewickTitle));
    mUsernameLabel->hide();
    mTidewickImageView->show();
    mCreateAccountButton->setUrlString(TidewickPage(gcTidewickRegisterPath));
    mForgotPasswordButton->setUrlString(TidewickPage(gcTidewickLostPasswordPath));
    showWindowWithView(mLoginView);
}

void OCSLoginWindowController::showDisplayNameWindow()
{
    loadWindow();
    showWindowWithView(mDisplayNameView);
}

void OCSLoginWindowController::showWindowWithView(QWidget* view)
{
    resetUI();
    showView(view);
    if (mInSession)
        return;
    mInSession = true;
    afx::RunDialog(*mWindow);
    mInSession = false;
}

void OCSLoginWindowController::showView(QWidget* view)
{
    QWidget* const old = currentSubview();
    if (view == old)
        return;
    const int change = ViewHeight(view, mViewWidth) - ViewHeight(old, mViewWidth);
    mContainerView->setCurrentWidget(view);
    // The window keeps its vertical centre: its top edge moves up by half the change. A window
    // never shown is placed by the window system when it first shows.
    QRect frame = mWindow->geometry();
    frame.setHeight(frame.height() + change);
    frame.moveTop(frame.top() - change / 2);
    mWindow->setFixedHeight(frame.height());
    if (mWindow->testAttribute(Qt::WA_WState_ExplicitShowHide))
        mWindow->setGeometry(frame);
    else
        mWindow->resize(frame.size());
    updateLoginButton();
    selectFirstKeyView();
}

void OCSLoginWindowController::selectFirstKeyView()
{
    QWidget* const view = currentSubview();
    if (view == mLoginView)
        mUsernameTextField->setFocus();
    else if (view == mDisplayNameView)
        mDisplayNameTextField->setFocus();
}

void OCSLoginWindowController::resetUI()
{
    mIsWaiting = false;
    setError(QString());
    mUsernameTextField->clear();
    mPasswordTextField->clear();
    mDisplayNameTextField->clear();
}

void OCSLoginWindowController::close()
{
    if (mWindow && mWindow->isVisible())
        mWindow->done(QDialog::Accepted);
}

void OCSLoginWindowController::windowCloseRequested()
{
    mClient.UserCanceled();
    // The client closes the window, unless a cancellation is under way already.
    if (mWindow && mWindow->isVisible())
        mWindow->done(QDialog::Rejected);
}

void OCSLoginWindowController::windowWillClose()
{
    resetUI();
}

void OCSLoginWindowController::loginClicked()
{
    mIsWaiting = true;
    setError(QString());
    QWidget* const view = currentSubview();
    if (view == mLoginView)
    {
        const LoginCredentials_t credentials{mUsernameTextField->text().toStdWString(),
                                             mPasswordTextField->text().toStdWString()};
        mClient.LoginCredentialsEntered(credentials, mCheckboxLabel->isChecked());
    }
    else if (view == mDisplayNameView)
    {
        mClient.DisplayNameEntered(mDisplayNameTextField->text().toStdWString());
    }
}

void OCSLoginWindowController::cancelClicked()
{
    mClient.UserCanceled();
}

void OCSLoginWindowController::displayErrorMessage(const std::wstring& message)
{
    mIsWaiting = false;
    setError(QString::fromStdWString(message));
    selectFirstKeyView();
}

bool OCSLoginWindowController::isFormComplete() const
{
    QWidget* const view = currentSubview();
    if (view == mLoginView)
        return !mUsernameTextField->text().isEmpty() && !mPasswordTextField->text().isEmpty();
    if (view == mDisplayNameView)
        return !mDisplayNameTextField->text().isEmpty();
    return false;
}

QWidget* OCSLoginWindowController::currentSubview() const
{
    if (mContainerView == nullptr || mContainerView->currentWidget() == mNoView)
        return nullptr;
    return mContainerView->currentWidget();
}

void OCSLoginWindowController::updateLoginButton()
{
    mLoginButton->setEnabled(isFormComplete());
}

void OCSLoginWindowController::setError(const QString& error)
{
    mError = error;
    if (mError.isEmpty())
        closeErrorPopup();
    else
        showErrorPopup();
}

void OCSLoginWindowController::showErrorPopup()
{
    closeErrorPopup();
    // The pop-up points at a window on the screen.
    if (!mWindow || !mWindow->isVisible())
        return;
    auto* content = Named(new QWidget, "mErrorPopupView");
    content->resize(gcPopupWidth, gcPopupHeight);
    auto* text = Named(new QLabel(mError, content), "mPopupErrorTextField");
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setGeometry(gcPopupMargin, gcPopupMargin, gcPopupWidth - 2 * gcPopupMargin,
                      gcPopupHeight - 2 * gcPopupMargin);
    // The content grows or shrinks by what the text needs beyond its frame.
    const QSize optimal = gui::optimalSizeHeightFlexible(text).toSize();
    content->resize(content->width() + optimal.width() - text->width(),
                    content->height() + optimal.height() - text->height());
    text->resize(optimal);
    // The callout points at the Login button's middle, 4 px above its lower edge; the bubble
    // hangs below it, reaching 45 px right of it.
    const QRectF button = gui::screenRect(mLoginButton);
    const QPointF callout(button.x() + button.width() / 2, button.bottom() - 4);
    const QRectF frame(callout.x() - content->width() + 45, callout.y() + 12, content->width(),
                       content->height());
    mPopupCntrl = std::make_unique<gui::GUIPopUpWindowController>(content, frame, callout,
                                                                  mWindow.data(), false);
    mPopupCntrl->showWindow();
    mWindow->activateWindow();
}

void OCSLoginWindowController::closeErrorPopup()
{
    if (!mPopupCntrl)
        return;
    mPopupCntrl->closeWithoutAnimation();
    mPopupCntrl.reset();
}
} // namespace ocs
