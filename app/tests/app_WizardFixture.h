#pragma once
// A wizard on fakes, shown offscreen, driven by the objectNames of its widgets.

#include "app_AppController.h"
#include "app_Fakes.h"
#include "app_Texts.h"

#include "GLO/glo_Exception.h"
#include "IOU/tests/iou_FakeHotplugSource.h"
#include "MAT/mat_Units.h"
#include "MTP/mtp_Registry.h"
#include "ODX/odx_Registry.h"
#include "POI/poi_Registry.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app::test
{
class Wizard : public testing::Test
{
protected:
    Wizard()
    {
        poi::Registry().mUnits.Set(poi::eMetric);
        poi::Registry().mDirectory.Set(std::wstring());
        poi::Registry().mLevel.Set(0);
        poi::Registry().mSaveDirectory.Set(std::wstring());
        odx::Registry().mLastDevice.Set(std::wstring());
        mat::Units().DistUnitsType(mat::DistUnitsMetric);
        mtp::Registry().mVendorId.Set(0);
        mSourceFile = mSource.Write("Cameras.csv", "13.4,52.5,Gate,north\n");
    }

    // The controller, made when first asked for, so that a test can set the fakes up first.
    // Unless a test puts makers of its own in mMakeBuilder and mMakeSender, the builder and
    // the sender are fakes.
    AppController& Controller()
    {
        if (!mController)
        {
            AppServices_t services;
            services.makeBuilder = mMakeBuilder;
            if (!services.makeBuilder)
                services.makeBuilder = [this](poi::OpfFileBuilderBridge_t& client)
                {
                    auto builder = std::make_unique<FakeBuilder_t>(client);
                    mBuilder = builder.get();
                    mBuilder->mSources = mSources;
                    return builder;
                };
            services.makeSender = mMakeSender;
            if (!services.makeSender)
                services.makeSender = [this](poi::OpfFileSenderBridge_t& client)
                {
                    auto sender = std::make_unique<FakeSender_t>(client);
                    mSender = sender.get();
                    return sender;
                };
            services.dialogs = &mDialogs;
            if (!mRealFinders)
                services.finders = mDevices.Finders();
            services.messageBox = &mMessageBox;
            services.refreshDelayMs = mRefreshDelayMs;
            services.deviceFolder = mDeviceFolder.W();
            services.makeUsbSource = [usb = mUsb]
            { return std::make_unique<iou::test::FakeHotplugSource_t>(usb); };
            services.reportException = [this](const glo::Exception_t& error)
            { mReported.push_back(error.Reason()); };
            services.exit = [this](int status) { mExits.push_back(status); };
            mController = std::make_unique<AppController>(std::move(services));
            mController->Window().show();
        }
        return *mController;
    }

    template <class Widget_t> Widget_t* Find(const char* name)
    {
        auto* widget = Controller().Window().findChild<Widget_t*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Clicks near the left edge: a check box or radio button takes clicks only on its
    // indicator and text, not across the whole row it spans.
    void Click(const char* name)
    {
        QAbstractButton* button = Find<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(std::min(8, button->width() / 2), button->height() / 2));
        Serve();
    }
    // Runs the queued answers.
    static void Serve() { QApplication::processEvents(); }
    std::wstring Page() { return W(Find<QStackedWidget>("mPages")->currentWidget()->objectName()); }
    // What the label reads, without the zero-width spaces that let long words wrap.
    std::wstring TextOf(const char* name)
    {
        std::wstring text = W(Find<QLabel>(name)->text());
        std::erase(text, L'\u200B');
        return text;
    }
    void Type(const char* name, const std::wstring& text)
    {
        auto* field = Find<QLineEdit>(name);
        field->selectAll();
        QTest::keyClicks(field, Q(text));
    }
    void Choose(const char* name, const std::wstring& entry)
    {
        Find<QComboBox>(name)->setCurrentText(Q(entry));
    }

    // Next on the Source page, until the source has been looked at.
    void NextFromSource()
    {
        Click("mForward");
        auto* checking = Find<QLabel>("mSourceCheckMsg");
        EXPECT_TRUE(QTest::qWaitFor([checking] { return checking->isHidden(); }, 10000));
    }
    // LoadOrRemove → Source with the source file → Destination.
    void ToDestination()
    {
        Click("mForward");
        Find<QLineEdit>("mDirectoryField")->setText(Q(mSourceFile));
        NextFromSource();
    }
    // A new window on a page with a device list, "Destination" (reached with the source file)
    // or "Remove"; true for the Destination page.
    bool ToDeviceList(const char* page)
    {
        mController.reset();
        const bool destination = std::string(page) == "Destination";
        if (destination)
            ToDestination();
        else
        {
            Click("mLoadRadioRemove");
            Click("mForward");
        }
        return destination;
    }
    // The load road to its end, the source (a folder or file) saved into the scratch folder
    // with alerts from the file names; true when the Finish page came.
    bool SaveToFolder(const std::wstring& source)
    {
        Click("mForward");
        Find<QLineEdit>("mDirectoryField")->setText(Q(source));
        NextFromSource();
        mDialogs.mFolder = win::WidePath(mSave.Path());
        Click("mForward");
        EXPECT_EQ(Page(), L"Mode");
        Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
        Click("mForward");
        return QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000);
    }
    // ... → Mode, saving into the scratch folder.
    void ToModeSaving()
    {
        ToDestination();
        mDialogs.mFolder = mSave.W();
        Choose("mDeviceSelection", L"Save to computer...");
        Click("mForward");
    }

    tst::ScratchFolder_t mSource;
    tst::ScratchFolder_t mSave;
    // Where the controller watches for device folders.
    tst::ScratchFolder_t mDeviceFolder;
    std::wstring mSourceFile;
    std::vector<poi::FileInfo_t> mSources;
    MakeBuilder_t mMakeBuilder;
    MakeSender_t mMakeSender;
    FakeDialogs_t mDialogs;
    FakeDevices_t mDevices;
    tui::DummyMessageBox_t mMessageBox;
    int mRefreshDelayMs = 1000;
    // The USB changes the controller's notifier sees (with a vendor id configured).
    std::shared_ptr<iou::test::FakeHotplugSource_t::Log_t> mUsb =
        std::make_shared<iou::test::FakeHotplugSource_t::Log_t>();
    // The program's finders instead of the fake devices.
    bool mRealFinders = false;
    FakeBuilder_t* mBuilder = nullptr;
    FakeSender_t* mSender = nullptr;
    std::vector<std::wstring> mReported;
    std::vector<int> mExits;
    std::unique_ptr<AppController> mController;
};
} // namespace app::test
