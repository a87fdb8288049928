#pragma once
// Opens a device description file and hands back the reader of its version.

#include "ODX/odx_OrveltDeviceFileIntf.h"

namespace odx
{
class OrveltDeviceFileFactory_t : public OrveltDeviceFileFactoryIntf_t
{
public:
    // Reads the file with all six schemas and, when that fails, with the two description
    // schemas alone (extension elements then stay unbound). The root's class picks the
    // reader. Throws odx::InvalidOrveltDeviceFile_t with the second reading's message, or
    // "Unsupported Schema" for a root that is no description.
    glo::AutoPtr<OrveltDeviceFileIntf_t> GetDeviceFile(const std::wstring& path) const override;
};
} // namespace odx
