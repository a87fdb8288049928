#pragma once
// The symbol tests' world: point-symbol lists whose built-in images come from a resource folder
// of the test's own (the templates given, every other image blank), a writer-made tile whose
// RGN data ends in navaid and local-symbol fields that made-up points refer to, opened for any
// product, and families with a TYP file.

#include "MAP/map_ImageList.h"
#include "MAP/map_ImageListImpl.h"

#include "MPL/core/mpl_Features.h"
#include "MPL/map/mpl_Map.h"

#include "TST/tst_ScratchFolder.h"

#include <QtGui/QImage>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace map::test
{
// The bytes of a map file (mdbw::Bytes_t of the tests' map writer).
using SymbolBytes_t = std::vector<std::uint8_t>;

// Lists made while the resource folder is one holding only the templates, under their index.
class TemplateResources_t
{
public:
    explicit TemplateResources_t(const std::map<int, QImage>& templates);
    std::unique_ptr<ImageListImpl_t> NewImpl() const;
    std::unique_ptr<ImageList_t> NewList() const;

private:
    template <class List_t> std::unique_ptr<List_t> Made() const;

    tst::ScratchFolder_t mFolder;
};

// A navaid field: flags, the buoy colour, then one light whose one sector has the light colour
// (no light for light colour 0xFF).
SymbolBytes_t SymbolNavaidField(std::uint8_t buoyColour, std::uint8_t lightColour);
// A local point-symbol field: the symbol number in one byte.
SymbolBytes_t SymbolLocalField(std::uint8_t symbol);

class SymbolMap_t
{
public:
    // The fields at the end of the RGN data; the map's series (TRE offset 68) when not 0.
    explicit SymbolMap_t(const std::vector<SymbolBytes_t>& fields, std::uint8_t series = 0);
    // A new open of the tile as a map of the product.
    mpl::Map_t Open(std::uint32_t productId) const;
    // The RGN position of field i.
    std::int32_t Field(std::size_t i) const { return mFields.at(i); }

private:
    tst::ScratchFolder_t mFolder;
    std::vector<std::int32_t> mFields;
};

// A point of the type and subtype without any auxiliary record or local field; with a navaid
// or local symbol field when a position is given.
mpl::Point_t SymbolPoint(std::uint16_t type, std::uint8_t subtype, std::int32_t navaid = -1,
                         std::int32_t localSymbol = -1);

// The pixels of an image as 0xAARRGGBB values, row after row.
std::vector<std::uint32_t> SymbolPixels(const gdi::CoreGraphicsImage_t& image);
// A one-row image of the premultiplied pixels.
QImage SymbolRow(const std::vector<std::uint32_t>& pixels);

// Adds a family of the id with a TYP file holding the point style of type 0x2F (a symbol of
// the width and height whose pixels are red, blue, red, ... opaque) and of type 0x30 (2 × 1,
// its second pixel transparent), and one product.
void AddTypFamily(const tst::ScratchFolder_t& folder, std::uint16_t familyId, std::uint8_t width,
                  std::uint8_t height);
} // namespace map::test
