#pragma once
// The images of all waypoint symbols: items 0 to 253 are the built-in images "wpt_0" to
// "wpt_253", the items from 254 on the user's custom symbol files, in the order in which a file
// of each number was first listed. A list is built whole by its constructor and belongs to the
// thread that built it; its items may be handed to other threads.

#include "ODB/symbols/odb_CustomSymbolMap.h"
#include "ODB/symbols/odb_Symbol.h"

#include "GDI/gdi_DynamicImageList.h"

#include <cstdint>
#include <string>

namespace odb
{
class WaypointImages_t : public gdi::DynamicImageList_t
{
public:
    // Reads every built-in and custom image. Makes the custom symbol folder when it is
    // missing. Throws gdi::InvalidImage_t when a custom symbol file is not a readable image.
    WaypointImages_t();
    ~WaypointImages_t() override;

    // Built-in symbols give their number, custom symbols with a file their index; every
    // other value gives 141.
    std::uint32_t SymbolToImageIndex(const Symbol_t& symbol) const;
    // The symbol of an image index; 141 for an index that has none.
    Symbol_t ImageIndexToSymbol(std::uint32_t index) const;
    // The item of the symbol's image index, taken under the read lock.
    glo::SmartPtr_t<gdi::DynamicImageListItem_t> ImageItem(const Symbol_t& symbol) const;
    bool CustomSymbolExists(Symbol_t symbol) const;
    // True for a custom image index: 254 up to the number of items.
    bool IsValidCustomIndex(std::uint32_t index) const;
    // The number of items: 254 and one per custom symbol with a file.
    std::uint32_t Count() const;
    const CustomSymbolMap_t& CustomSymbols() const { return mCustomSymbolMap; }

    // Swaps the files and images of two custom symbols (500 to 563). Files are renamed
    // without replacing anything; when a step fails the earlier ones are undone, the list is
    // left unchanged and the result is false.
    bool ChangeCustomSymbolId(Symbol_t first, Symbol_t second);

    // The custom symbol folder, ending in "/"; empty when the user has no home.
    static std::wstring CustomSymbolPath();

private:
    void LoadCustomSymbols();
    // Reads the element's file, keys out opaque magenta, reduces an image wider than 16
    // pixels to 16 × 16 and appends it.
    void LoadImpl(const CustomSymbolMapElement_t& element);

    CustomSymbolMap_t mCustomSymbolMap;
};
} // namespace odb
