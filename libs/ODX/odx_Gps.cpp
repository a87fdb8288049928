#include "ODX/odx_Gps.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "IOA/ioa_Products.h"
#include "IOG/iog_Channel.h"
#include "IOG/iog_Exception.h"
#include "IOL/iol_Exception.h"
#include "ODB/operations/odb_TrackDeviceInfo.h"
#include "ODX/odx_IOAProgressAdapter.h"
#include "PRO/pro_ProfileManager.h"
#include "THR/thr_CancelRequested.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceString.h"

#include <cstring>
#include <vector>

namespace odx
{
namespace
{
std::wstring Text(const wchar_t* english)
{
    return win::WResourceString_t(win::ResourceId_t(english, L"ODX"), __FILE__, __LINE__).Str();
}

void Log(win::DebugServer_t* log, const char* text)
{
    if (log != nullptr)
        log->PrintStr(text);
}

std::wstring CommunicationMessage()
{
    return Text(L"There was an error communicating with your device.\nPlease make sure your "
                L"device is plugged in and turned on.\nIf errors continue to occur, you may "
                L"need to restart your device.");
}

std::wstring InvalidUserDataMessage(const iog::InvalidUserData_t& e)
{
    const wchar_t* text = nullptr;
    switch (e.Kind())
    {
    case iog::InvalidUserData_t::Waypoint:
        text = L"An invalid waypoint was received from the GPS.\n\nTo fix this, delete the "
               L"waypoint named \"%1$@\" from your GPS and perform the transfer again.";
        break;
    case iog::InvalidUserData_t::Route:
        text = L"An invalid route was received from the GPS.\n\nTo fix this, delete the route "
               L"named \"%1$@\" from your GPS and perform the transfer again.";
        break;
    case iog::InvalidUserData_t::Track:
        text = L"An invalid track was received from the GPS.\n\nIf your GPS allows it, delete "
               L"the track named \"%1$@\" from your GPS and perform the transfer again.";
        break;
    case iog::InvalidUserData_t::TrackLog:
        return Text(L"An invalid track was received from the GPS.\n\nIf your GPS allows it, "
                    L"delete the active track log from your GPS and perform the transfer "
                    L"again.");
    default:
        glo::Assert(false, __FILE__, __LINE__);
    }
    return win::WResourceString_t(win::ResourceId_t(text, L"ODX"), __FILE__, __LINE__)
        .Replace(glo::wstring(e.Name(), win::SystemEncoding()), __FILE__, __LINE__);
}

// The requested kinds that the unit's protocol list supports. Map images are not built yet,
// so maps are only received: a request to send maps alone ends quietly rather than
// reporting success.
XferTypes_t CheckTransferTypes(const XferTypes_t& requested, XferDirection_t direction,
                               const ioa::Channel_t& channel)
{
    const ioa::Protocols_t& protocols = channel.Protocols();
    const bool maps =
        direction == XferDirection_t::eFromDevice && protocols.SupportsMapInstallation();
    return XferTypes_t::Intersection(requested,
                                     XferTypes_t(maps, protocols.SupportsWaypointTransfer(),
                                                 protocols.SupportsProxWaypointTransfer(),
                                                 protocols.SupportsRouteTransfer(),
                                                 protocols.SupportsTrackTransfer()));
}

// Every route of the database, old ones too, takes the current route profile.
void StampRouteProfile(odb::Database_t& database)
{
    const std::int32_t profile = pro::ProfileManager().CurrentProfileId();
    std::vector<odb::RouteId_t> ids;
    for (auto route = database.rte_begin(); route != database.rte_end(); ++route)
        ids.push_back(route->first);
    for (odb::RouteId_t id : ids)
    {
        odb::Route_t route = database.rte_find(id)->second;
        route.ProfileId(profile);
        database.rte_update(id, route);
    }
}
// Runs the wanted kinds in order, each that follows another after the unit's pause.
// `between` runs ahead of every kind, wanted or not.
template <class Transfer_t, class Between_t, class Run_t>
void InOrder(const std::vector<std::pair<bool, Transfer_t>>& kinds, iog::Channel_t& channel,
             bool followUp, Between_t between, Run_t run)
{
    for (const auto& [wanted, transfer] : kinds)
    {
        between();
        if (!wanted)
            continue;
        if (followUp)
            channel.DelayForUnit();
        run(transfer);
        followUp = true;
    }
}
} // namespace

void Gps_t::Init(const ioa::Protocols_t& protocols, const ioa::ProductData_t& productData,
                 const CapabilitiesFinderList_t& finders, win::DebugServer_t* log)
{
    Log(log, "\nodx::Gps_t: Inside Init start Find Capabilities");
    FindCapabilities(finders, protocols, mCapabilities);
    Log(log, "\nodx::Gps_t: Inside Init done Find Capabilities");
    if (&productData != &mProductData)
        mProductData = productData;
    Log(log, "\nodx::Gps_t: Inside Init start Legacy Avd Products");
    if (ioa::LegacyAvdProducts().count(mProductData.mProductId) != 0)
        mCapabilities.insert(Capability_t::eAvdInfo);
    Log(log, "\nodx::Gps_t: Inside Init done Legacy Avd Products Start bio::Screens test");
    mCapabilities.insert(Capability_t::eSoftwareUpdate);
    Log(log, "\nodx::Gps_t: done Init");
}

void Gps_t::SendAdditionalFiles(const std::set<std::uint32_t>&, Cancel_t&, XferProgress_t&,
                                MessageBox_t&)
{
}

void Gps_t::SendDatabase(const odb::Database_t& database, const XferTypes_t& types,
                         Cancel_t& cancel, XferProgress_t& progress, MessageBox_t& messageBox)
{
    Transfer(cancel, types, XferDirection_t::eToDevice, messageBox,
             [&](iol::Link_t& link, iog::Channel_t& channel, const XferTypes_t& reduced)
             {
                 link.Timeout(gcSendTimeout);
                 SendUserData(database, reduced, link, channel, progress, false);
                 progress.Phase(thr::TransferPhase_t::eComplete, 0);
             });
}

void Gps_t::ReceiveDatabase(odb::Database_t& database, const XferTypes_t& types, Cancel_t& cancel,
                            XferProgress_t& progress, MessageBox_t& messageBox)
{
    Transfer(cancel, types, XferDirection_t::eFromDevice, messageBox,
             [&](iol::Link_t& link, iog::Channel_t& channel, const XferTypes_t& reduced)
             {
                 ReceiveUserData(database, reduced, link, channel, progress, messageBox, false);
                 odb::AddDeviceInfoToTracksInDb(database,
                                                glo::Optional_t<std::wstring>(ModelDescription()),
                                                glo::Optional_t<std::wstring>(PartNumber()));
                 progress.Phase(thr::TransferPhase_t::eComplete, 0);
             });
}

// The exceptions of the protocol layers are all communication errors, so the particular ones
// are caught first.
void Gps_t::Told(MessageBox_t& messageBox, const std::function<void()>& transfer)
{
    std::wstring message;
    try
    {
        transfer();
        return;
    }
    catch (const iol::Abort_t& e)
    {
        if (e.Status() == 1)
            message = Text(L"The GPS has returned an error status while receiving data "
                           L"packets.\nThis could be due to a malfunction in the GPS or an error "
                           L"in this application.\n\nIf this error continues to occur, please "
                           L"contact ORVELT Technical Support.");
        else if (e.Status() == 2)
            message = Text(L"The GPS is unable to program the requested memory region.\nThis "
                           L"could be due to an incompatibility between this application and "
                           L"the GPS.\n\nIf this error continues to occur, please contact ORVELT "
                           L"Technical Support.");
        else
            throw glo::OutOfRange_t(__FILE__, __LINE__, e.Reason());
    }
    catch (const iog::SendLimitExceeded_t& e)
    {
        message = e.Reason();
    }
    catch (const iog::InvalidUserData_t& e)
    {
        message = InvalidUserDataMessage(e);
    }
    catch (const glo::CommunicationsError_t&)
    {
        message = CommunicationMessage();
    }
    messageBox.Ask(message, tui::gcStyleWarning);
    throw glo::ExitThread_t();
}

void Gps_t::Transfer(Cancel_t& cancel, const XferTypes_t& types, XferDirection_t direction,
                     MessageBox_t& messageBox, const Transfer_t& transfer)
{
    const win::SmartCriticalSection_t lock(mLock);
    Told(messageBox,
         [&]
         {
             const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
             iog::Channel_t channel(*link);
             const XferTypes_t reduced = CheckTransferTypes(types, direction, channel);
             if (reduced.None())
                 throw glo::ExitThread_t();
             transfer(*link, channel, reduced);
         });
}

void Gps_t::SendUserData(const odb::Database_t& database, const XferTypes_t& types, iol::Link_t&,
                         iog::Channel_t& channel, XferProgress_t& progress, bool followUp)
{
    using Send_t = void (iog::Channel_t::*)(const odb::Database_t&, ioa::TransferProgress_t&);
    const std::vector<std::pair<bool, Send_t>> kinds = {
        {types.Waypoints(), &iog::Channel_t::SendAllWaypoints},
        {types.Routes(), &iog::Channel_t::SendRoutes},
        {types.Tracks(), &iog::Channel_t::SendTracks},
    };
    InOrder(
        kinds, channel, followUp, [] {}, [&](Send_t send) { (channel.*send)(database, progress); });
}

void Gps_t::ReceiveUserData(odb::Database_t& database, const XferTypes_t& types, iol::Link_t& link,
                            iog::Channel_t& channel, XferProgress_t& progress,
                            MessageBox_t& messageBox, bool followUp)
{
    if (types.Maps())
    {
        if (followUp)
            channel.DelayForUnit();
        ReceiveMaps(database, channel, progress, messageBox);
        followUp = true;
    }
    using Receive_t = void (iog::Channel_t::*)(odb::Database_t&, ioa::TransferProgress_t&);
    const std::vector<std::pair<bool, Receive_t>> kinds = {
        {types.Waypoints(), &iog::Channel_t::GetAllWaypoints},
        {types.Routes(), &iog::Channel_t::GetRoutes},
        {types.Tracks(), &iog::Channel_t::GetTracks},
    };
    InOrder(
        kinds, channel, followUp, [&] { link.CheckCancel(); },
        [&](Receive_t receive)
        {
            (channel.*receive)(database, progress);
            if (receive == &iog::Channel_t::GetRoutes)
                StampRouteProfile(database);
        });
}

void Gps_t::Rename(const std::wstring& name)
{
    const win::SmartCriticalSection_t lock(mLock);
    thr::CancelRequestedFunctor_t cancel(nullptr);
    const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
    ioa::Channel_t(*link).SetUnitName(name);
}

std::int32_t Gps_t::ReceiveDeviceDisconnectTimeout()
{
    const win::SmartCriticalSection_t lock(mLock);
    thr::CancelRequestedFunctor_t cancel(nullptr);
    const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
    return ioa::Channel_t(*link).GetDeviceDisconnectTimeout();
}

std::uint64_t Gps_t::ReceiveMapSpace()
{
    const win::SmartCriticalSection_t lock(mLock);
    thr::CancelRequestedFunctor_t cancel(nullptr);
    const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
    ioa::OmapRgnInfo_t info;
    ioa::Channel_t(*link).GetOmapRgnInfo(info);
    return info.mMapSpace;
}

ioa::ProductInventory_t Gps_t::ReceiveProductInventory()
{
    const win::SmartCriticalSection_t lock(mLock);
    thr::CancelRequestedFunctor_t cancel(nullptr);
    const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
    ioa::ProductInventory_t inventory;
    ioa::Channel_t(*link).GetProductInventory(inventory);
    return inventory;
}

ioa::InitFixData_t Gps_t::ReceiveInitFixData()
{
    const win::SmartCriticalSection_t lock(mLock);
    try
    {
        thr::CancelRequestedFunctor_t cancel(nullptr);
        const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
        ioa::InitFixData_t data;
        ioa::Channel_t(*link).GetInitFixData(data);
        return data;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return {0xFFFF, 0xFF, 0xFF, 0xFFFF};
    }
}

void Gps_t::ReceiveWaypointCategoryNames(tui::ProgressDlgIntf_t& dialog, MessageBox_t& messageBox,
                                         Cancel_t& cancel)
{
    const win::SmartCriticalSection_t lock(mLock);
    try
    {
        const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
        iog::Channel_t channel(*link);
        IOAProgressAdapter_t progress(dialog, XferDirection_t::eFromDevice, DisplayName());
        channel.GetWaypointCategoryNames(progress);
        progress.Phase(thr::TransferPhase_t::eComplete, 0);
    }
    catch (const iol::Abort_t&)
    {
        throw glo::ExitThread_t();
    }
    catch (const glo::CommunicationsError_t&)
    {
        messageBox.Ask(CommunicationMessage(), tui::gcStyleWarning);
        throw glo::ExitThread_t();
    }
}

std::wstring Gps_t::ModelDescription() const
{
    return mProductData.mDescriptions.empty() ? std::wstring() : mProductData.mDescriptions.front();
}

std::wstring Gps_t::PartNumber() const
{
    return ioa::OrveltPartNumberString(mProductData.mProductId);
}
} // namespace odx
