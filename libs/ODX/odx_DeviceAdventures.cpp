#include "ODX/odx_DeviceAdventures.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_UserDataTransfer.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"
#include "WIN/win_SmartTempFile.h"

#include <algorithm>
#include <cstdint>

namespace odx
{
namespace
{
const std::wstring scAdvTempStem = L"adv";
const std::wstring scAdvTempSuffix = L".adv";

bool SameAsciiCase(const std::wstring& a, const std::wstring& b)
{
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}
} // namespace

void SendAdvFile(const DeviceXferIntf_t& xfer, const adv::Adventure_t& adventure,
                 const std::wstring& devicePath, thr::CancelRequested_t& cancel,
                 XferProgress_t& progress, tui::MessageBoxIntf_t& messageBox)
{
    const win::SmartTempFile_t temp(scAdvTempStem, scAdvTempSuffix, 0);
    try
    {
        adventure.WriteAdvFile(temp.Path());
    }
    catch (const glo::Exception_t& error)
    {
        win::Log(error.Reason());
        throw CommunicationsError_t(__FILE__, __LINE__, win::CauseOf(error));
    }
    catch (...)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    }
    fil::File_t file(temp.Path(), fil::File_t::eRead, fil::File_t::eShareRead);
    const std::uint64_t size = file.Size();
    if (xfer.FreeSpace(devicePath) < size)
        TellAndEnd(messageBox, [&] { return NoSpaceText(xfer.DisplayName()); });
    progress.Phase(thr::TransferPhase_t::eFileCopy, TransferProgressTotal(size));
    xfer.SendFile(file, devicePath, progress, cancel);
}

void DiscoverAdventures(const DeviceXferIntf_t& xfer, Adventures_t& adventures)
{
    adventures.clear();
    std::vector<std::wstring> files;
    xfer.RecursiveFindFiles(L"Orvelt/Adventures/*.ADV", files);
    for (const std::wstring& file : files)
    {
        try
        {
            const win::SmartTempFile_t temp(scAdvTempStem, scAdvTempSuffix, 0);
            XferProgress_t progress;
            thr::CancelRequestedFunctor_t never(nullptr);
            xfer.ReceiveFile(file, temp.Path(), progress, never);
            adventures.push_back(
                glo::SmartPtr_t<adv::Adventure_t>(new adv::Adventure_t(temp.Path())));
        }
        catch (const adv::FailedRead_t&)
        {
        }
        catch (const glo::CommunicationsError_t&)
        {
        }
    }
}

void AdventureComponentFiles(const Adventures_t& adventures, std::set<std::wstring>& files)
{
    files.clear();
    for (const glo::SmartPtr_t<adv::Adventure_t>& adventure : adventures)
        for (const auto& [dataType, name] : adventure->DeviceUserDataFiles())
            if (!SameAsciiCase(dataType, gcKmlOverlays) && !SameAsciiCase(dataType, gcJnxOverlays))
                files.insert(glo::toupperstr(name, win::SystemEncoding()));
}
} // namespace odx
