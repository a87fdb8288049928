// Map images and region update files of odx::Gps_t.

#include "BIN/bin_ifstream.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "IOG/iog_Channel.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_ExcessText.h"
#include "ODX/odx_Gps.h"
#include "ODX/odx_IOAProgressAdapter.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_PreprogrammedWarning.h"
#include "ODX/odx_RegionFile.h"
#include "ODX/odx_VtlFile.h"
#include "THR/thr_CancelRequested.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SmartTempFile.h"
#include "WIN/win_WPath.h"

#include <cwctype>
#include <fstream>
#include <limits>

namespace odx
{
namespace
{
constexpr wchar_t gcRegionFileExtension[] = L".rgn";

std::wstring GpsMapsText(const wchar_t* english)
{
    return win::WResourceString_t(win::ResourceId_t(english, L"ODX"), __FILE__, __LINE__).Str();
}

std::wstring NoMapTransferMessage()
{
    return GpsMapsText(L"Your GPS does not support map transfer.");
}

bool OmapRgnInfoIsOK(const ioa::OmapRgnInfo_t& info, XferDirection_t direction,
                     tui::MessageBoxIntf_t& messageBox)
{
    switch (info.mState)
    {
    case 0:
        return true;
    case 1:
    case 2:
        messageBox.Ask(NoMapTransferMessage(), tui::gcStyleWarning);
        return false;
    case 3:
        messageBox.Ask(
            GpsMapsText(L"The required memory for storing maps is missing from your "
                        L"GPS.\n\nIf your GPS uses a programmable data card, check to make "
                        L"sure it is inserted properly."),
            tui::gcStyleWarning);
        return false;
    case 4:
        if (direction != XferDirection_t::eToDevice)
            return true;
        return messageBox.Ask(PreprogrammedEraseText(), gcEraseQuestionStyle) != gcEraseAnswerNo;
    default:
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"map region state");
    }
}

// The unit's map region; a refusal of OmapRgnInfoIsOK ends with glo::ExitThread_t.
ioa::OmapRgnInfo_t UpdateOmapRgnInfo(XferDirection_t direction, tui::MessageBoxIntf_t& messageBox,
                                     const ioa::Channel_t& channel)
{
    ioa::OmapRgnInfo_t info;
    channel.GetOmapRgnInfo(info);
    if (!OmapRgnInfoIsOK(info, direction, messageBox))
        throw glo::ExitThread_t();
    return info;
}

bool IsRegionFile(const std::wstring& path)
{
    const std::wstring extension = win::WPath_t(path).Extension();
    const std::wstring wanted = gcRegionFileExtension;
    if (extension.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (extension[i] != wanted[i] && !(extension[i] >= L'A' && extension[i] <= L'Z' &&
                                           extension[i] - L'A' + L'a' == wanted[i]))
            return false;
    return true;
}

void Log(const char* text)
{
    win::DebugServer().PrintStr(text);
}

template <class T> void Log(const char* text, const T& value)
{
    win::DebugServer().PrintStr(text);
    win::DebugServer().PrintData(value);
}
} // namespace

bool Gps_t::SupportsMapXfer(MessageBox_t& messageBox)
{
    if (!Device_t::SupportsMapXfer(messageBox))
        return false;
    thr::CancelRequestedFunctor_t never(nullptr);
    const std::unique_ptr<iol::Link_t> link = GetLink(never);
    ioa::OmapRgnInfo_t info;
    ioa::Channel_t(*link).GetOmapRgnInfo(info);
    return OmapRgnInfoIsOK(info, XferDirection_t::eToDevice, messageBox);
}

void Gps_t::BuildMapImage(const odb::Database_t& database, Cancel_t& cancel,
                          XferProgress_t& progress, MessageBox_t& messageBox,
                          win::SmartTempFile_t& image)
{
    const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
    iog::Channel_t channel(*link);
    if (!channel.Protocols().SupportsMapInstallation())
    {
        messageBox.Ask(NoMapTransferMessage(), tui::gcStyleWarning);
        throw glo::ExitThread_t();
    }
    // The link is this operation's own and goes with it.
    link->Timeout(gcSendTimeout);
    const ioa::OmapRgnInfo_t info =
        UpdateOmapRgnInfo(XferDirection_t::eToDevice, messageBox, channel);
    const std::size_t maps = database.maps().size();
    if (maps > info.mMaxItems)
    {
        const win::WResourceString_t text(
            win::ResourceId_t(L"The map set contains %1$@ too many items to fit in the GPS.",
                              L"ODX"),
            __FILE__, __LINE__);
        messageBox.Ask(text.Replace(std::to_wstring(maps - info.mMaxItems), __FILE__, __LINE__),
                       tui::gcStyleWarning);
        throw glo::ExitThread_t();
    }
    CreateMapImage(messageBox, progress, cancel, image.Path(), database, DisplayName(),
                   glo::Optional_t<std::uint64_t>(info.mMapSpace), {},
                   channel.Protocols().SupportsDEM(), UseEntireDisk(), false);
}

void Gps_t::SendMapImage(const win::SmartTempFile_t& image, const odb::Database_t&,
                         const std::wstring&, Cancel_t& cancel, XferProgress_t& progress,
                         MessageBox_t& messageBox)
{
    const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
    iog::Channel_t channel(*link);
    const ioa::OmapRgnInfo_t info =
        UpdateOmapRgnInfo(XferDirection_t::eToDevice, messageBox, channel);
    const std::uint64_t size =
        fil::File_t(image.Path(), fil::FileIntf_t::eRead, fil::FileIntf_t::eShareRead).Size();
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"map image size");
    std::ifstream in(glo::Utf8(image.Path()), std::ios::binary);
    if (!in.is_open())
        throw glo::Exception_t(__FILE__, __LINE__, L"", "", false);
    TransferMaps(channel, progress, info.mRegion, in, static_cast<std::uint32_t>(size));
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void Gps_t::ReceiveSupplementalMaps(odb::Database_t& database, Cancel_t& cancel,
                                    XferProgress_t& progress, MessageBox_t& messageBox)
{
    const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
    iog::Channel_t channel(*link);
    if (!channel.Protocols().SupportsMapInstallation())
    {
        messageBox.Ask(NoMapTransferMessage(), tui::gcStyleWarning);
        throw glo::ExitThread_t();
    }
    database.clear();
    UpdateOmapRgnInfo(XferDirection_t::eFromDevice, messageBox, channel);
    ReadMapSet(database, channel, progress, L".vtl");
    database.transaction_complete();
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

void Gps_t::ReceiveMaps(odb::Database_t& database, iog::Channel_t& channel,
                        XferProgress_t& progress, MessageBox_t& messageBox)
{
    ioa::OmapRgnInfo_t info;
    channel.GetOmapRgnInfo(info);
    if (OmapRgnInfoIsOK(info, XferDirection_t::eFromDevice, messageBox))
        ReadMapSet(database, channel, progress, L".rgn");
}

void Gps_t::ReadMapSet(odb::Database_t& database, iog::Channel_t& channel, XferProgress_t& progress,
                       const std::wstring& extension)
{
    const win::SmartTempFile_t mapSet(L"odx", extension, 0);
    progress.Phase(thr::TransferPhase_t::eFileCopy, 2);
    channel.GetMaps(mapSet.Path(), progress);
    progress.Increment(1);
    if (!ReadVtlFile(mapSet.Path(), database))
        throw glo::Exception_t(__FILE__, __LINE__, L"", "", false);
    progress.Increment(1);
}

void Gps_t::SendUpdates(const std::vector<std::wstring>& paths, Cancel_t& cancel,
                        XferProgress_t& progress)
{
    std::vector<std::wstring> files;
    for (const std::wstring& path : paths)
        if (IsRegionFile(path))
            files.push_back(path);
    // A damaged file or one this kind cannot upload stops the list before anything is sent.
    for (const std::wstring& path : files)
    {
        bin::ifstream in;
        in.open(path, fil::FileIntf_t::eShareRead);
        if (!in.is_open() || in.bad())
            throw BadRegionFile_t(__FILE__, __LINE__);
        for (const RegionRecord_t& record : ReadRegionList(in))
            if (record.region != 0 && !CanTransferRegions())
                throw BadRegionFile_t(__FILE__, __LINE__);
    }
    for (const std::wstring& path : files)
    {
        bin::ifstream in;
        OpenRegionFile(in, path);
        SendRegions(in, progress, cancel);
        in.close();
    }
}

void Gps_t::SendRegions(bin::istream& in, XferProgress_t& progress, Cancel_t& cancel)
{
    Log("\nodx::Gps_t: Start Send Regions");
    while (const std::optional<RegionRecord_t> record = ReadRegionRecord(in))
    {
        Log("\nodx::Gps_t: Read a Region: ", record->region);
        Log("\tDelay Value:", record->delay);
        Log("\tRegion Size: ", record->size);
        if (record->region == 0)
        {
            if (record->size > 0)
                in.ignore(record->size);
        }
        else
        {
            Log("\nodx::Gps_t: Found a Region to Start Sending: ", record->region);
            const bool sent = TransferRegion(cancel, in, record->region, record->size, progress);
            Log("\nodx::Gps_t: Region Sent: ", record->region);
            if (!sent)
                throw RegionTranferFailure_t(__FILE__, __LINE__);
        }
        if (record->delay != 0)
        {
            Log("\nodx::Gps_t: Enforcing a Delay for ", record->delay);
            progress.Phase(thr::TransferPhase_t::eRegionDelay, 0);
        }
    }
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
}

bool Gps_t::CanTransferRegions() const
{
    return false;
}

bool Gps_t::TransferRegion(Cancel_t&, bin::istream&, std::uint16_t, std::uint32_t, XferProgress_t&)
{
    glo::Assert(false, __FILE__, __LINE__);
    return false;
}

void Gps_t::TransferMaps(ioa::Channel_t& channel, XferProgress_t& progress, std::uint16_t region,
                         std::istream& in, std::uint32_t size)
{
    channel.SetRegion(region, size, in, progress);
}

void Gps_t::SendRegionData(iol::Link_t&, ioa::Channel_t& channel, XferProgress_t& progress,
                           std::istream& in, std::uint32_t size, std::uint16_t region)
{
    TransferMaps(channel, progress, region, in, size);
}

bool Gps_t::UseEntireDisk() const
{
    return false;
}

void Gps_t::SendSupplementalMapImage(std::istream& in, std::uint32_t size,
                                     tui::ProgressDlgIntf_t& dialog, MessageBox_t& messageBox,
                                     Cancel_t& cancel)
{
    const win::SmartCriticalSection_t lock(mLock);
    Told(messageBox,
         [&]
         {
             const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
             iog::Channel_t channel(*link);
             IOAProgressAdapter_t progress(dialog, XferDirection_t::eToDevice, DisplayName());
             if (!channel.Protocols().SupportsMapInstallation())
                 throw glo::ExitThread_t();
             link->Timeout(gcSendTimeout);
             const ioa::OmapRgnInfo_t info =
                 UpdateOmapRgnInfo(XferDirection_t::eToDevice, messageBox, channel);
             if (info.mMapSpace < size)
             {
                 messageBox.Ask(ExcessText(size, info.mMapSpace), tui::gcStyleWarning);
                 throw glo::ExitThread_t();
             }
             SendRegionData(*link, channel, progress, in, size, info.mRegion);
             progress.Phase(thr::TransferPhase_t::eComplete, 0);
         });
}
} // namespace odx
