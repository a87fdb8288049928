/*
 * Turns overlay keys into display text, stores the narrow ones in a document stream and derives
 * numbered keys from named ones.
 */
#include "ODB/overlays/odb_OverlayIds.h"

namespace odb
{
std::wstring NarrowId_t::Name() const
{
    std::wstring wide;
    wide.reserve(mId.size());
    // The step through unsigned char prevents sign extension where char is signed: byte 0xE9
    // becomes 0x00E9, not 0xFFE9.
    for (const char c : mId)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

void NarrowId_t::Read(doc::Input_t& in)
{
    std::string id;
    in.Stream() >> id;
    if (!in.Stream().fail())
        mId = id;
}

void NarrowId_t::Write(doc::Output_t& out) const
{
    out.Stream() << mId;
}

std::wstring KmlGroundOverlayId_t::String() const
{
    return L"KML ground overlay: " + Name();
}

std::wstring JnxTileId_t::String() const
{
    return L"JNX Tile: " + Name();
}

std::wstring KmlOverlayDataId_t::String() const
{
    return L"KML overlay: " + Name();
}

std::wstring JnxOverlayDataId_t::String() const
{
    return L"KML overlay: " + Name();
}

KmlOverlayDataId_t NumberedKovlKey(const KmlOverlayDataId_t& key, int number)
{
    // The number is appended to whatever name the key has, so numbering "Alps 2" with 3 gives
    // "Alps 2 3".
    return KmlOverlayDataId_t(Name_t(key.Name() + L" " + std::to_wstring(number)));
}

JnxOverlayDataId_t NumberedJovlKey(const JnxOverlayDataId_t& key, int number)
{
    return JnxOverlayDataId_t(Name_t(key.Name() + L" " + std::to_wstring(number)));
}
} // namespace odb
