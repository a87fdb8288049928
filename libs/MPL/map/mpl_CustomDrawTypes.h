#pragma once
// The custom draw types of a map family: its TYP file, opened through the engine, answering
// the renderer's questions about area fills, line styles, the draw order of areas, point
// symbols (brand images of branded points first) and type descriptions. Objects come from the
// per-family, per-thread cache (mpl_CustomDrawTypesCache.h) and are used only by the thread
// that asked for them. Pixels are the engine's 32-bit values, always in the day colours.
//
// A closed object answers false or nothing, but for the two pattern expansions, which work on
// a style already read. Open throws MdbException_t; the style look-ups throw MdbException_t on
// an engine failure other than "not found"; the point, description and draw-order look-ups
// check through MdbAssert (black box, then MdbException_t); symbols never throw.

#include "MPL/filter/mpl_Filter.h"
#include "MPL/host/mpl_HostFiles.h"

#include "GLO/glo_Optional.h"
#include "UNT/MDB/sidefiles/mdb_Typ.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mpl
{
class Map_t;
struct Point_t;

// How one map point is drawn: the TYP style of its type, the TYP image of its brand, or both
// (the brand image wins wherever both are present).
class CustomDrawPoint_t
{
public:
    CustomDrawPoint_t() = default;

    bool IsCustomDrawn() const { return mCustom.IsKnown() || mBrand.IsKnown(); }
    // The brand image's size, else the custom style's, else 0 x 0.
    void GetSize(unsigned int& width, unsigned int& height) const;
    glo::Optional_t<MDB_typ_cpnt_info_type>& CustomImageInfo() { return mCustom; }
    const glo::Optional_t<MDB_typ_cpnt_info_type>& CustomImageInfo() const { return mCustom; }
    glo::Optional_t<MDB_typ_image_info_type>& BrandImageInfo() { return mBrand; }
    const glo::Optional_t<MDB_typ_image_info_type>& BrandImageInfo() const { return mBrand; }

private:
    glo::Optional_t<MDB_typ_cpnt_info_type> mCustom;
    glo::Optional_t<MDB_typ_image_info_type> mBrand;
};

class CustomDrawTypes_t
{
public:
    // A closed object.
    CustomDrawTypes_t();
    // Opens the file at once; an exception of Open leaves the constructor.
    explicit CustomDrawTypes_t(const std::wstring& path);
    ~CustomDrawTypes_t();
    CustomDrawTypes_t(const CustomDrawTypes_t&) = delete;
    CustomDrawTypes_t& operator=(const CustomDrawTypes_t&) = delete;

    // Closes any open file, then opens the TYP file at the path (spelled as on disk). Only the
    // file's name is handed to the engine, with its folder as the opener's prefix, so the file
    // opened is always that name in that folder. A missing file throws win::FileNotFound_t; a
    // file the engine cannot open or whose header is not valid MdbException_t ("Path: ..."),
    // the object then closed.
    void Open(const std::wstring& path);
    // The engine's close status; closing a closed object does nothing (status 0).
    int Close();
    // The TYP file handle is set.
    bool IsOpen() const { return mTypWa.file != nullptr; }
    // The Windows code page of the file's texts.
    std::uint16_t CodePage() const { return mTypWa.code_page; }

    bool GetAreaInfo(std::uint16_t type, std::uint8_t subtype, MDB_typ_carea_tag_type& area) const;
    bool GetLineInfo(std::uint16_t type, std::uint8_t subtype, MDB_typ_cline_tag_type& line) const;
    // The style of the two keys, else the type's plain style.
    bool GetLineInfoEx(std::uint16_t type, std::uint8_t subtype, std::uint8_t firstKey,
                       std::uint8_t secondKey, MDB_typ_cline_tag_type& line) const;
    // 32 x 32 pixels (a solid fill gives 1024 of its colour).
    bool GetAreaPattern(const MDB_typ_carea_tag_type& area, std::uint32_t* pixels) const;
    // 32 pixels per row, the style's pattern rows (at most 31); false without a pattern.
    bool GetLinePattern(const MDB_typ_cline_tag_type& line, std::uint32_t* pixels) const;
    // Appends the draw-order layers, each as an inclusive filter: from the table's start when
    // fromStart is true, from its end otherwise.
    void GetAreaZOrder(bool fromStart, std::vector<Filter_t>& layers) const;

    // Sets the custom style of the type when the file has one.
    void GetPointInfo(std::uint16_t type, std::uint8_t subtype, CustomDrawPoint_t& point) const;
    // Sets the brand image (preferred size width x height, each passed on as 8 bits; 0 means
    // the engine's 16) and the custom style of the map point, each when the file has it.
    void GetPointInfo(const Point_t& point, const Map_t& map, unsigned int width,
                      unsigned int height, CustomDrawPoint_t& result) const;
    bool GetPointBrandedInfo(const Point_t& point, const Map_t& map, std::uint8_t width,
                             std::uint8_t height, MDB_typ_image_info_type& image) const;
    // The two numbers are not used.
    bool GetPointCustomInfo(const Point_t& point, unsigned int, unsigned int,
                            MDB_typ_cpnt_info_type& style) const;
    // The symbol as width x height pixels (GetSize); the point must be custom-drawn (halts
    // otherwise).
    bool GetPointSymbol(const CustomDrawPoint_t& point, std::uint32_t* pixels) const;
    bool GetPointBrandSymbol(const MDB_typ_image_info_type& image, std::uint32_t* pixels) const;
    bool GetPointCustomSymbol(const MDB_typ_cpnt_info_type& style, std::uint32_t* pixels) const;
    // The raw symbol (colour table and pixel indexes) into the caller's buffers.
    bool GetPointBrandSymbolInfo(const MDB_typ_image_info_type& image,
                                 MDB_typ_image_type& raw) const;
    bool GetPointCustomSymbolInfo(const MDB_typ_cpnt_info_type& style,
                                  MDB_typ_image_type& raw) const;

    // The description of the label block in the user's language (MDB_get_language), as 8-bit
    // text in the file's code page, at most size bytes with its terminator.
    bool GetDescription(std::uint32_t id, char* text, unsigned int size) const;

    // The engine's TYP work area; zero-filled while closed.
    MDB_typ_wa_type mTypWa{};

private:
    bool GetSymbol(const MDB_typ_image_info_type& image, bool brand, std::uint32_t* pixels) const;

    // The opener's prefix is the TYP file's folder; the database is not used.
    mutable MDB_user_hndl_type_struct mHandle;
};

// The symbol buffers of an image as the engine fills them: the colours (the colour count, or
// one per pixel for a true-colour image) and, for a paletted image, the pixel indexes of
// (bits per pixel x width + 7) / 8 bytes per row.
struct CustomSymbolBuffers_t
{
    explicit CustomSymbolBuffers_t(const MDB_typ_image_info_type& image);
    MDB_typ_image_type Image();

    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> indexes;
};
} // namespace mpl
