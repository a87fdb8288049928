#pragma once
// Images among the application's resources. An image resource is the file
// <resource folder>/<folder>/<name>.<type> (docs/graphics.md).

#include "GDI/gdi_CoreGraphicsImage.h"

#include "GLO/glo_AutoPtr.h"

#include <string>

namespace win
{
class ResourceId_t;
}

namespace gdi
{
// The resource type of PNG images.
inline constexpr wchar_t gcPngResourceType[] = L"png";

// The image resource named by the localized text of the id; a "/" in the text separates the
// folder (up to the last one) from the name. Never empty, never throws InvalidImage_t: a
// resource that cannot be read gives a blank (transparent) 16 × 16 image.
glo::AutoPtr<CoreGraphicsImage_t> ImageFromResource(const win::ResourceId_t& id,
                                                    const std::wstring& type);

// The image resource of that name and type in the folder (empty: the resource folder
// itself). Throws InvalidImage_t when it is missing or is not an image.
glo::AutoPtr<CoreGraphicsImage_t>
LoadImageResource(const std::wstring& folder, const std::wstring& name, const std::wstring& type);
} // namespace gdi
