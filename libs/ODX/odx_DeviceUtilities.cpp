#include "ODX/odx_DeviceUtilities.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Text.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_OrveltDeviceFileIntf.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"

#include <vector>

namespace odx
{
namespace
{
// Cuts the text before the first of the words, trying them in order; one cut at most.
void CutBefore(std::wstring& text, std::initializer_list<const wchar_t*> words)
{
    for (const wchar_t* word : words)
        if (const auto at = text.find(word); at != std::wstring::npos)
        {
            text.resize(at);
            return;
        }
}
} // namespace

std::wstring CleanupModelDescription(const std::wstring& description)
{
    std::wstring text = description;
    CutBefore(text, {L"Software", L"software"});
    CutBefore(text, {L"Beta", L"beta"});
    CutBefore(text, {L"("});
    return glo::TrimWhiteSpace(text);
}

void FixReceivedWptLinks(odb::Database_t& database, const std::wstring& folder)
{
    std::vector<odb::WaypointId_t> keys;
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
        keys.push_back(entry->first);
    for (const odb::WaypointId_t& key : keys)
    {
        odb::Waypoint_t waypoint = database.wpt_find(key)->second;
        odb::Links_t links = waypoint.Links();
        if (!key.Type().IsGeotaggedPhoto())
            for (std::wstring& link : links.Vector())
            {
                if (link.find(L"http:") != std::wstring::npos ||
                    !ResolvedBelowRoot(win::NormalizePath(link)).IsKnown())
                    continue;
                const std::wstring local = folder + link;
                if (win::FileExists(local))
                    link = local;
            }
        waypoint.Links(links);
        waypoint.RefreshThumbnail();
        database.wpt_update(key, waypoint, true);
    }
}

int GpxExtensionMode(const OrveltDeviceFileIntf_t& description)
{
    return description.XferIdentifiers(gcUserDataSync, XferDirection_t::eToDevice).empty() ? 1 : 2;
}

win::UniqueDeviceId_t UniqueIdForDeviceDb(const DeviceDb_t& device)
{
    win::UniqueDeviceId_t id;
    if (device.Kind() == 1)
    {
        const glo::Optional_t<std::wstring> text = device.IdentifierText();
        glo::Assert(text.IsKnown(), __FILE__, __LINE__);
        id.mIdentifier = text.Value();
    }
    else
        id.mUnitId = device.UnitId();
    return id;
}
} // namespace odx
