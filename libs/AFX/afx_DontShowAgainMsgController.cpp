/*
 * Builds a message dialog in code, runs it through a replaceable runner and turns the button
 * pressed into a return code. The constructor binds two settings to the message key and then
 * creates the widgets, so a controller is ready to run once constructed. runModal first asks
 * isDisabled: an enabled message opens the window, and buttonClicked stores the answer and ends
 * the dialog; a disabled one is answered without a window. The installed runner is shared by all
 * controllers and by RunDialog.
 */
#include "AFX/afx_DontShowAgainMsgController.h"

#include "WIN/win_ResourceString.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace afx
{
namespace
{
const std::wstring gcReturnSuffix = L"Return";
const wchar_t gcStringTable[] = L"AFX_mac";

QString Localized(const wchar_t* key)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(key, gcStringTable), __FILE__, __LINE__).Str());
}

class ExecRunner_t : public DialogRunnerIntf_t
{
public:
    void Run(QDialog& dialog) override { dialog.exec(); }
};

DialogRunnerIntf_t*& InstalledRunner()
{
    // The pointer is borrowed, never deleted here, so an installed runner must stay alive until
    // another one or null replaces it.
    static DialogRunnerIntf_t* theRunner = nullptr;
    return theRunner;
}

DialogRunnerIntf_t& Runner()
{
    static ExecRunner_t theExecRunner;
    // The installed pointer is looked up on each call, so a runner set after a controller was
    // built still gets its window.
    return InstalledRunner() ? *InstalledRunner() : theExecRunner;
}

// Wide enough that a message wraps into lines of an alert's width, not a narrow column.
constexpr int gcMessageWidth = 360;

QLabel* MessageField(const char* name)
{
    auto* field = new QLabel;
    field->setObjectName(QString::fromLatin1(name));
    field->setWordWrap(true);
    field->setMinimumWidth(gcMessageWidth);
    // Plain text keeps a message containing characters such as "<b>" literal; QLabel would
    // otherwise guess whether it is rich text.
    field->setTextFormat(Qt::PlainText);
    return field;
}
} // namespace

const win::RegKey_t& gcDontShowAgainKey()
{
    // Built on first use, so callers don't depend on the initialization order of globals in other
    // files.
    static const win::RegKey_t theKey(win::OrveltCurrentUserKey(), L"AFX");
    return theKey;
}

DialogRunnerIntf_t* SetDialogRunner(DialogRunnerIntf_t* runner)
{
    DialogRunnerIntf_t* previous = InstalledRunner();
    InstalledRunner() = runner;
    return previous;
}

void RunDialog(QDialog& dialog)
{
    Runner().Run(dialog);
}

AFXDontShowAgainMsgController::AFXDontShowAgainMsgController(const QString& key,
                                                             const QString& title,
                                                             const QString& text,
                                                             const std::optional<QString>& button1,
                                                             const std::optional<QString>& button2,
                                                             bool rememberButtonChoice)
    : AFXDontShowAgainMsgController(key, QImage(), title, text, button1, button2,
                                    rememberButtonChoice)
{
}

AFXDontShowAgainMsgController::AFXDontShowAgainMsgController(
    const QString& key, const QImage& image, const QString& title, const QString& text,
    const std::optional<QString>& button1, const std::optional<QString>& button2,
    bool rememberButtonChoice)
    : mKey(key), mTitle(title), mText(text), mButton1Title(button1.value_or(Localized(L"OK"))),
      mButton2Title(button2.value_or(QString())), mImage(image),
      mRememberChoice(rememberButtonChoice), mShown(gcDontShowAgainKey(), key.toStdWString(), true),
      mRemembered(gcDontShowAgainKey(), key.toStdWString() + gcReturnSuffix, gcFirstButtonReturn)
{
    // Must come last: it reads the titles, text, image and remember flag set by the initializers.
    awakeFromNib();
}

// Defined here, where QDialog is a complete type, because the unique_ptr member has to delete it
// and the header only forward-declares it.
AFXDontShowAgainMsgController::~AFXDontShowAgainMsgController() = default;

void AFXDontShowAgainMsgController::awakeFromNib()
{
    mWindow = std::make_unique<QDialog>();
    mWindow->setObjectName(QStringLiteral("ShowMeNotMessageBox"));
    mWindow->setWindowTitle(mTitle);
    // Widgets start without a parent; adding them to the window's layouts hands them to the
    // dialog. The raw member pointers are therefore valid only as long as mWindow.
    mImageView = new QLabel;
    mImageView->setObjectName(QStringLiteral("mImageView"));
    mImageView->setAlignment(Qt::AlignTop);
    mMessageWithImageField = MessageField("mMessageWithImageField");
    mMessageDefaultField = MessageField("mMessageDefaultField");
    mDontShowAgainCheck = new QCheckBox(mRememberChoice ? Localized(L"Remember this choice")
                                                        : Localized(L"Don't show me again"));
    mDontShowAgainCheck->setObjectName(QStringLiteral("mDontShowAgainCheck"));
    mButton1 = new QPushButton(mButton1Title);
    mButton1->setObjectName(QStringLiteral("mButton1"));
    mButton1->setDefault(true);
    mButton2 = new QPushButton(mButton2Title);
    mButton2->setObjectName(QStringLiteral("mButton2"));

    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(mImageView);
    imageRow->addWidget(mMessageWithImageField, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mButton2);
    buttons->addWidget(mButton1);
    auto* layout = new QVBoxLayout(mWindow.get());
    layout->addLayout(imageRow);
    layout->addWidget(mMessageDefaultField);
    layout->addWidget(mDontShowAgainCheck);
    layout->addLayout(buttons);

    mMessageDefaultField->setText(mText);
    mMessageWithImageField->setText(mText);
    const bool withImage = !mImage.isNull();
    // Visibility is set after the layouts have given the widgets a parent, since showing a
    // parentless widget would open it as a window of its own.
    mMessageDefaultField->setVisible(!withImage);
    mMessageWithImageField->setVisible(withImage);
    mImageView->setVisible(withImage);
    if (withImage)
        mImageView->setPixmap(QPixmap::fromImage(mImage));
    sizeFrameToFit(withImage ? mMessageWithImageField : mMessageDefaultField);
    mButton1->setVisible(!mButton1Title.isEmpty());
    mButton2->setVisible(!mButton2Title.isEmpty());

    for (QPushButton* button : {mButton1, mButton2})
        QObject::connect(button, &QPushButton::clicked, mWindow.get(),
                         [this, button] { buttonClicked(button); });
}

bool AFXDontShowAgainMsgController::isDisabled() const
{
    mShown.Refresh();
    return !mShown.Get();
}

int AFXDontShowAgainMsgController::runModal()
{
    if (!isDisabled())
    {
        // The runner returns nothing, so the answer travels through mReturnCode. A window closed
        // without a button leaves the code as it was: 1000 at first, or that of an earlier run.
        Runner().Run(*mWindow);
        return mReturnCode;
    }
    if (!mRememberChoice)
        return mReturnCode;
    mRemembered.Refresh();
    return mRemembered.Get();
}

void AFXDontShowAgainMsgController::sizeFrameToFit(QLabel* field)
{
    // The layout gives the field the height of its text at its width.
    field->updateGeometry();
    mWindow->adjustSize();
}

void AFXDontShowAgainMsgController::buttonClicked(QAbstractButton* sender)
{
    // Any sender other than mButton2 counts as the first button.
    mReturnCode = sender == mButton2 ? gcSecondButtonReturn : gcFirstButtonReturn;
    if (mDontShowAgainCheck->isChecked())
    {
        mShown.Set(false);
        mShown.Flush();
    }
    // The choice is stored even with the box unchecked, but runModal reads it only once the
    // message is disabled. Example: second button with the box checked stores false and 1001, and
    // the next runModal answers 1001 without a window.
    if (mRememberChoice)
    {
        mRemembered.Set(mReturnCode);
        mRemembered.Flush();
    }
    mWindow->done(mReturnCode);
}
} // namespace afx
