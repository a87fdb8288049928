/*
 * Makes one street with house numbers shared by many links. The label and the number stream are
 * encoded once, and the callback given to LabelTile then adds the links and their bit-packed road
 * table to the tile's NET subfile.
 */
#include "mapwriter/mdbw_NumberedStreet.h"

#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_AdrStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"

#include <vector>

namespace mdbw
{
Tile_t NumberedStreetTile(int links, int ranges, std::uint32_t* label)
{
    LabelArea_t area;
    const std::uint32_t main = area.Add(EightBitLabel("MAIN\x1f"
                                                      "ST"));
    *label = main;
    AdrStream_t w({.start = 1});
    // The ranges are identical calls; the stream carries the numbers on from its start at 1.
    for (int i = 0; i < ranges; ++i)
        w.RangeBoth(std::nullopt, 9, 1, AdrLengthB_t::SameAsA);
    AdrHeader2Spec_t spec;
    spec.stream = w.Bytes();
    const Bytes_t data = AdrHeader2(spec);
    return mdbt::LabelTile(area, 9, 1252,
                           [&](Tile_t& t)
                           {
                               NetLinks2_t table;
                               std::vector<std::uint32_t> ids;
                               for (int i = 0; i < links; ++i)
                               {
                                   NetLink2_t l;
                                   l.labels = {{main, false}};
                                   // The link takes the encoded header and stream from their
                                   // second byte on.
                                   l.address = Bytes_t(data.begin() + 1, data.end());
                                   ids.push_back(table.Add(l));
                               }
                               PutNetLinks2(t.Get("NET"), table);
                               // Bits needed for the size of the whole link table, so that an id
                               // inside it fits. A table of 300 bytes gives 9 bits. This has to
                               // wait until the links have been added.
                               unsigned bits = 0;
                               for (auto n = table.Data().size(); n != 0; n >>= 1)
                                   ++bits;
                               std::vector<std::vector<std::pair<std::uint32_t, unsigned>>> rows;
                               for (std::uint32_t id : ids)
                                   rows.push_back({{0, 2}, {id, bits}, {0, 2}, {0, 2}});
                               // The row width is the sum of its columns: three of 2 bits plus the
                               // id, so 15 bits when the id takes 9.
                               PutNetBitRoadTable(t.Get("NET"),
                                                  static_cast<std::uint16_t>(6 + bits), rows);
                           });
}
} // namespace mdbw
