#pragma once
// Writer-made tiles holding labels, and the host's text hooks set for one test, for the label
// and place tests.

#include "UNT/MDB/core/mdb_Hooks.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Tile.h"

#include <cstring>
#include <functional>
#include <string>

namespace mdbt
{
// A tile whose LBL holds the label area in the encoding, written after what `more` adds (so
// that the labels end the LBL file).
inline mdbw::Tile_t LabelTile(const mdbw::LabelArea_t& area, std::uint8_t encoding,
                              std::uint16_t code_page = 1252,
                              const std::function<void(mdbw::Tile_t&)>& more = {},
                              mdbw::TileValues_t values = {})
{
    values.code_page = code_page;
    values.net = true;
    mdbw::Tile_t tile = mdbw::MakeTile(values);
    if (more)
        more(tile);
    mdbw::PutLabelArea(tile.Get("LBL"), area, encoding);
    return tile;
}

// The host's hooks with some slots changed, restored when the object ends. Create it after the
// tile's host, which installs its own file hooks.
class LabelHostHooks_t
{
public:
    explicit LabelHostHooks_t(const std::function<void(MDB_host_hooks_type&)>& change)
        : mSaved(MDB_get_host_hooks())
    {
        MDB_host_hooks_type hooks = mSaved;
        change(hooks);
        MDB_set_host_hooks(&hooks);
    }
    ~LabelHostHooks_t() { MDB_set_host_hooks(&mSaved); }
    LabelHostHooks_t(const LabelHostHooks_t&) = delete;
    LabelHostHooks_t& operator=(const LabelHostHooks_t&) = delete;

private:
    MDB_host_hooks_type mSaved;
};

// The system text (4-byte characters) held in a buffer.
inline std::wstring LabelWide(const char* buffer, std::size_t capacity)
{
    std::wstring text;
    for (std::size_t at = 0; at + sizeof(wchar_t) <= capacity; at += sizeof(wchar_t))
    {
        wchar_t c = 0;
        std::memcpy(&c, buffer + at, sizeof c);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}
} // namespace mdbt
