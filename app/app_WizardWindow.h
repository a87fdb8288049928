#pragma once
// The widgets of the wizard window: one page per step in a stack (each page's objectName is
// its identifier), Back and Next below it, a menu bar above it (empty until the shell adds
// its menus), the message and help sheets. Every widget that the controller or a test
// reaches carries the name of its field as objectName.

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace app
{
struct WizardWidgets_t
{
    QWidget* mWindow = nullptr;
    QMenuBar* mMenuBar = nullptr;
    QStackedWidget* mPages = nullptr;
    QPushButton* mBack = nullptr;
    QPushButton* mForward = nullptr;
    QPushButton* mHelp = nullptr;
    QCheckBox* mIgnoreSwitch = nullptr;
    QCheckBox* mProximitySwitch = nullptr;
    QPushButton* mCancel = nullptr;
    QLineEdit* mDirectoryField = nullptr;
    QPushButton* mBrowse = nullptr;
    // Shown on the Source page while the source is being looked at.
    QLabel* mSourceCheckMsg = nullptr;
    QLineEdit* mDistanceField = nullptr;
    QLineEdit* mSpeedField = nullptr;
    QComboBox* mDeviceSelection = nullptr;
    QComboBox* mUnitSelection = nullptr;
    QComboBox* mInputSelection = nullptr;
    QComboBox* mRemoveDeviceSelection = nullptr;
    // Shown on the Remove page while its list is empty.
    QLabel* mNoRemoveDeviceMsg = nullptr;
    QLabel* mAlertDstMsg = nullptr;
    QLabel* mAlertSpdMsg = nullptr;
    QLabel* mFinishMsg = nullptr;
    QLabel* mManualMsg = nullptr;
    QLabel* mSpeedUnitMsg = nullptr;
    QLabel* mDistanceUnitMsg = nullptr;
    QLabel* mMessageField = nullptr;
    QLineEdit* mDestinationFilename = nullptr;
    // Ids are the tags: load 0, remove 1; speed 0, distance 1.
    QButtonGroup* mLoadRadio = nullptr;
    QButtonGroup* mAlertRadio = nullptr;
    QDialog* mMessageWindow = nullptr;
    QPushButton* mMessageExit = nullptr;
    QDialog* mHelpWindow = nullptr;
    QPushButton* mHelpExit = nullptr;
    QProgressBar* mProgress = nullptr;
    QLabel* mProgressMessage = nullptr;
    QLabel* mPhaseMessage = nullptr;
};

// A new top-level window (the caller owns mWindow; the sheets are its children).
WizardWidgets_t BuildWizardWindow();
} // namespace app
