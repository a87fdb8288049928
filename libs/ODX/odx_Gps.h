#pragma once
// A unit spoken to over the maker's application protocol (docs/serial-link.md). It does not
// know how to reach the unit: every operation opens a link through GetLink, builds a fresh
// channel on it (which runs the start-up exchange), makes its exchange and closes both.
// Capabilities and product data are fixed by Init.

#include "IOA/ioa_Channel.h"
#include "IOA/ioa_UnitData.h"
#include "IOL/iol_Link.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_XferDirection.h"
#include "ODX/odx_XferTypes.h"
#include "WIN/win_CriticalSection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bin
{
class istream;
}
namespace iog
{
class Channel_t;
}
namespace tui
{
class ProgressDlgIntf_t;
}
namespace win
{
class DebugServer_t;
}

namespace odx
{
class Gps_t : public Device_t
{
public:
    // Before Init: no capabilities, empty product data.
    Gps_t() = default;

    // The capabilities the finders read from the protocol list, 42 for a product of
    // ioa::LegacyAvdProducts and 26 always. The log, when given, follows the steps.
    void Init(const ioa::Protocols_t& protocols, const ioa::ProductData_t& productData,
              const CapabilitiesFinderList_t& finders, win::DebugServer_t* log);

    using Device_t::ReceiveDatabase;
    using Device_t::SendDatabase;

    const Capabilities_t& Capabilities() const override { return mCapabilities; }
    // Does nothing.
    void SendAdditionalFiles(const std::set<std::uint32_t>& ids, Cancel_t& cancel,
                             XferProgress_t& progress, MessageBox_t& messageBox) override;
    // Only the kinds that both the request and the unit's protocol list name; none left ends
    // with glo::ExitThread_t. Failures are told through the box (style 48) and end with
    // glo::ExitThread_t; a cancellation between kinds is glo::Terminate_t. Links wait 15 s
    // for replies while sending.
    void SendDatabase(const odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                      XferProgress_t& progress, MessageBox_t& messageBox) override;
    // Received routes take the current route profile, and so do those already there;
    // received tracks take the unit's model and part number.
    void ReceiveDatabase(odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                         XferProgress_t& progress, MessageBox_t& messageBox) override;
    // The queries lock the device, cannot be cancelled and let every failure pass.
    void Rename(const std::wstring& name) override;
    std::uint64_t ReceiveMapSpace() override;
    ioa::ProductInventory_t ReceiveProductInventory() override;

    virtual std::int32_t ReceiveDeviceDisconnectTimeout();
    // A new link to the unit tied to the cancellation flag; the caller owns it.
    virtual std::unique_ptr<iol::Link_t> GetLink(Cancel_t& cancel) = 0;
    virtual const ioa::ProductData_t& ProductData() const { return mProductData; }
    // A unit that does not answer gives a record whose every byte is 0xFF.
    virtual ioa::InitFixData_t ReceiveInitFixData();
    // The per-kind loops of the two database transfers: a 200 ms pause before each kind
    // when `followUp` is set or a kind went before.
    virtual void SendUserData(const odb::Database_t& database, const XferTypes_t& types,
                              iol::Link_t& link, iog::Channel_t& channel, XferProgress_t& progress,
                              bool followUp);
    virtual void ReceiveUserData(odb::Database_t& database, const XferTypes_t& types,
                                 iol::Link_t& link, iog::Channel_t& channel,
                                 XferProgress_t& progress, MessageBox_t& messageBox, bool followUp);

    // Received into the user-data channel, which keeps them; the dialog shows the progress.
    void ReceiveWaypointCategoryNames(tui::ProgressDlgIntf_t& dialog, MessageBox_t& messageBox,
                                      Cancel_t& cancel);
    // The first description; empty when there is none.
    std::wstring ModelDescription() const;
    std::wstring PartNumber() const;
    std::uint16_t ModelVersion() const { return mProductData.mSoftwareVersion; }

    // The reply time-out of the links of SendDatabase.
    static constexpr win::Duration_t gcSendTimeout = win::Duration_t::FromSeconds(15.0);

    // Maps and region update files (odx_GpsMaps.cpp).
    // Without a map-transfer capability false, asking nothing; otherwise the unit's map
    // region decides (state 4 asks the erase question).
    bool SupportsMapXfer(MessageBox_t& messageBox) override;
    // Builds the image of the database's maps for the unit's map space (odx::CreateMapImage),
    // with elevation data where the unit takes it. A unit without map installation, a refused
    // region and more maps than the unit holds are told and end with glo::ExitThread_t.
    void BuildMapImage(const odb::Database_t& database, Cancel_t& cancel, XferProgress_t& progress,
                       MessageBox_t& messageBox, win::SmartTempFile_t& image) override;
    // Asks the unit for its map region (state 4 asks the erase question; a refusal ends with
    // glo::ExitThread_t), then uploads the image into it; 4 GiB or more is glo::OutOfRange_t.
    void SendMapImage(const win::SmartTempFile_t& image, const odb::Database_t& database,
                      const std::wstring& name, Cancel_t& cancel, XferProgress_t& progress,
                      MessageBox_t& messageBox) override;
    // Replaces the database's content with the unit's map set.
    void ReceiveSupplementalMaps(odb::Database_t& database, Cancel_t& cancel,
                                 XferProgress_t& progress, MessageBox_t& messageBox) override;
    // Every ".rgn" path of the list (any case), others skipped. All are checked before
    // anything is sent: a damaged file, or a region this kind cannot upload, is
    // BadRegionFile_t.
    void SendUpdates(const std::vector<std::wstring>& paths, Cancel_t& cancel,
                     XferProgress_t& progress) override;
    // The region records after the header records of an open update file.
    virtual void SendRegions(bin::istream& in, XferProgress_t& progress, Cancel_t& cancel);
    // Whether TransferRegion may be called; false here.
    virtual bool CanTransferRegions() const;
    // Uploads one region record; a kind that overrides it answers CanTransferRegions.
    virtual bool TransferRegion(Cancel_t& cancel, bin::istream& in, std::uint16_t region,
                                std::uint32_t size, XferProgress_t& progress);
    // Both upload size bytes of the stream into the region.
    virtual void TransferMaps(ioa::Channel_t& channel, XferProgress_t& progress,
                              std::uint16_t region, std::istream& in, std::uint32_t size);
    virtual void SendRegionData(iol::Link_t& link, ioa::Channel_t& channel,
                                XferProgress_t& progress, std::istream& in, std::uint32_t size,
                                std::uint16_t region);
    // False for every serial-protocol unit.
    virtual bool UseEntireDisk() const;
    // Uploads a built image under the dialog; an image larger than the map space is told
    // with ExcessText. Every refusal ends with glo::ExitThread_t.
    void SendSupplementalMapImage(std::istream& in, std::uint32_t size,
                                  tui::ProgressDlgIntf_t& dialog, MessageBox_t& messageBox,
                                  Cancel_t& cancel);

private:
    // Runs a transfer: its failures are told and end it with glo::ExitThread_t.
    static void Told(MessageBox_t& messageBox, const std::function<void()>& transfer);

    using Transfer_t =
        std::function<void(iol::Link_t& link, iog::Channel_t& channel, const XferTypes_t& kinds)>;

    // Under the device lock, on a new link and user-data channel, with the kinds that both the
    // request and the unit's protocol list name; failures are told and end it.
    void Transfer(Cancel_t& cancel, const XferTypes_t& types, XferDirection_t direction,
                  MessageBox_t& messageBox, const Transfer_t& transfer);
    // The maps step of a database receive: skipped when the region check refuses it.
    void ReceiveMaps(odb::Database_t& database, iog::Channel_t& channel, XferProgress_t& progress,
                     MessageBox_t& messageBox);
    // Reads the unit's map set into the database through a temporary file of the extension.
    void ReadMapSet(odb::Database_t& database, iog::Channel_t& channel, XferProgress_t& progress,
                    const std::wstring& extension);

    win::CriticalSection_t mLock;
    Capabilities_t mCapabilities;
    ioa::ProductData_t mProductData;
};
} // namespace odx
