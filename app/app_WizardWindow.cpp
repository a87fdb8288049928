/*
 * Builds the wizard's window, its pages and its two sheets, and returns pointers to the widgets
 * the wizard works with. BuildWizardWindow makes the window and the page stack, lets one function
 * per page fill it, then adds the button row and the sheets. No signal is connected here: the
 * widgets only get their names, texts and starting states. The object names of the pages must
 * match the identifiers in the wizard's page table. Qt parents own the widgets below the window,
 * which itself has no parent.
 */
#include "app_WizardWindow.h"

#include "app_Texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace app
{
namespace
{
// Returns the widget with its own type, so that it can be made, named and stored in one
// expression.
template <class Widget_t> Widget_t* Named(Widget_t* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label of the texts set later, which name sources, files and devices: plain text, so that
// a name that looks like markup ("<b>", "&lt;") is shown as it is written.
QLabel* TextLabel(QWidget* parent, const char* name)
{
    auto* label = Named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// For fixed texts only: it keeps Qt's automatic text format, which would read markup in a name as
// markup.
QLabel* Label(const std::wstring& key, QWidget* parent)
{
    auto* label = new QLabel(Q(Text(key)), parent);
    label->setWordWrap(true);
    return label;
}

// A page with its identifier and a bold heading; the caller adds the rest.
QVBoxLayout* Page(QStackedWidget* pages, const char* id, const std::wstring& heading)
{
    auto* page = Named(new QWidget(pages), id);
    auto* layout = new QVBoxLayout(page);
    // An empty heading adds neither title nor space; Manual uses this because its own message
    // stands at the top.
    if (!heading.empty())
    {
        QLabel* title = Label(heading, page);
        QFont font = title->font();
        font.setBold(true);
        // Scales the font in use instead of setting a fixed size: a 10 point font gives a 12 point
        // heading.
        font.setPointSizeF(font.pointSizeF() * 1.2);
        title->setFont(font);
        layout->addWidget(title);
        layout->addSpacing(8);
    }
    // Pages are stacked in the order of these calls, and the first one added is the one shown at
    // the start.
    pages->addWidget(page);
    // The caller reaches the page itself through the layout's parentWidget().
    return layout;
}

// The tag is what the group's checkedId() returns, and the wizard's steps compare it with fixed
// numbers, so a changed tag changes what Next does.
QRadioButton* Radio(QButtonGroup* group, int tag, const char* name, const std::wstring& key,
                    QWidget* parent)
{
    auto* button = Named(new QRadioButton(Q(Text(key)), parent), name);
    group->addButton(button, tag);
    return button;
}

// Puts a text and its closing button into a dialog that blocks only its parent window. Both
// widgets may come without a parent: the sheet adopts them and from then on owns them. The width
// is a minimum for the text, which would otherwise wrap into a narrow column.
QDialog* Sheet(QWidget* window, const char* name, QLabel* text, QPushButton* exit, int width)
{
    auto* sheet = Named(new QDialog(window), name);
    sheet->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(sheet);
    text->setParent(sheet);
    text->setWordWrap(true);
    text->setMinimumWidth(width);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    exit->setParent(sheet);
    // Lets Return close the sheet through this button.
    exit->setDefault(true);
    row->addWidget(exit);
    layout->addLayout(row);
    return sheet;
}

void BuildLoadOrRemove(WizardWidgets_t& w)
{
    QVBoxLayout* layout = Page(w.mPages, "LoadOrRemove", L"Welcome to Kelvane");
    QWidget* page = layout->parentWidget();
    layout->addWidget(Label(L"Kelvane puts your own points of interest on your Orvelt device, "
                            L"or saves them as a POI file on your computer.",
                            page));
    layout->addSpacing(8);
    w.mLoadRadio = Named(new QButtonGroup(page), "mLoadRadio");
    layout->addWidget(Radio(w.mLoadRadio, 0, "mLoadRadioLoad", L"Load custom POIs", page));
    layout->addWidget(
        Radio(w.mLoadRadio, 1, "mLoadRadioRemove", L"Remove all custom POIs from a device", page));
    // One button must be checked from the start: with none, checkedId() is -1, and the wizard
    // takes anything but 0 as a removal.
    w.mLoadRadio->button(0)->setChecked(true);
    layout->addStretch();
}

void BuildSource(WizardWidgets_t& w)
{
    QVBoxLayout* layout = Page(w.mPages, "Source", L"Source");
    QWidget* page = layout->parentWidget();
    layout->addWidget(
        Label(L"Choose a folder of CSV and GPX files, or a single file, to load.", page));
    auto* row = new QHBoxLayout;
    w.mDirectoryField = Named(new QLineEdit(page), "mDirectoryField");
    w.mBrowse = Named(new QPushButton(Q(Text(L"Browse...")), page), "mBrowse");
    // The stretch gives the path field the spare width, while Browse keeps its own.
    row->addWidget(w.mDirectoryField, 1);
    row->addWidget(w.mBrowse);
    layout->addLayout(row);
    layout->addSpacing(8);
    auto* units = new QHBoxLayout;
    w.mUnitSelection = Named(new QComboBox(page), "mUnitSelection");
    // The order counts: the wizard reads index 0 as metric and index 1 as statute.
    w.mUnitSelection->addItem(Q(Text(L"Metric")));
    w.mUnitSelection->addItem(Q(Text(L"Statute")));
    units->addWidget(new QLabel(Q(Text(L"Units of alert distances and speeds:")), page));
    units->addWidget(w.mUnitSelection);
    units->addStretch();
    layout->addLayout(units);
    layout->addSpacing(8);
    w.mSourceCheckMsg = TextLabel(page, "mSourceCheckMsg");
    w.mSourceCheckMsg->setWordWrap(true);
    // Stays hidden until NextFromSource starts a check and shows it with the path.
    w.mSourceCheckMsg->hide();
    layout->addWidget(w.mSourceCheckMsg);
    layout->addStretch();
}

void BuildDestination(WizardWidgets_t& w)
{
    QVBoxLayout* layout = Page(w.mPages, "Destination", L"Destination");
    QWidget* page = layout->parentWidget();
    layout->addWidget(Label(L"Choose the device to load the POIs onto, or save the POI file "
                            L"to your computer.",
                            page));
    auto* form = new QFormLayout;
    // Left empty here; the wizard fills it once a source has been accepted and refreshes it while
    // the page is shown.
    w.mDeviceSelection = Named(new QComboBox(page), "mDeviceSelection");
    form->addRow(Label(L"Destination:", page), w.mDeviceSelection);
    w.mDestinationFilename = Named(new QLineEdit(page), "mDestinationFilename");
    form->addRow(Label(L"File name:", page), w.mDestinationFilename);
    layout->addLayout(form);
    layout->addStretch();
}

void BuildMode(WizardWidgets_t& w)
{
    QVBoxLayout* layout = Page(w.mPages, "Mode", L"Proximity alerts");
    QWidget* page = layout->parentWidget();
    layout->addWidget(Label(L"Choose how the proximity alerts of the points are set.", page));
    w.mInputSelection = Named(new QComboBox(page), "mInputSelection");
    // The order counts here too: NextFromMode walks through the files for index 0 and builds at
    // once for the other entry.
    w.mInputSelection->addItem(Q(Text(L"Set the alerts for each file")));
    w.mInputSelection->addItem(Q(Text(L"Take the alerts from the file names")));
    layout->addWidget(w.mInputSelection);
    layout->addStretch();
}

void BuildManual(WizardWidgets_t& w)
{
    QVBoxLayout* layout = Page(w.mPages, "Manual", std::wstring());
    QWidget* page = layout->parentWidget();
    w.mManualMsg = TextLabel(page, "mManualMsg");
    w.mManualMsg->setWordWrap(true);
    layout->addWidget(w.mManualMsg);
    layout->addSpacing(8);
    w.mIgnoreSwitch = Named(new QCheckBox(Q(Text(L"Ignore the alert settings of this file")), page),
                            "mIgnoreSwitch");
    w.mProximitySwitch = Named(new QCheckBox(Q(Text(L"Alert when approaching these points")), page),
                               "mProximitySwitch");
    layout->addWidget(w.mIgnoreSwitch);
    layout->addWidget(w.mProximitySwitch);
    w.mAlertRadio = Named(new QButtonGroup(page), "mAlertRadio");
    auto* grid = new QGridLayout;
    // Column 0 is an empty indent of 20 pixels. Each radio button starts in column 1 and spans
    // four columns, so the label, field and unit in columns 2 to 4 stand indented below it.
    grid->setColumnMinimumWidth(0, 20);
    grid->addWidget(Radio(w.mAlertRadio, 0, "mAlertRadioSpeed", L"Alert by speed", page), 0, 1, 1,
                    4);
    w.mAlertSpdMsg = Named(Label(L"Speed:", page), "mAlertSpdMsg");
    w.mSpeedField = Named(new QLineEdit(page), "mSpeedField");
    w.mSpeedUnitMsg = TextLabel(page, "mSpeedUnitMsg");
    grid->addWidget(w.mAlertSpdMsg, 1, 2);
    grid->addWidget(w.mSpeedField, 1, 3);
    grid->addWidget(w.mSpeedUnitMsg, 1, 4);
    grid->addWidget(Radio(w.mAlertRadio, 1, "mAlertRadioDistance", L"Alert by distance", page), 2,
                    1, 1, 4);
    w.mAlertDstMsg = Named(Label(L"Distance:", page), "mAlertDstMsg");
    w.mDistanceField = Named(new QLineEdit(page), "mDistanceField");
    w.mDistanceUnitMsg = TextLabel(page, "mDistanceUnitMsg");
    grid->addWidget(w.mAlertDstMsg, 3, 2);
    grid->addWidget(w.mDistanceField, 3, 3);
    grid->addWidget(w.mDistanceUnitMsg, 3, 4);
    // The unused column 5 takes the spare width, which keeps the fields next to their units.
    grid->setColumnStretch(5, 1);
    w.mSpeedField->setMaximumWidth(100);
    w.mDistanceField->setMaximumWidth(100);
    // Speed is the starting choice, so that the group has a checked button before any file is
    // shown.
    w.mAlertRadio->button(0)->setChecked(true);
    layout->addLayout(grid);
    layout->addStretch();
}

void BuildProgress(WizardWidgets_t& w)
{
    QVBoxLayout* layout = Page(w.mPages, "Progress", L"Progress");
    QWidget* page = layout->parentWidget();
    w.mPhaseMessage = TextLabel(page, "mPhaseMessage");
    w.mProgress = Named(new QProgressBar(page), "mProgress");
    // The bar shows no percentage; the labels above and below it carry the words.
    w.mProgress->setTextVisible(false);
    w.mProgressMessage = TextLabel(page, "mProgressMessage");
    w.mProgressMessage->setWordWrap(true);
    // Cancel is part of the page because the row of Progress has neither Next nor Back, so both
    // are hidden there.
    w.mCancel = Named(new QPushButton(Q(Text(L"Cancel")), page), "mCancel");
    layout->addWidget(w.mPhaseMessage);
    layout->addWidget(w.mProgress);
    layout->addWidget(w.mProgressMessage);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(w.mCancel);
    layout->addLayout(row);
    layout->addStretch();
}

void BuildFinish(WizardWidgets_t& w)
{
    QVBoxLayout* layout = Page(w.mPages, "Finish", L"Finished");
    QWidget* page = layout->parentWidget();
    // The page's size holds the text: a long message wraps and scrolls, and the window keeps
    // its size, so that lists of skipped lines and left-out files never push Done away.
    auto* scroll = Named(new QScrollArea(page), "mFinishScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // Without sideways scrolling the text has to wrap. The resizable content keeps to the width of
    // the view, and the label's Ignored policy stops a long unbroken path from asking for more.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The view and its content paint no background of their own, so the page looks the same as the
    // others.
    scroll->viewport()->setAutoFillBackground(false);
    auto* text = new QWidget(scroll->viewport());
    text->setAutoFillBackground(false);
    auto* textLayout = new QVBoxLayout(text);
    textLayout->setContentsMargins(0, 0, 0, 0);
    w.mFinishMsg = TextLabel(text, "mFinishMsg");
    w.mFinishMsg->setWordWrap(true);
    // Lets the user select and copy the message, such as the paths in it.
    w.mFinishMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    w.mFinishMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w.mFinishMsg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textLayout->addWidget(w.mFinishMsg);
    // Keeps a short message at the top of the view.
    textLayout->addStretch();
    scroll->setWidget(text);
    // The scroll area takes the height left below the heading, so this page needs no stretch at
    // its end.
    layout->addWidget(scroll, 1);
}

void BuildRemove(WizardWidgets_t& w)
{
    QVBoxLayout* layout = Page(w.mPages, "Remove", L"Remove custom POIs");
    QWidget* page = layout->parentWidget();
    layout->addWidget(Label(L"Choose the device to remove the custom POIs from.", page));
    w.mRemoveDeviceSelection = Named(new QComboBox(page), "mRemoveDeviceSelection");
    layout->addWidget(w.mRemoveDeviceSelection);
    w.mNoRemoveDeviceMsg =
        Named(Label(L"No device holding custom POIs was found. Connect your device to the "
                    L"computer and turn it on: the list follows devices as they come and go.",
                    page),
              "mNoRemoveDeviceMsg");
    // updateButtons shows it when the list is empty and hides it again when a device appears.
    w.mNoRemoveDeviceMsg->hide();
    layout->addWidget(w.mNoRemoveDeviceMsg);
    layout->addStretch();
}
} // namespace

WizardWidgets_t BuildWizardWindow()
{
    WizardWidgets_t w;
    // Has no parent, so it is a window of its own, and whoever receives the pointers must see to
    // its deletion.
    w.mWindow = Named(new QWidget, "mWindow");
    w.mWindow->setWindowTitle(QStringLiteral("Kelvane"));
    auto* layout = new QVBoxLayout(w.mWindow);
    // Empty until the shell adds its menus (the account menu, once the window shows).
    w.mMenuBar = Named(new QMenuBar(w.mWindow), "mMenuBar");
    layout->setMenuBar(w.mMenuBar);
    w.mPages = Named(new QStackedWidget(w.mWindow), "mPages");
    // LoadOrRemove must come first, since the stack opens on the first page added. The wizard
    // finds pages by name, so the later order does not decide where Next leads.
    BuildLoadOrRemove(w);
    BuildSource(w);
    BuildDestination(w);
    BuildMode(w);
    BuildManual(w);
    BuildProgress(w);
    BuildFinish(w);
    BuildRemove(w);
    // The stack takes the spare height, which keeps the button row at the bottom.
    layout->addWidget(w.mPages, 1);

    auto* buttons = new QHBoxLayout;
    w.mHelp = Named(new QPushButton(Q(Text(L"Help")), w.mWindow), "mHelp");
    w.mBack = Named(new QPushButton(Q(Text(L"Back")), w.mWindow), "mBack");
    w.mForward = Named(new QPushButton(Q(Text(L"Next")), w.mWindow), "mForward");
    // Return presses the highlighted Next (see AppController).
    w.mForward->setDefault(true);
    // Hidden buttons keep their place in the row: when Back disappears on the first page, nothing
    // else in the row moves.
    for (QPushButton* button : {w.mBack, w.mForward})
    {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }
    buttons->addWidget(w.mHelp);
    buttons->addStretch();
    buttons->addWidget(w.mBack);
    buttons->addWidget(w.mForward);
    layout->addLayout(buttons);

    // Made without a parent, as is the button below; Sheet gives them one right after.
    w.mMessageField = TextLabel(nullptr, "mMessageField");
    w.mMessageExit = Named(new QPushButton(Q(Text(L"OK"))), "mMessageExit");
    w.mMessageWindow = Sheet(w.mWindow, "mMessageWindow", w.mMessageField, w.mMessageExit, 360);
    // The help text never changes, so its label is not kept in the returned widgets; the sheet
    // owns it.
    auto* help = Label(L"Kelvane leads you through these steps:\n\n"
                       L"1. Load custom POIs, or remove them from a device.\n"
                       L"2. Choose a folder of CSV and GPX files, or one file. Each file becomes "
                       L"a category; a bitmap (.bmp) and a sound (.wav) of the same name give "
                       L"its symbol and alert sound.\n"
                       L"3. Choose a connected device, or \"Save to computer...\".\n"
                       L"4. Take the proximity alerts from the file names (for example "
                       L"Cameras_50kmh.csv or Schools_300m.gpx), or set them for each file.\n"
                       L"5. Wait for the POI file to be built and put in place.",
                       nullptr);
    w.mHelpExit = Named(new QPushButton(Q(Text(L"Close"))), "mHelpExit");
    w.mHelpWindow = Sheet(w.mWindow, "mHelpWindow", help, w.mHelpExit, 480);
    // Sets the starting size only; the user can still resize the window.
    w.mWindow->resize(580, 400);
    // The struct holds plain pointers, so copying it copies no widget and its end deletes none.
    return w;
}
} // namespace app
