// The device lists of the Destination and Remove pages: which devices are offered, how the
// lists follow devices coming and going, and the destination name.

#include "app_WizardFixture.h"

#include "IOU/tests/iou_FakeUsbBus.h"
#include "MTP/mtp_Registry.h"
#include "ODX/odx_Capability.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_UsbFinder.h"

#include <QDialog>

#include <cstdlib>

namespace app::test
{
namespace
{
std::vector<std::wstring> Entries(QComboBox* list)
{
    std::vector<std::wstring> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.push_back(W(list->itemText(i)));
    return entries;
}

// The string that mDevices.Add returned for the device, or an empty one when its identifier is
// unknown. It tells apart two devices of the same name, which their list entries cannot.
std::wstring RootOf(const Device_t& device)
{
    const win::UniqueDeviceId_t id = device->UniqueDeviceId();
    return id.mIdentifier.IsKnown() ? id.mIdentifier.Value() : std::wstring();
}

// Not an empty set: such a device is found and has a capability, but does not take custom points
// of interest.
const odx::Capabilities_t gcWithoutPoi = {odx::Capability_t::eUnitId};
} // namespace

// Six devices go in and three come out, in the order they were added. The locked card falls out as
// read-only, "No POI" by its capabilities and the MTP unit by its kind. The Destination list ends
// with the entry for saving to the computer, which the Remove list lacks.
TEST_F(Wizard, OnlyWritableVolumesTakingCustomPoiAreListed)
{
    mDevices.Add(L"Described");
    mDevices.Add(L"Card", FakeDevices_t::eCard);
    mDevices.MountReadOnly(mDevices.Add(L"Locked card", FakeDevices_t::eCard));
    mDevices.Add(L"No POI", FakeDevices_t::eDescribed, gcWithoutPoi);
    mDevices.Add(L"MTP unit", FakeDevices_t::eOther);
    mDevices.Add(L"Second card", FakeDevices_t::eCard);

    ToDestination();
    EXPECT_EQ(
        Entries(Find<QComboBox>("mDeviceSelection")),
        (std::vector<std::wstring>{L"Described", L"Card", L"Second card", L"Save to computer..."}));
    Controller().populateRemoveDeviceList();
    EXPECT_EQ(Entries(Find<QComboBox>("mRemoveDeviceSelection")),
              (std::vector<std::wstring>{L"Described", L"Card", L"Second card"}));
}

// The real finders run here against a fake bus holding one silent unit. Its count of openings must
// stay 0 after both lists were filled, since waiting for an answer from it would hold up the
// window.
TEST_F(Wizard, TheListRefreshesWithoutAskingASerialUnitThatNeverAnswers)
{
    iou::test::FakeUsbBus_t bus;
    const iou::test::FakeUnit_t& silent = bus.Add("usb:1-1");
    win::RegValue_t<unsigned short>& vendorId = mtp::Registry().mVendorId;
    const unsigned short before = vendorId.Get();
    vendorId.Set(0x1234);
    mRealFinders = true;
    ToDestination();
    Controller().populateDeviceList();
    Controller().populateRemoveDeviceList();
    vendorId.Set(before);
    EXPECT_EQ(silent.opened, 0);
    // The closing entry shows that the list was filled to its end.
    EXPECT_EQ(Entries(Find<QComboBox>("mDeviceSelection")).back(), L"Save to computer...");
}

// Both passes expect the same four finders: one for MTP devices and none for serial USB units.
TEST_F(Wizard, SandboxedOrNotTheListsSearchMtpDevicesButNoSerialUnits)
{
    for (const bool sandboxed : {false, true})
    {
        SCOPED_TRACE(sandboxed);
        if (sandboxed)
            setenv("APP_SANDBOX_CONTAINER_ID", "com.orvelt.Kelvane", 1);
        // The variable is needed just while the finders are made; it is removed before the checks
        // so that it does not leak into the next test.
        const glo::SmartPtr_t<odx::Finders_t> finders = DefaultDeviceFinders();
        unsetenv("APP_SANDBOX_CONTAINER_ID");
        int mtp = 0;
        int usb = 0;
        for (const odx::FinderIntf_t* finder : finders->Finders())
        {
            // dynamic_cast gives null for a finder of another type, so the two sums count the
            // finders of each kind.
            mtp += dynamic_cast<const odx::MtpDeviceFinder_t*>(finder) != nullptr ? 1 : 0;
            usb += dynamic_cast<const odx::UsbFinder_t*>(finder) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(finders->Finders().size(), 4u);
        EXPECT_EQ(mtp, 1);
        EXPECT_EQ(usb, 0);
    }
}

// Walks through the conditions one at a time: no device, a device that does not qualify with the
// quiet default, the same device with quiet off, then a qualifying one beside it. Only the third
// step raises the alert.
TEST_F(Wizard, TheCapabilitiesAlertNeedsFoundDevicesNoneQualifyingAndNoQuietFlag)
{
    Controller().populateDeviceList(false);
    mDevices.Add(L"Card", FakeDevices_t::eCard, gcWithoutPoi);
    Controller().populateDeviceList();
    EXPECT_TRUE(mDialogs.mAlerts.empty());
    Controller().populateDeviceList(false);
    EXPECT_EQ(mDialogs.mAlerts, std::vector<std::wstring>{std::wstring()});
    // The alerts add up in the fake, so a size still at 1 means that this call raised none.
    mDevices.Add(L"Unit");
    Controller().populateDeviceList(false);
    EXPECT_EQ(mDialogs.mAlerts.size(), 1u);
}

// The first entry of two named alike: a lookup by name that kept the last device of the
// name would reach the second one.
TEST_F(Wizard, TheFirstOfTwoEntriesNamedAlikeGetsTheWork)
{
    const std::wstring first = mDevices.Add(L"NO NAME", FakeDevices_t::eCard);
    mDevices.Add(L"NO NAME", FakeDevices_t::eCard);
    for (const char* page : {"Destination", "Remove"})
    {
        SCOPED_TRACE(page);
        const bool destination = ToDeviceList(page);
        ASSERT_EQ(Page(), W(QString::fromLatin1(page)));
        auto* list = Find<QComboBox>(destination ? "mDeviceSelection" : "mRemoveDeviceSelection");
        ASSERT_GE(list->count(), 2);
        list->setCurrentIndex(0);
        // The Remove page asks before it deletes; the answer must be in place before Next is
        // clicked.
        if (!destination)
            mDialogs.mAnswers = {L"Remove"};
        Click("mForward");
        if (destination)
        {
            ASSERT_EQ(Page(), L"Mode");
            Click("mForward");
            // The sender gets its device after the build has answered: the second Next starts the
            // build, the fake reports success, and Serve lets that answer reach the controller.
            mBuilder->Succeed(1);
            Serve();
        }
        else // once the device's files are listed
            EXPECT_TRUE(QTest::qWaitFor([this] { return !mSender->mDevices.empty(); }, 10000));
        ASSERT_EQ(mSender->mDevices.size(), 1u);
        EXPECT_EQ(RootOf(mSender->mDevices[0]), first);
    }
}

// Events are not merged: two of them give two searches. On a page without a device list an event
// gives none.
TEST_F(Wizard, EveryEventRepopulatesTheShownListOnce)
{
    mRefreshDelayMs = 10;
    mDevices.Add(L"Unit");
    Controller().updateConnectedDevices(); // first page: no list shown
    // Five times the refresh delay, long enough for a wrongly started refresh to show up in the
    // count.
    QTest::qWait(50);
    EXPECT_EQ(mDevices.mSearches, 0);

    ToDestination();
    const int before = mDevices.mSearches;
    Controller().updateConnectedDevices();                     // a volume event
    AppController::usbGpsConnectionChange(L"", &Controller()); // a USB event
    EXPECT_TRUE(QTest::qWaitFor([&] { return mDevices.mSearches == before + 2; }, 2000));
    // The wait above ends as soon as the count is reached; this one gives a surplus third search
    // time to appear.
    QTest::qWait(50);
    EXPECT_EQ(mDevices.mSearches, before + 2);
}

// Arrival and departure each cause one search, and destroying the controller stops the USB source.
TEST_F(Wizard, AUsbDeviceComingOrGoingRepopulatesTheShownList)
{
    using Change_t = iou::HotplugSourceIntf_t::Change_t;
    // Set before the wizard starts, because the source is started for the vendor id found in the
    // registry, as startedFor confirms.
    mtp::Registry().mVendorId.Set(0x1234);
    mRefreshDelayMs = 10;
    mDevices.Add(L"Unit");
    ToDestination();
    ASSERT_EQ(mUsb->startedFor, 0x1234);

    const int before = mDevices.mSearches;
    mUsb->Tell(Change_t::Attached, L"usb:1-2");
    mUsb->Tell(Change_t::Detached, L"usb:1-2");
    EXPECT_TRUE(QTest::qWaitFor([&] { return mDevices.mSearches == before + 2; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(mDevices.mSearches, before + 2);

    mController.reset();
    EXPECT_TRUE(mUsb->stopped);
}

// A device that comes while either list's page is shown appears in its list, whatever tells
// the wizard: a mounted volume (main's notifier calls updateConnectedDevices), a USB unit or
// a change in the folder of the device folders.
TEST_F(Wizard, BothListsFollowDevicesAsTheyCome)
{
    using Change_t = iou::HotplugSourceIntf_t::Change_t;
    mtp::Registry().mVendorId.Set(0x1234);
    mRefreshDelayMs = 10;
    // Gives each device folder a new name: Unit1 in the Destination pass, Unit2 in the Remove
    // pass. The same name again would add no folder to notice.
    int folders = 0;
    for (const char* page : {"Destination", "Remove"})
        for (const char* event : {"volume", "USB", "device folder"})
        {
            SCOPED_TRACE(std::string(page) + ", " + event);
            const bool destination = ToDeviceList(page);
            ASSERT_EQ(Page(), W(QString::fromLatin1(page)));
            auto* list =
                Find<QComboBox>(destination ? "mDeviceSelection" : "mRemoveDeviceSelection");
            // Added after the page is shown, so the entry can appear only through a later refresh.
            const std::wstring root = mDevices.Add(L"Came");
            if (std::string(event) == "volume")
                Controller().updateConnectedDevices();
            else if (std::string(event) == "USB")
                mUsb->Tell(Change_t::Attached, L"usb:1-2");
            else
                mDeviceFolder.Write("Unit" + std::to_string(++folders) + "/OrveltDevice.xml", "");
            EXPECT_TRUE(QTest::qWaitFor(
                [list] { return list->findText(QStringLiteral("Came")) >= 0; }, 5000));
            // A refresh must not move the user off the page or disable Next.
            EXPECT_EQ(Page(), W(QString::fromLatin1(page)));
            EXPECT_TRUE(Find<QPushButton>("mForward")->isEnabled());
            // Taken away again, or the next pass could find "Came" in its list before its own
            // event was told.
            mDevices.Unplug(root);
        }
}

// The events merely refresh the list; the search on entering the page fills it, so a source that
// fails to start costs nothing but the automatic refresh.
TEST_F(Wizard, WithoutUsbEventsTheWizardStillWorks)
{
    mtp::Registry().mVendorId.Set(0x1234);
    mUsb->failStart = true;
    mDevices.Add(L"Unit");
    ToDestination();
    ASSERT_EQ(Page(), L"Destination");
    EXPECT_EQ(W(Find<QComboBox>("mDeviceSelection")->itemText(0)), L"Unit");
}

// Two devices share the name "Unit" and the second is chosen. After a refresh the selection must
// still be at index 1, and the sender must get that second device.
TEST_F(Wizard, TheChosenDeviceIsFollowedByItsIdentity)
{
    mRefreshDelayMs = 10;
    mDevices.Add(L"Unit");
    const std::wstring chosen = mDevices.Add(L"Unit");
    ToDestination();
    Find<QComboBox>("mDeviceSelection")->setCurrentIndex(1);
    // Next takes the choice and Back returns to the list, so that the refresh below has a
    // remembered device to look for.
    Click("mForward");
    Click("mBack");
    ASSERT_EQ(Page(), L"Destination");

    // Found again by its identity, not as the first entry of its name.
    const int before = mDevices.mSearches;
    Controller().updateConnectedDevices();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mDevices.mSearches > before; }, 2000));
    EXPECT_EQ(Find<QComboBox>("mDeviceSelection")->currentIndex(), 1);
    // From Destination to Mode, then from Mode into the build.
    Click("mForward");
    Click("mForward");
    mBuilder->Succeed(1);
    Serve();
    ASSERT_EQ(mSender->mDevices.size(), 1u);
    EXPECT_EQ(RootOf(mSender->mDevices[0]), chosen);
}

// Losing a device that was already chosen opens the message sheet once and forgets the choice,
// while the page stays where it is.
TEST_F(Wizard, TheChosenDeviceGoneShowsTheSheetAndClearsTheChoice)
{
    mRefreshDelayMs = 10;
    const std::wstring unit = mDevices.Add(L"Unit");
    ToDestination();
    Click("mForward");
    Click("mBack");
    // Unplugged after the choice was taken: the refresh then looks for an identity that is no
    // longer there.
    mDevices.Unplug(unit);
    Controller().updateConnectedDevices();
    auto* sheet = Find<QDialog>("mMessageWindow");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 2000));
    EXPECT_EQ(TextOf("mMessageField"),
              L"The device you selected is disconnected.\n\nPlease reconnect the device.");
    EXPECT_EQ(Page(), L"Destination");
    // Return closes the sheet, as its OK button does.
    QTest::keyClick(sheet->focusWidget() != nullptr ? sheet->focusWidget() : sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible());

    // Cleared: coming back does not ask again.
    Click("mBack");
    // Entering Destination fills the list anew; a choice still remembered would bring the sheet up
    // again here.
    Click("mForward");
    EXPECT_FALSE(sheet->isVisible());
}

// A box that asks before the work (the removal's question, the file already on the device)
// lets the lists follow the devices while it waits: the device gone meanwhile is told, and
// nothing is done with a device no longer chosen.
TEST_F(Wizard, TheChosenDeviceGoneWhileABoxAsksStartsNoWork)
{
    mRefreshDelayMs = 10;
    for (const char* page : {"Remove", "Destination"})
    {
        SCOPED_TRACE(page);
        const std::wstring unit = mDevices.Add(L"Unit");
        const bool destination = ToDeviceList(page);
        ASSERT_EQ(Page(), W(QString::fromLatin1(page)));
        auto* sheet = Find<QDialog>("mMessageWindow");
        // Runs while the fake's question is open, thus in the middle of the click on Next below.
        // It waits for the sheet, so the refresh is over before the question is answered.
        mDialogs.mWhileAsked = [&]
        {
            mDevices.Unplug(unit);
            Controller().updateConnectedDevices();
            EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 2000));
        };
        // On Destination the question comes up only if the file is already on the device; on
        // Remove it comes up anyway.
        mSender->mExists = destination;
        // The user agrees, so if no work starts it is because the device is gone and not because
        // of a refusal.
        mDialogs.mAnswers = {destination ? L"Overwrite" : L"Remove"};
        Click("mForward");
        // The one alert is the question itself; the loss is told in the sheet.
        EXPECT_EQ(mDialogs.mAlerts.size(), 1u);
        EXPECT_EQ(TextOf("mMessageField"),
                  L"The device you selected is disconnected.\n\nPlease reconnect the device.");
        EXPECT_EQ(Page(), W(QString::fromLatin1(page)));
        EXPECT_TRUE(mSender->mDevices.empty());
        sheet->hide();
        mDialogs.mAlerts.clear();
    }
}

// A device gone before the list followed (no refresh yet) is looked for anew at Next: no box
// asks about it, the sheet says it went, and the choice is cleared, so that Next again asks
// nothing either.
TEST_F(Wizard, TheChosenDeviceGoneBeforeTheListFollowedIsNotAskedAbout)
{
    // A minute's delay keeps the automatic refresh out of the test, so that Next itself has to
    // notice the loss.
    mRefreshDelayMs = 60000;
    for (const char* page : {"Remove", "Destination"})
    {
        SCOPED_TRACE(page);
        const std::wstring unit = mDevices.Add(L"Unit");
        const bool destination = ToDeviceList(page);
        ASSERT_EQ(Page(), W(QString::fromLatin1(page)));
        auto* sheet = Find<QDialog>("mMessageWindow");
        mSender->mExists = destination;
        mDialogs.mAnswers = {destination ? L"Overwrite" : L"Remove"};
        mDevices.Unplug(unit);
        Click("mForward");
        // The agreeing answer above stays unused: the search comes before the question.
        EXPECT_TRUE(mDialogs.mAlerts.empty());
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(TextOf("mMessageField"),
                  L"The device you selected is disconnected.\n\nPlease reconnect the device.");
        EXPECT_EQ(Page(), W(QString::fromLatin1(page)));
        // Next also brought the list up to date, so the lost device cannot be picked again.
        EXPECT_EQ(Find<QComboBox>(destination ? "mDeviceSelection" : "mRemoveDeviceSelection")
                      ->findText(Q(L"Unit")),
                  -1);
        sheet->hide();
        Click("mForward");
        EXPECT_TRUE(mDialogs.mAlerts.empty());
        EXPECT_TRUE(mSender->mDevices.empty());
        // The sender was not even consulted about the device.
        EXPECT_TRUE(mSender->mChecked.empty());
        sheet->hide();
    }
}

// The name ends at the first dot, so "Trip.Summer.final" gives "Trip"; ".hidden" leaves nothing
// and falls back to "POI". Illegal characters are dropped and a closing slash is ignored.
TEST_F(Wizard, TheDestinationNameComesFromTheSource)
{
    // A name is cut after its last whole character within 251 bytes, so that with ".opf" it
    // is within the 255 bytes of a file name.
    const std::wstring a249(249, L'a');
    // The limit counts UTF-8 bytes, not characters. 85 characters of 3 bytes make 255, and 83 of
    // them (249) are kept because 84 would take 252. 249 letters and a 2-byte character make
    // exactly 251 and stay whole; with one more letter before it the character would end at 252
    // and goes entirely. A 4-byte character fits after 247 letters but not after 248.
    const struct
    {
        std::wstring source;
        // The last two cases fix the order of the steps. Cutting "a b" after 249 letters leaves a
        // space at byte 251, which is then trimmed off. In "a?bcd" the question mark goes before
        // the cut, so the "b" still fits; cutting first would lose it.
        std::wstring name;
    } cases[] = {{L"Trip.Summer.final", L"Trip"},
                 {L".hidden", L"POI"},
                 {L"a?b*c", L"abc"},
                 {L"Parks/", L"Parks"},
                 {L"x&y#z.gpx", L"xyz"},
                 {std::wstring(255, L'a'), std::wstring(251, L'a')},
                 {std::wstring(85, L'\u6771'), std::wstring(83, L'\u6771')},
                 {a249 + L"\u00e9", a249 + L"\u00e9"},
                 {a249 + L"a\u00e9", a249 + L"a"},
                 {a249.substr(2) + L"\U0001F600b", a249.substr(2) + L"\U0001F600"},
                 {a249.substr(1) + L"\U0001F600", a249.substr(1)},
                 {a249 + L"a b", a249 + L"a"},
                 {a249 + L"a?" + L"bcd", a249 + L"ab"}};
    for (const auto& c : cases)
    {
        // No such file is made here: the name is derived from the text of the path alone.
        Find<QLineEdit>("mDirectoryField")->setText(Q(mSource.W() + c.source));
        Controller().createDefaultDestinationFilename();
        EXPECT_EQ(W(Find<QLineEdit>("mDestinationFilename")->text()), c.name)
            << Q(c.source).toStdString();
    }
}

// The limit is said on the page, before a folder is asked for, and the name stays to be
// shortened; a name within it goes on, as does a long path whose last name is within it.
TEST_F(Wizard, ATypedNameTooLongForAFileIsRefusedOnThePage)
{
    // Refused cases have 252 bytes: 252 letters, 84 times 3, or 62 times 4 plus 4. Accepted ones
    // have 251 in their last part, such as 83 times 3 plus 2; the 300 letters before the slash do
    // not count.
    const struct
    {
        std::wstring typed;
        bool refused;
    } cases[] = {{std::wstring(252, L'a'), true},
                 {std::wstring(84, L'\u6771'), true},
                 {std::wstring(62, L'\U0001F600') + L"abcd", true},
                 {std::wstring(251, L'a'), false},
                 {std::wstring(83, L'\u6771') + L"ab", false},
                 {std::wstring(300, L'x') + L"/" + std::wstring(251, L'a'), false}};
    for (const auto& c : cases)
    {
        // Each case starts with a new controller and a fake without earlier messages, so the
        // counts below belong to this case alone.
        mController.reset();
        mDialogs = FakeDialogs_t();
        ToDestination();
        auto* field = Find<QLineEdit>("mDestinationFilename");
        field->setText(Q(c.typed));
        // The folder that the fake picks when asked, which lets an accepted name go on to the Mode
        // page.
        mDialogs.mFolder = mSave.W();
        Choose("mDeviceSelection", L"Save to computer...");
        Click("mForward");
        const std::string shown = Q(c.typed).toStdString();
        if (!c.refused)
        {
            EXPECT_EQ(Page(), L"Mode") << shown;
            EXPECT_TRUE(mDialogs.mTold.empty()) << shown;
            continue;
        }
        EXPECT_EQ(Page(), L"Destination") << shown;
        ASSERT_EQ(mDialogs.mTold.size(), 1u) << shown;
        EXPECT_NE(mDialogs.mTold[0].find(L"The file name is too long"), std::wstring::npos);
        EXPECT_NE(mDialogs.mTold[0].find(L"at most 251"), std::wstring::npos) << shown;
        EXPECT_TRUE(mDialogs.mFolderStarts.empty()) << shown;
        // The cursor is back in the field and the text is as typed, ready to be shortened.
        EXPECT_TRUE(field->hasFocus()) << shown;
        EXPECT_EQ(W(field->text()), c.typed);
    }
}

// While the text is edited, dots go from its ends but one inside is left alone; Next then removes
// that one too. Unlike a name taken from the source, "na.me" is not cut at the dot: it becomes
// "name", not "na".
TEST_F(Wizard, EditingDropsIllegalCharactersAtTheEndsOnly)
{
    ToDestination();
    auto* field = Find<QLineEdit>("mDestinationFilename");
    Type("mDestinationFilename", L".name.");
    EXPECT_EQ(W(field->text()), L"name");
    field->setText(QStringLiteral("na.me")); // pasted
    // setText does not emit textEdited, so the change is reported by hand.
    Controller().controlTextDidChange();
    EXPECT_EQ(W(field->text()), L"na.me");
    mDialogs.mFolder = mSave.W();
    Choose("mDeviceSelection", L"Save to computer...");
    Click("mForward");
    EXPECT_EQ(W(field->text()), L"name");
}

// A folder, with or without a closing slash, and a file are both accepted. A name that differs in
// case alone is refused, and so is an empty path.
TEST_F(Wizard, TheSourceMustExistWithExactlyItsName)
{
    std::filesystem::create_directories(mSource.Path("pois"));
    EXPECT_TRUE(Controller().validatePoiPath(mSource.W() + L"pois"));
    EXPECT_TRUE(Controller().validatePoiPath(mSource.W() + L"pois/"));
    EXPECT_TRUE(Controller().validatePoiPath(mSourceFile));
    EXPECT_FALSE(Controller().validatePoiPath(mSource.W() + L"POIS"));
    EXPECT_FALSE(Controller().validatePoiPath(std::wstring()));
}
} // namespace app::test
