#pragma once
// The reader of version 1 device descriptions: the version 2 answers, except that the first
// LocationForXfer form and LocationForUpdate keep the folder untrimmed, the capabilities come
// from a smaller table (3, 25 and 26 always) and AllFilesForIdentifier and
// ExternalLocationForXfer answer nothing. Used by one thread at a time (the device layer's
// promise): the reference count is not atomic.

#include "ODX/odx_OrveltDeviceFile.h"

namespace odx
{
class OrveltDeviceFilev1_t : public detail::OrveltDeviceFile_t<MSTOR1::Schema_t>
{
public:
    // From a document read by the factory; shares its root.
    OrveltDeviceFilev1_t(const xml::Document_t& document, const std::wstring& path);
    // Reads the file with the version 1 and custom-maps schemas, then, when that fails, with
    // the version 1 schema alone. Throws glo::CommunicationsError_t with the reading's
    // message.
    explicit OrveltDeviceFilev1_t(const std::wstring& path);
};
} // namespace odx
