#pragma once
// A message window with a "Don't show me again" (or "Remember this choice") check box.
// Its state lives in the settings under Software\Orvelt\AFX (gcDontShowAgainKey): the
// message's key (bool, default true: the message is shown) and the key followed by
// "Return" (int, default 1000: the button pressed last time, 1000 first, 1001 second).
//
// The window's widgets are named after their roles for tests and style sheets:
// mDontShowAgainCheck, mButton1, mButton2, mMessageDefaultField, mMessageWithImageField,
// mImageView. Windows run through the dialog runner (afx::SetDialogRunner), so tests
// answer them without a modal loop.

#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;

namespace afx
{
inline constexpr int gcFirstButtonReturn = 1000;
inline constexpr int gcSecondButtonReturn = 1001;

// Software\Orvelt\AFX
const win::RegKey_t& gcDontShowAgainKey();

// Runs a dialog modally on the main thread until it is ended.
class DialogRunnerIntf_t
{
public:
    virtual ~DialogRunnerIntf_t() = default;
    virtual void Run(QDialog& dialog) = 0;
};
// Installs a runner (null restores QDialog::exec); returns the one it replaces, or null
// for the default.
DialogRunnerIntf_t* SetDialogRunner(DialogRunnerIntf_t* runner);
// Runs the dialog through the installed runner.
void RunDialog(QDialog& dialog);

class AFXDontShowAgainMsgController
{
public:
    // An absent first button title is the localized "OK" (string table "AFX_mac"), an
    // absent second one empty; a button with an empty title is hidden. Registers the two
    // settings with their defaults.
    AFXDontShowAgainMsgController(const QString& key, const QString& title, const QString& text,
                                  const std::optional<QString>& button1,
                                  const std::optional<QString>& button2, bool rememberButtonChoice);
    // The same with an image beside the text.
    AFXDontShowAgainMsgController(const QString& key, const QImage& image, const QString& title,
                                  const QString& text, const std::optional<QString>& button1,
                                  const std::optional<QString>& button2, bool rememberButtonChoice);
    ~AFXDontShowAgainMsgController();

    QDialog& window() { return *mWindow; }

    // The user has asked not to see the message.
    bool isDisabled() const;
    // Shows the window until a button ends it and answers its code, while the message is
    // shown; afterwards answers the remembered button when the choice is remembered, else
    // the code of this controller (1000 unless a button set it).
    int runModal();
    // Grows or shrinks the window's height to the field's text at the field's width.
    void sizeFrameToFit(QLabel* field);
    // The action of both buttons.
    void buttonClicked(QAbstractButton* sender);

private:
    void awakeFromNib();

    QString mKey;
    QString mTitle;
    QString mText;
    QString mButton1Title;
    QString mButton2Title;
    QImage mImage;
    int mReturnCode = gcFirstButtonReturn;
    bool mRememberChoice;
    win::RegValue_t<bool> mShown;
    win::RegValue_t<int> mRemembered;

    std::unique_ptr<QDialog> mWindow;
    QCheckBox* mDontShowAgainCheck = nullptr;
    QPushButton* mButton1 = nullptr;
    QPushButton* mButton2 = nullptr;
    QLabel* mMessageDefaultField = nullptr;
    QLabel* mMessageWithImageField = nullptr;
    QLabel* mImageView = nullptr;
};
} // namespace afx
