/*
 * Builds the list of waypoint symbol images and maps symbol numbers to image indexes and back. The
 * constructor gives the built-in ids to the base list, scans the custom folder into a map that
 * hands out indexes, then loads one file per index in ascending order, so that an item's position
 * equals its mapped index. Lookups go through that map. A swap renames files first and edits the
 * map only when the renames have succeeded; the images themselves stay where they are in the list.
 */
#include "ODB/symbols/odb_WaypointImages.h"

#include "ODB/symbols/odb_SymbolNames.h"
#include "ODB/workspace/odb_ImageFile.h"

#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_CoreGraphicsContext.h"
#include "GDI/gdi_Exception.h"

#include "GLO/glo_String.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SpecialFolders.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace odb
{
namespace
{
constexpr Symbol_t gcImagesFirstCustomSymbol = 500;
constexpr unsigned long gcImageSide = 24;
constexpr unsigned long gcCustomSide = 16;
constexpr wchar_t gcImageType[] = L"tiff";

struct BuiltInIds_t
{
    BuiltInIds_t()
    {
        for (int i = 0; i < gcBuiltInSymbolCount; ++i)
            ids[i] = win::ResourceId_t(L"wpt_" + std::to_wstring(i));
    }
    win::ResourceId_t ids[gcBuiltInSymbolCount];
};

const win::ResourceId_t* WaypointImageIds()
{
    // Initialised once even when several threads come here first. The array stays in place until
    // the process ends, so the pointer remains good for lists built later.
    static const BuiltInIds_t scWaypointImages;
    return scWaypointImages.ids;
}

std::string Narrow(const std::wstring& path)
{
    return glo::string(path, win::gcEncodingUtf8);
}

// Renames without replacing an existing target. File systems without RENAME_NOREPLACE get a
// hard link and an unlink, which refuse an existing target as well.
bool RenameNoReplace(const std::wstring& source, const std::wstring& target)
{
    const std::string from = Narrow(source);
    const std::string to = Narrow(target);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS are how an unsupported flag or call shows up. Other errors are final,
    // among them EEXIST for a taken target, by which RenameToTemporary knows to try another name.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    // After the link both names refer to the same file, and removing the old one completes the
    // rename. If that fails, the new name is taken away again.
    if (::unlink(from.c_str()) == 0)
        return true;
    ::unlink(to.c_str());
    return false;
}

// Moves the file to a new hidden name in its folder; the name is returned, empty on failure.
std::wstring RenameToTemporary(const std::wstring& folder, const std::wstring& name)
{
    // A name such as ".swap-1234-0" has no accepted extension, so a later folder scan does not
    // take a parked file for a symbol.
    const std::wstring stem = L".swap-" + std::to_wstring(::getpid()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::wstring temporary = stem + std::to_wstring(attempt);
        if (RenameNoReplace(folder + name, folder + temporary))
            return temporary;
        // Only a taken name leads to the next number; another error ends the loop and gives the
        // empty result.
        if (errno != EEXIST)
            break;
    }
    return std::wstring();
}

// A failed check and an InvalidImage_t from the image's constructor reach the same handler, which
// logs the reason and passes the exception on, so building the list fails too.
glo::AutoPtr<gdi::CoreGraphicsImage_t> ReadCustomImage(const std::wstring& path)
{
    try
    {
        if (!IsReadableImageFile(path))
            throw gdi::InvalidImage_t(__FILE__, __LINE__, L"Not a readable image file: " + path);
        return glo::AutoPtr<gdi::CoreGraphicsImage_t>(new gdi::CoreGraphicsImage_t(path, 0));
    }
    catch (const gdi::InvalidImage_t& error)
    {
        win::DebugServer().PrintStr(
            (L"Custom symbol image did not exist: " + error.Reason() + L"\n").c_str());
        throw;
    }
}

// Opaque magenta becomes fully transparent; no other pixel changes.
void ApplyColourKey(gdi::Bitmap_t& bitmap)
{
    // Walks the pixels as one run of four bytes each, which needs rows without padding between
    // them.
    unsigned char* pixel = bitmap.CoreGraphicsBitmap().RasterData();
    const unsigned long count = bitmap.Width() * bitmap.Height();
    for (unsigned long i = 0; i < count; ++i, pixel += 4)
    {
        // Alpha has to be 255 as well, so half-transparent magenta is kept.
        if (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255 && pixel[3] == 255)
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    }
}
} // namespace

WaypointImages_t::WaypointImages_t()
    : gdi::DynamicImageList_t(gcImageSide, gcImageSide, WaypointImageIds(), gcBuiltInSymbolCount,
                              gcImageType),
      mCustomSymbolMap(gcBuiltInSymbolCount)
{
    LoadCustomSymbols();
    // Ascending order matters because each item is appended. If files for 512 and 505 are listed
    // in that order, 512 has index 254 and must be loaded first. Each index from 254 below Count()
    // belongs to an element, so FindIndex gives no null here.
    for (std::uint32_t index = gcBuiltInSymbolCount; index < Count(); ++index)
        LoadImpl(*mCustomSymbolMap.FindIndex(index));
}

WaypointImages_t::~WaypointImages_t() = default;

std::wstring WaypointImages_t::CustomSymbolPath()
{
    const std::wstring name =
        win::WResourceString_t(win::ResourceId_t(L"Custom Waypoint Symbols", L"ODB"), __FILE__,
                               __LINE__)
            .Str();
    std::wstring path = win::AppDataPath(name);
    // An empty path must stay empty and not become "/", since LoadCustomSymbols takes empty to
    // mean that there is no folder.
    if (!path.empty() && path.back() != L'/')
        path += L'/';
    return path;
}

void WaypointImages_t::LoadCustomSymbols()
{
    const std::wstring folder = CustomSymbolPath();
    if (folder.empty())
        return;
    const std::filesystem::path folderPath(Narrow(folder));
    std::error_code error;
    std::filesystem::create_directories(folderPath, error);
    // Errors of opening or advancing go into the error code and end the loop without an exception;
    // the map keeps what was added so far.
    for (std::filesystem::directory_iterator entry(folderPath, error), end; !error && entry != end;
         entry.increment(error))
    {
        // The check follows symbolic links, so a link to an image file counts while a subfolder
        // does not.
        if (entry->is_regular_file(error) && win::ListedPath(entry->path()))
            mCustomSymbolMap.Add(win::WidePath(entry->path().filename()));
    }
}

void WaypointImages_t::LoadImpl(const CustomSymbolMapElement_t& element)
{
    const glo::AutoPtr<gdi::CoreGraphicsImage_t> image =
        ReadCustomImage(CustomSymbolPath() + element.mFileName);
    gdi::Bitmap_t copy(image->Width(), image->Height());
    {
        // The inner block ends the context before the pixels are changed below.
        gdi::CoreGraphicsContext_t context(copy);
        context.NormalizeOrientation();
        context.DrawImage(gdi::Point_t(0, 0), *image);
    }
    // Done before the reduction: scaling could blend magenta with its neighbours, and the blended
    // pixels would no longer match the exact key.
    ApplyColourKey(copy);
    glo::AutoPtr<gdi::CoreGraphicsImage_t> item;
    // Only the width decides. A 20 × 8 image is stretched to 16 × 16, while a 16 × 40 image keeps
    // its size.
    if (copy.Width() > gcCustomSide)
    {
        gdi::Bitmap_t reduced(gcCustomSide, gcCustomSide);
        gdi::CoreGraphicsContext_t context(reduced);
        context.NormalizeOrientation();
        context.DrawBitmap(gdi::Rect_t(0, 0, gcCustomSide, gcCustomSide), copy);
        item.reset(new gdi::CoreGraphicsImage_t(reduced));
    }
    else
        item.reset(new gdi::CoreGraphicsImage_t(copy));
    // Held just for the append; reading, keying and scaling are already done.
    const win::SmartReadWriteMutex_t lock(mMutex, true);
    AddImpl(item, glo::Optional_t<gdi::Size_t>());
}

std::uint32_t WaypointImages_t::SymbolToImageIndex(const Symbol_t& symbol) const
{
    if (symbol >= 0 && symbol < gcBuiltInSymbolCount)
        return static_cast<std::uint32_t>(symbol);
    const CustomSymbolMapElement_t* element = mCustomSymbolMap.FindSymbol(symbol);
    // The default symbol is a built-in one, so its number is also its image index.
    return element != nullptr ? element->mIndex : static_cast<std::uint32_t>(gcDefaultSymbol);
}

// Not a full inverse of SymbolToImageIndex: symbol 510 without a file gives index 141, which leads
// back to symbol 141.
Symbol_t WaypointImages_t::ImageIndexToSymbol(std::uint32_t index) const
{
    if (index < static_cast<std::uint32_t>(gcBuiltInSymbolCount))
        return static_cast<Symbol_t>(index);
    const CustomSymbolMapElement_t* element =
        index < Count() ? mCustomSymbolMap.FindIndex(index) : nullptr;
    return element != nullptr ? element->mSymbol : gcDefaultSymbol;
}

glo::SmartPtr_t<gdi::DynamicImageListItem_t>
WaypointImages_t::ImageItem(const Symbol_t& symbol) const
{
    // The qualified name is needed because this method hides the base's. Without it the index
    // would convert to a symbol and the method would call itself without end.
    return gdi::DynamicImageList_t::ImageItem(SymbolToImageIndex(symbol));
}

bool WaypointImages_t::CustomSymbolExists(Symbol_t symbol) const
{
    return mCustomSymbolMap.FindSymbol(symbol) != nullptr;
}

bool WaypointImages_t::IsValidCustomIndex(std::uint32_t index) const
{
    return index >= static_cast<std::uint32_t>(gcBuiltInSymbolCount) && index < Count();
}

std::uint32_t WaypointImages_t::Count() const
{
    return mCustomSymbolMap.EndIndex();
}

bool WaypointImages_t::ChangeCustomSymbolId(Symbol_t first, Symbol_t second)
{
    if (first == second)
        return true;
    // These point into the map's vector. Nothing is added to it below, so they stay valid while
    // files are renamed and elements edited.
    CustomSymbolMapElement_t* a = mCustomSymbolMap.FindSymbol(first);
    CustomSymbolMapElement_t* b = mCustomSymbolMap.FindSymbol(second);
    const std::wstring folder = CustomSymbolPath();
    if (a == nullptr && b == nullptr)
        return true;
    if (a == nullptr || b == nullptr)
    {
        // Only one symbol has a file, so it moves to the other number. With 7.jpg for 507 and
        // nothing for 505, the target is 505 and 505 - 500 gives 5.jpg. The index is kept.
        CustomSymbolMapElement_t& element = a != nullptr ? *a : *b;
        const Symbol_t target = a != nullptr ? second : first;
        const std::wstring name =
            std::to_wstring(target - gcImagesFirstCustomSymbol) + FileExtension(element.mFileName);
        if (!RenameNoReplace(folder + element.mFileName, folder + name))
            return false;
        element.mSymbol = target;
        element.mFileName = name;
        return true;
    }
    // The bases change places but the extension stays with the content: 5.png and 7.jpg become
    // 7.png (nameOfA) and 5.jpg (nameOfB).
    const std::wstring nameOfA = FileBase(b->mFileName) + FileExtension(a->mFileName);
    const std::wstring nameOfB = FileBase(a->mFileName) + FileExtension(b->mFileName);
    // The second file is parked first because its name may be the one the first file needs: with
    // 5.png and 7.png, renaming 5.png would meet the existing 7.png.
    const std::wstring temporary = RenameToTemporary(folder, b->mFileName);
    if (temporary.empty())
        return false;
    if (!RenameNoReplace(folder + a->mFileName, folder + nameOfA))
    {
        RenameNoReplace(folder + temporary, folder + b->mFileName);
        return false;
    }
    if (!RenameNoReplace(folder + temporary, folder + nameOfB))
    {
        // The first file goes back before the parked one, since nameOfA may be the very name that
        // the parked file has to return to.
        RenameNoReplace(folder + nameOfA, folder + a->mFileName);
        RenameNoReplace(folder + temporary, folder + b->mFileName);
        return false;
    }
    // Saved because the first assignment overwrites it. Each symbol takes over the other's index,
    // which exchanges the images without touching the items.
    const std::uint32_t indexOfA = a->mIndex;
    *a = CustomSymbolMapElement_t{first, b->mIndex, nameOfB};
    *b = CustomSymbolMapElement_t{second, indexOfA, nameOfA};
    return true;
}
} // namespace odb
