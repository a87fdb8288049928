/*
 * Answers style, pattern, symbol and description look-ups from one TYP file through the engine's
 * work area, which Open fills and Close releases. A point is drawn in two steps: GetPointInfo
 * collects its brand image and custom style in a CustomDrawPoint_t, then GetPointSymbol picks one
 * and GetSymbol reads the raw image into CustomSymbolBuffers_t and expands it to pixels. Engine
 * statuses end in one of three ways: TypStyleFound throws on real failures, MdbAssert checks the
 * look-ups that may find nothing, and the pattern, brand and symbol calls just turn a failure into
 * false.
 */
#include "MPL/map/mpl_CustomDrawTypes.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_Features.h"
#include "MPL/core/mpl_Language.h"
#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_Assert.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_WPath.h"

namespace mpl
{
namespace
{
// Engine statuses of a look-up that found nothing, or was stopped.
constexpr int gcTypNotFound = 3;
constexpr int gcTypStopped = 4;
// The draw-order layers are read in batches of this many types.
constexpr std::uint32_t gcTypLayerRoom = 103;
constexpr std::uint32_t gcTypPatternSide = 32;
// Preset before the brand query, so that a query that succeeds without naming a brand still reads
// as "no brand".
constexpr std::uint32_t gcTypNoBrand = 0xFFFFFFFF;

// A style look-up: found, not found, or an engine failure thrown.
bool TypStyleFound(int status, std::uint16_t line)
{
    if (status == MDB_STATUS_SUCCESS)
        return true;
    // Both statuses mean there is no style to draw with, which is an ordinary answer. Anything
    // else throws with the line handed in, so the exception names the look-up that failed and not
    // this helper.
    if (status == gcTypNotFound || status == gcTypStopped)
        return false;
    throw MdbException_t(__FILE__, line, status, L"");
}
} // namespace

void CustomDrawPoint_t::GetSize(unsigned int& width, unsigned int& height) const
{
    // The order must match the choice in GetPointSymbol: a caller sizes its pixel buffer from this
    // result, and the two images can differ in size.
    if (mBrand.IsKnown())
    {
        width = mBrand.Value().width;
        height = mBrand.Value().height;
    }
    else if (mCustom.IsKnown())
    {
        width = mCustom.Value().image.width;
        height = mCustom.Value().image.height;
    }
    else
    {
        width = 0;
        height = 0;
    }
}

CustomSymbolBuffers_t::CustomSymbolBuffers_t(const MDB_typ_image_info_type& image)
{
    // Rows are padded to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8 gives 3
    // bytes. The size_t operand widens the product before it is multiplied.
    const std::size_t rowBytes = (std::size_t{image.day_bpp} * image.width + 7) / 8;
    const std::size_t pixelBytes = rowBytes * image.height;
    // No colour table although there are pixels marks a true-colour image. An image without pixels
    // fails the second test and ends with both buffers empty.
    if (image.day_colour_count == 0 && pixelBytes != 0)
    {
        // True colours: one colour per pixel, no indexes.
        colours.resize(std::size_t{image.width} * image.height);
        return;
    }
    colours.resize(image.day_colour_count);
    indexes.resize(pixelBytes);
}

MDB_typ_image_type CustomSymbolBuffers_t::Image()
{
    // The result only borrows the vectors' memory, so this object must outlive it and the vectors
    // must not be resized meanwhile. The colour size counts 32-bit values, the index size counts
    // bytes.
    return {colours.data(), static_cast<std::uint32_t>(colours.size()),
            indexes.empty() ? nullptr : indexes.data(), static_cast<std::uint32_t>(indexes.size())};
}

CustomDrawTypes_t::CustomDrawTypes_t() = default;

CustomDrawTypes_t::CustomDrawTypes_t(const std::wstring& path)
{
    Open(path);
}

CustomDrawTypes_t::~CustomDrawTypes_t()
{
    // The close status is dropped here; a caller that wants it has to call Close itself.
    Close();
}

void CustomDrawTypes_t::Open(const std::wstring& path)
{
    // Released first, since the open below reuses the same work area. If a later step throws, the
    // earlier file is therefore already gone and the object stays closed.
    Close();
    InstallHostFileHooks();
    InstallLanguageHook();
    const std::wstring onDisk = win::GetFilenameOnDisk(path);
    const win::WPath_t parts(onDisk);
    // Only the name reaches the engine: the opener joins it to the folder and opens nothing
    // outside it.
    mHandle.prefix = parts.Folder();
    const std::string name = EngineFileName(parts.BaseExtension());
    const int status = MDB_typ_open(&mTypWa, name.c_str(), &mHandle);
    if (status != MDB_STATUS_SUCCESS)
    {
        // The engine keeps the file of a bad header: let go of it, so that the object reads
        // as closed and the file is not left open.
        MDB_typ_close(&mTypWa);
        throw MdbException_t(__FILE__, __LINE__, status, L"Path: " + onDisk + L" ");
    }
}

int CustomDrawTypes_t::Close()
{
    // This test lets Open and the destructor call Close without knowing whether a file was ever
    // opened.
    if (!IsOpen())
        return 0;
    return MDB_typ_close(&mTypWa);
}

bool CustomDrawTypes_t::GetAreaInfo(std::uint16_t type, std::uint8_t subtype,
                                    MDB_typ_carea_tag_type& area) const
{
    if (!IsOpen())
        return false;
    return TypStyleFound(MDB_typ_get_carea_info(&mTypWa, type, subtype, &area), __LINE__);
}

bool CustomDrawTypes_t::GetLineInfo(std::uint16_t type, std::uint8_t subtype,
                                    MDB_typ_cline_tag_type& line) const
{
    if (!IsOpen())
        return false;
    return TypStyleFound(MDB_typ_get_cline_info(&mTypWa, type, subtype, &line), __LINE__);
}

bool CustomDrawTypes_t::GetLineInfoEx(std::uint16_t type, std::uint8_t subtype,
                                      std::uint8_t firstKey, std::uint8_t secondKey,
                                      MDB_typ_cline_tag_type& line) const
{
    if (!IsOpen())
        return false;
    // The fallback to the plain style happens inside the engine call; there is no second look-up
    // here.
    return TypStyleFound(
        MDB_typ_get_cline_info_ex(&mTypWa, type, subtype, firstKey, secondKey, &line), __LINE__);
}

bool CustomDrawTypes_t::GetAreaPattern(const MDB_typ_carea_tag_type& area,
                                       std::uint32_t* pixels) const
{
    return MDB_typ_expand_carea_info(&area, 1, pixels) == MDB_STATUS_SUCCESS;
}

bool CustomDrawTypes_t::GetLinePattern(const MDB_typ_cline_tag_type& line,
                                       std::uint32_t* pixels) const
{
    // The last argument is the room in pixels that the caller's buffer must have: a style of 5
    // pattern rows needs 32 x 5 = 160.
    return MDB_typ_expand_cline_info(&line, 1, pixels, gcTypPatternSide * line.pattern_rows) ==
           MDB_STATUS_SUCCESS;
}

void CustomDrawTypes_t::GetAreaZOrder(bool fromStart, std::vector<Filter_t>& layers) const
{
    if (!IsOpen())
        return;
    // Carried from one read to the next, so that each call resumes where the last one stopped.
    std::uint32_t position = 0;
    std::uint16_t types[gcTypLayerRoom];
    std::uint32_t masks[gcTypLayerRoom];
    for (;;)
    {
        std::uint32_t count = 0;
        // Fills types and masks in parallel, entry i of both belonging together. The engine's flag
        // asks for the opposite direction, hence the negation.
        const int status = MDB_typ_read_area_lyrs(&mTypWa, &position, types, masks, &count,
                                                  gcTypLayerRoom, !fromStart);
        // "Not found" passes this check and ends the loop below. If another failure throws, the
        // layers appended so far stay in the caller's vector.
        MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, 0, "MDB_typ_read_area_lyrs");
        // Separators at the end of the table give a last read without types: no layer (an
        // empty filter would pass every area type).
        if (status != MDB_STATUS_SUCCESS || count == 0)
            return;
        Filter_t layer(Filter_t::Inclusive);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            FilterElement_t element(types[i], 0);
            // All subtypes are cleared before the mask goes in, so that the layer passes only the
            // subtypes the table lists for this type.
            element.erase(FilterElement_t::gcAllSubtypes);
            element.insert(masks[i]);
            layer.insert(element);
        }
        layers.push_back(layer);
    }
}

void CustomDrawTypes_t::GetPointInfo(std::uint16_t type, std::uint8_t subtype,
                                     CustomDrawPoint_t& point) const
{
    if (!IsOpen())
        return;
    // Read into a local first: when nothing is found, the point keeps whatever style it had
    // before.
    MDB_typ_cpnt_info_type style{};
    const int status = MDB_typ_get_cpnt_info(&mTypWa, type, subtype, &style);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, 0, "MDB_typ_get_cpnt_info");
    if (status == MDB_STATUS_SUCCESS)
        point.CustomImageInfo() = style;
}

void CustomDrawTypes_t::GetPointInfo(const Point_t& point, const Map_t& map, unsigned int width,
                                     unsigned int height, CustomDrawPoint_t& result) const
{
    MDB_typ_image_info_type brand{};
    // The casts keep the low 8 bits: a width of 300 is passed on as 44, and 256 becomes 0. The
    // custom style is looked up below whether or not a brand image was found, so both can end up
    // set.
    if (GetPointBrandedInfo(point, map, static_cast<std::uint8_t>(width),
                            static_cast<std::uint8_t>(height), brand))
        result.BrandImageInfo() = brand;
    MDB_typ_cpnt_info_type style{};
    if (GetPointCustomInfo(point, width, height, style))
        result.CustomImageInfo() = style;
}

bool CustomDrawTypes_t::GetPointBrandedInfo(const Point_t& point, const Map_t& map,
                                            std::uint8_t width, std::uint8_t height,
                                            MDB_typ_image_info_type& image) const
{
    if (!IsOpen())
        return false;
    std::uint32_t brand = gcTypNoBrand;
    // A failed query counts as no brand and is not reported, unlike a failure in
    // GetPointCustomInfo.
    if (MDB_get_brand_id(&map.WorkArea(), &point.main, &brand) != 0 || brand == gcTypNoBrand)
        return false;
    // Two attempts that differ only in the flag before the width; the second runs only if the
    // first fails, whatever the reason.
    return MDB_typ_get_cbrand_image_info(brand, &mTypWa, &image, 1, width, height) == 0 ||
           MDB_typ_get_cbrand_image_info(brand, &mTypWa, &image, 0, width, height) ==
               MDB_STATUS_SUCCESS;
}

bool CustomDrawTypes_t::GetPointCustomInfo(const Point_t& point, unsigned int, unsigned int,
                                           MDB_typ_cpnt_info_type& style) const
{
    if (!IsOpen())
        return false;
    const int status = MDB_typ_get_cpnt_info(&mTypWa, point.main.type, point.main.subtype, &style);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, 0, "MDB_typ_get_cpnt_info");
    return status == MDB_STATUS_SUCCESS;
}

bool CustomDrawTypes_t::GetPointSymbol(const CustomDrawPoint_t& point, std::uint32_t* pixels) const
{
    if (point.BrandImageInfo().IsKnown())
        return GetPointBrandSymbol(point.BrandImageInfo().Value(), pixels);
    // Without a brand image the custom style has to be there, as its value is read next.
    glo::Assert(point.CustomImageInfo().IsKnown(), __FILE__, __LINE__);
    return GetPointCustomSymbol(point.CustomImageInfo().Value(), pixels);
}

bool CustomDrawTypes_t::GetPointBrandSymbol(const MDB_typ_image_info_type& image,
                                            std::uint32_t* pixels) const
{
    return GetSymbol(image, true, pixels);
}

bool CustomDrawTypes_t::GetPointCustomSymbol(const MDB_typ_cpnt_info_type& style,
                                             std::uint32_t* pixels) const
{
    return GetSymbol(style.image, false, pixels);
}

bool CustomDrawTypes_t::GetSymbol(const MDB_typ_image_info_type& image, bool brand,
                                  std::uint32_t* pixels) const
{
    if (!IsOpen())
        return false;
    // Has to live until the expansion below is done, because raw points into its vectors.
    CustomSymbolBuffers_t buffers(image);
    MDB_typ_image_type raw = buffers.Image();
    int status = MDB_STATUS_SUCCESS;
    if (brand)
        status = MDB_typ_get_cbrand_image(&mTypWa, &image, &raw, 1);
    else
    {
        // This engine call takes a whole point style, but only the image is at hand, so it travels
        // in an otherwise zeroed one.
        MDB_typ_cpnt_info_type style{};
        style.image = image;
        status = MDB_typ_get_cpnt_sym(&mTypWa, &style, &raw, 1);
    }
    if (status != MDB_STATUS_SUCCESS)
        return false;
    // The last argument is the room in pixels, 256 for a 16 x 16 symbol. The image must be the one
    // the buffers were sized from, as it describes how raw is laid out.
    return MDB_typ_expand_cpnt_info(&image, &raw, 1, pixels,
                                    std::uint32_t{image.width} * image.height) == 0;
}

bool CustomDrawTypes_t::GetPointBrandSymbolInfo(const MDB_typ_image_info_type& image,
                                                MDB_typ_image_type& raw) const
{
    // The open test comes first, so the engine is not called on a closed work area. The caller's
    // buffers need the sizes that CustomSymbolBuffers_t works out for the same image.
    return IsOpen() && MDB_typ_get_cbrand_image(&mTypWa, &image, &raw, 1) == MDB_STATUS_SUCCESS;
}

bool CustomDrawTypes_t::GetPointCustomSymbolInfo(const MDB_typ_cpnt_info_type& style,
                                                 MDB_typ_image_type& raw) const
{
    return IsOpen() && MDB_typ_get_cpnt_sym(&mTypWa, &style, &raw, 1) == MDB_STATUS_SUCCESS;
}

bool CustomDrawTypes_t::GetDescription(std::uint32_t id, char* text, unsigned int size) const
{
    if (!IsOpen())
        return false;
    // The language is asked for at each call, so a change shows in the next description without
    // reopening the file.
    const int status =
        MDB_typ_get_desc(&mTypWa, static_cast<std::int32_t>(id), MDB_get_language(), text, size);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, 0, "MDB_typ_get_desc");
    return status == MDB_STATUS_SUCCESS;
}
} // namespace mpl
