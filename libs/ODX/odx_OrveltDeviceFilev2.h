#pragma once
// The reader of version 2 device descriptions. Used by one thread at a time (the device
// layer's promise): the reference count is not atomic.

#include "ODX/odx_OrveltDeviceFile.h"

namespace odx
{
class OrveltDeviceFilev2_t : public detail::OrveltDeviceFile_t<MSTOR2::Schema_t>
{
public:
    // From a document read by the factory; shares its root.
    OrveltDeviceFilev2_t(const xml::Document_t& document, const std::wstring& path);
    // Reads the file with the version 2 and extension schemas and the further table (a
    // namespace already there keeps its entry), then, when that fails, with the version 2
    // schema alone. Throws glo::CommunicationsError_t with the reading's message.
    OrveltDeviceFilev2_t(const std::wstring& path, const xml::Namespaces_t& further);
};
} // namespace odx
