#pragma once
// The login window of the account service: one dialog, "OCSLoginWindow", that shows either
// the sign-in view ("mLoginView": user name, password, "Remember Me", the links "Create
// Account" and "Forgot password?") or the display-name view ("mDisplayNameView") above
// Cancel and Login. It runs application-modal while it is open (through afx::RunDialog, so
// that tests answer it without a modal loop); Qt's nested event loop keeps serving the main
// run loop, so the login manager's network reports arrive meanwhile. A show while the window
// is open changes the view and starts no second session.
//
// The window reports to its client: LoginCredentialsEntered and DisplayNameEntered from
// Login, UserCanceled from Cancel and from closing the window (its close button, Escape),
// so that a sign-in never waits for a window that is gone. The client closes the window
// through close(), which reports nothing.
//
// The password stays in its field only: the window never logs or keeps it, and clears the
// fields whenever the window closes or shows a view. Errors show in a callout pop-up at the
// Login button until the next Login click or view change; the fields keep their text.
//
// Main thread only. Every widget a test reaches carries its member's name as objectName
// (mUsernameTextField, mPasswordTextField, mCheckboxLabel, mLoginButton, ...).
#include "OCS/ocs_LoginGuiController.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QWidget;

namespace gui
{
class GUIPopUpWindowController;
}

namespace ocs
{
class OCSLoginWindowController;

// A button drawn as a link that opens its address in the web browser when clicked
// (OpenWebPage: https only).
class LinkButton_t : public QPushButton
{
public:
    explicit LinkButton_t(QWidget* parent);
    void setUrlString(const std::wstring& url) { mUrlString = url; }

private:
    std::wstring mUrlString;
};

// The dialog. Escape and the close button ask the controller to close it as a cancel; every
// closing of it tells the controller.
class OCSLoginWindow : public QDialog
{
public:
    explicit OCSLoginWindow(OCSLoginWindowController& controller);
    OCSLoginWindowController& controller() const { return mController; }

    void reject() override;
    void done(int result) override;

private:
    OCSLoginWindowController& mController;
};

class OCSLoginWindowController
{
public:
    // The client is not owned and outlives the controller. The window is made on the first
    // show.
    explicit OCSLoginWindowController(LoginGuiControllerCallbackIntf_t& client);
    ~OCSLoginWindowController();
    OCSLoginWindowController(const OCSLoginWindowController&) = delete;
    OCSLoginWindowController& operator=(const OCSLoginWindowController&) = delete;

    // Each shows the window with its view, modally; returns when the window has closed, or at
    // once (with the view changed) when the window is open already.
    void showAuthWindow();
    // The sign-in view dressed for the marine community service: its title, logo, placeholder
    // and pages.
    void showTidewickAuthWindow();
    void showDisplayNameWindow();
    // Ends the waiting and shows the message at the Login button.
    void displayErrorMessage(const std::wstring& message);
    // Closes the open window without a report to the client.
    void close();

    // Login: reports the sign-in view's user name, password and check box, or the display
    // name, as typed. Cancel reports UserCanceled().
    void loginClicked();
    void cancelClicked();

    // On the sign-in view: user name and password both hold text; on the display-name view:
    // the display name does. Login is enabled exactly then.
    bool isFormComplete() const;
    // The view shown; null before the first show.
    QWidget* currentSubview() const;
    // From a Login click until an error is shown or the fields are reset.
    bool isWaiting() const { return mIsWaiting; }
    const QString& error() const { return mError; }
    // The error pop-up while one is shown, else null.
    gui::GUIPopUpWindowController* popupCntrl() const { return mPopupCntrl.get(); }

    // From the dialog: the user closes it; it closes (for any reason).
    void windowCloseRequested();
    void windowWillClose();

private:
    void loadWindow();
    void setUsernamePlaceholder(const QString& placeholder);
    void showWindowWithView(QWidget* view);
    void showView(QWidget* view);
    void resetUI();
    void setError(const QString& error);
    void showErrorPopup();
    void closeErrorPopup();
    void updateLoginButton();
    void selectFirstKeyView();

    LoginGuiControllerCallbackIntf_t& mClient;
    QPointer<OCSLoginWindow> mWindow;
    QString mError;
    bool mIsWaiting = false;
    // A modal session of the window runs.
    bool mInSession = false;
    std::unique_ptr<gui::GUIPopUpWindowController> mPopupCntrl;
    // The width of every view.
    int mViewWidth = 0;

    QStackedWidget* mContainerView = nullptr;
    QWidget* mNoView = nullptr;
    QWidget* mLoginView = nullptr;
    QWidget* mDisplayNameView = nullptr;
    QPushButton* mLoginButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QLabel* mUsernameLabel = nullptr;
    QLineEdit* mUsernameTextField = nullptr;
    QLabel* mPasswordLabel = nullptr;
    QLineEdit* mPasswordTextField = nullptr;
    QLabel* mTidewickImageView = nullptr;
    LinkButton_t* mCreateAccountButton = nullptr;
    LinkButton_t* mForgotPasswordButton = nullptr;
    QCheckBox* mCheckboxLabel = nullptr;
    QLabel* mDisplayNameLabel = nullptr;
    QLineEdit* mDisplayNameTextField = nullptr;
};
} // namespace ocs
