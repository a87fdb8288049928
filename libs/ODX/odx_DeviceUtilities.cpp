#include "ODX/odx_DeviceUtilities.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Text.h"
#include "ODX/odx_OrveltDeviceFileIntf.h"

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
