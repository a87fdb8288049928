// User data on the card storage of an MTP device: sent as objects, received through the
// storage's mirror folder.

#include "ODB/database/odb_Database.h"
#include "ODX/odx_GpxFile.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_MtpDevices.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "ODX/tests/odx_TestSupport.h"
#include "ODX/tests/odx_UserDataFixture.h"
#include "OFI/ofi_Database.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace odx
{
namespace mtp_user_data
{
namespace
{
using test::Contents;
using test::Kinds;

const std::wstring gcDrive = L"usb:1-6";

// Reads one GPX text into the fixture database, which then serves as both the data to send and the
// yardstick for what comes back.
class MtpUserData : public ::testing::Test
{
protected:
    MtpUserData()
    {
        auto& device = fake.AddDevice(gcDrive, L"Trail 500");
        device.AddStorage(test::gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card",
                          1 << 30, 1 << 28);
        // Runs in the constructor's body, when all members exist, so it may use never and progress
        // although they are declared after fixture.
        ReadGpxFile(progress, scratch.Write("fixture.gpx", test::gcUserDataGpx),
                    Kinds(true, true, true), fixture, never);
    }

    MtpRemovableMedia_t& Card()
    {
        // Ends the life of devices handed out before; a reference from an earlier call must not be
        // used afterwards.
        devices.clear();
        AppendAvailableSmartMtpDevices(devices, tui::DummyMessageBox());
        for (const auto& device : devices)
            if (auto* card = dynamic_cast<MtpRemovableMedia_t*>(device.Get()))
                return *card;
        throw std::runtime_error("no card storage");
    }

    test::FakeMtp_t fake;
    win::test::ScratchFolder_t scratch;
    SmartDevices_t devices;
    odb::Database_t fixture{odb::Name_t(L"Test"), 32};
    test::PhaseLog_t progress;
    test::CancelAfter_t never{1000000};
    test::AskLog_t answers;
};

TEST_F(MtpUserData, TheCardStorageRoundTripsADatabaseAndALibrary)
{
    MtpRemovableMedia_t& card = Card();
    card.SendDatabase(fixture, Kinds(true, true, true), never, progress, answers);
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    card.ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers);
    // Compares the contents, since the received database is a separate object that started out
    // empty.
    EXPECT_EQ(Contents(received), Contents(fixture));

    // The second round uses the library type and names the file itself, while the first left the
    // place on the card to the device class.
    ofi::Database_t library(fixture);
    const std::wstring path = card.GetFileXferIntf().AbsolutePath(L"Orvelt/GPX/library.gpx");
    card.SendDatabase(library, Kinds(true, true, true), never, progress, answers, path);
    ofi::Database_t back;
    // Reads the very path just written, so data stored by the first round under another name
    // cannot stand in for it.
    card.ReceiveDatabase(back, Kinds(true, true, true), never, progress, answers, path);
    EXPECT_EQ(Contents(back.AllData()), Contents(fixture));
    // Neither round may put a question to the user, not even the second send to a card that
    // already holds data.
    EXPECT_TRUE(answers.asked.empty());
}
} // namespace
} // namespace mtp_user_data
} // namespace odx
