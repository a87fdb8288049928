/*
 * Turns a resource id or a folder, name and type into a file path and loads the image from it.
 * ImageFromResource splits the id's text, delegates to LoadImageResource and replaces an
 * InvalidImage_t with a blank image; other exceptions pass through.
 */
#include "GDI/gdi_ImageResource.h"

#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_Exception.h"

#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceFolder.h"
#include "WIN/win_ResourceString.h"

namespace gdi
{
namespace
{
constexpr unsigned long gcBlankSide = 16;
} // namespace

glo::AutoPtr<CoreGraphicsImage_t> ImageFromResource(const win::ResourceId_t& id,
                                                    const std::wstring& type)
{
    const std::wstring text = win::WResourceString_t(id, __FILE__, __LINE__).Str();
    const std::size_t slash = text.rfind(L'/');
    try
    {
        if (slash == std::wstring::npos)
            return LoadImageResource(std::wstring(), text, type);
        // "icons/small/open" gives the folder "icons/small" and the name "open".
        return LoadImageResource(text.substr(0, slash), text.substr(slash + 1), type);
    }
    catch (const InvalidImage_t&)
    {
        return glo::AutoPtr<CoreGraphicsImage_t>(
            new CoreGraphicsImage_t(Bitmap_t(gcBlankSide, gcBlankSide)));
    }
}

glo::AutoPtr<CoreGraphicsImage_t>
LoadImageResource(const std::wstring& folder, const std::wstring& name, const std::wstring& type)
{
    const std::filesystem::path resources = win::ResourceFolder();
    // With an empty resource folder the path built below would start at the root of the file
    // system.
    if (resources.empty())
        throw InvalidImage_t(__FILE__, __LINE__, L"There is no resource folder for " + name);
    std::wstring path = win::WidePath(resources) + L"/";
    if (!folder.empty())
        path += folder + L"/";
    path += name + L"." + type;
    return glo::AutoPtr<CoreGraphicsImage_t>(new CoreGraphicsImage_t(path, 0));
}
} // namespace gdi
