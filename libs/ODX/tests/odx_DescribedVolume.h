#pragma once
// A stand-in for a volume with a description file: a plain volume whose locations come from
// the description reader it is given, as a described device's do.

#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_OrveltDeviceFileIntf.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_XmlDeviceLocations.h"

#include <memory>
#include <string>
#include <utility>

namespace odx::test
{
class DescribedVolume_t : public RemovableMedia_t
{
public:
    // The root ends in "/", as the finders give it.
    DescribedVolume_t(const std::wstring& root, std::unique_ptr<OrveltDeviceFileIntf_t> description)
        : RemovableMedia_t(L"Described"), mDescription(std::move(description))
    {
        mVolumePath = root;
        mXfer.reset(new DeviceXfer_t(root, mDisplayName));
        mLocations.reset(new XmlDeviceLocations_t(*mDescription, *mXfer));
    }
    ~DescribedVolume_t() override
    {
        mLocations.reset();
        mXfer.reset();
    }

private:
    std::unique_ptr<OrveltDeviceFileIntf_t> mDescription;
};
} // namespace odx::test
