#pragma once
// Which file of the custom symbol folder is the image of which custom symbol, and at which
// image index. Names are added in the order the folder listing yields them.

#include "ODB/symbols/odb_Symbol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace odb
{
struct CustomSymbolMapElement_t
{
    Symbol_t mSymbol;
    std::uint32_t mIndex;
    std::wstring mFileName;
};

class CustomSymbolMap_t
{
public:
    // Custom symbols get image indexes from firstIndex on.
    explicit CustomSymbolMap_t(std::uint32_t firstIndex);

    // A name whose base is 0 to 63 in decimal digits (leading zeros allowed) and whose
    // extension is accepted (exact case) becomes the file of symbol 500 + base. A symbol seen
    // before keeps its index and takes the name only when its extension has the higher
    // priority: .png .tga .tif .tiff .bmp .jpg .jpeg.
    void Add(const std::wstring& name);

    const CustomSymbolMapElement_t* FindSymbol(Symbol_t symbol) const;
    const CustomSymbolMapElement_t* FindIndex(std::uint32_t index) const;
    CustomSymbolMapElement_t* FindSymbol(Symbol_t symbol);
    // The next free image index.
    std::uint32_t EndIndex() const { return mNextIndex; }
    const std::vector<CustomSymbolMapElement_t>& Elements() const { return mElements; }

    // The base's number when the name is a custom symbol file's name by its base.
    static bool GetFileId(const std::wstring& name, std::uint32_t& number);

private:
    void HandleFileTypePriority(Symbol_t symbol, const std::wstring& name);

    // At most 64 elements, unique by symbol and by index; searched linearly.
    std::vector<CustomSymbolMapElement_t> mElements;
    std::uint32_t mNextIndex;
};

// The name up to its last "." (the whole name without one), and from its last "." on (empty
// without one).
std::wstring FileBase(const std::wstring& name);
std::wstring FileExtension(const std::wstring& name);
} // namespace odb
