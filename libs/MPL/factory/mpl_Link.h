#pragma once
// One link of a map's road network: the line records that make it up, in the order the map's
// link-line search gives them, read at one resolution in one direction (Reverse turns the
// points of every record around). Its iterator walks the shape points of all records as one
// sequence. A link copies its records and never changes; its map reference must outlive it.
// Records without shape points (damaged data) are left out.

#include "MPL/core/mpl_Features.h"

#include "GEO/geo_Polyline.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

namespace mpl
{
class MapReference_t;

// The line types of ramps: 8 and 9 whatever the subtype, and 72 with subtype 7 or 8.
bool IsRampLineType(std::uint16_t type, std::uint8_t subtype);

class Link_t
{
public:
    enum Direction_t
    {
        Forward = 0,
        Reverse = 1
    };
    using Lines_t = std::deque<Line_t>;

    class iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = scposn_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const scposn_type*;
        using reference = const scposn_type&;

        // An iterator of no link.
        iterator() = default;

        reference operator*() const { return *mPoint; }
        pointer operator->() const { return mPoint; }
        // Past the last point nothing changes; neither does stepping back from the first.
        iterator& operator++();
        iterator operator++(int);
        iterator& operator--();
        iterator operator--(int);
        bool equals(const iterator& other) const;
        // By line record, then by point within it.
        bool less_than(const iterator& other) const;
        bool operator==(const iterator& other) const { return equals(other); }

        Lines_t::const_iterator Line() const { return mLine; }

    private:
        friend class Link_t;
        iterator(const Link_t* link, Lines_t::const_iterator line, const scposn_type* point)
            : mLink(link), mLine(line), mPoint(point)
        {
        }

        const Link_t* mLink = nullptr;
        Lines_t::const_iterator mLine;
        const scposn_type* mPoint = nullptr;
    };
    using const_iterator = iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;

    // Reads link linkId of the reference's map (opened through its cache when closed).
    // Engine failures throw MdbException_t; what opening the map throws passes on.
    Link_t(const MapReference_t& reference, unsigned int linkId, std::uint8_t resolution,
           Direction_t direction);

    unsigned int Id() const { return mHeader.link_id; }
    const MDB_ulnk_hdr_type& Header() const { return mHeader; }
    // Type, IsRamp, Label, front and back need a record (halt otherwise).
    std::uint16_t Type() const;
    // Whether the first record's type is a ramp's (IsRampLineType).
    bool IsRamp() const;
    // Label id 0 or all ones.
    bool IsUnnamed() const;
    // The name of the first record.
    std::wstring Label() const;

    std::size_t max_size() const { return mPointCount; }
    bool empty() const { return mPointCount == 0; }
    iterator begin() const;
    iterator end() const;
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }
    const scposn_type& front() const;
    const scposn_type& back() const;
    Lines_t::const_iterator lines_begin() const { return mLines.begin(); }
    Lines_t::const_iterator lines_end() const { return mLines.end(); }

    // The shape from `from` to `to`, both included; backwards when `to` lies before `from`.
    geo::Polyline_t polyline(iterator from, iterator to) const;
    // Point `point` of record `line`: indexes the caller must keep within the link (halts).
    iterator find(unsigned short line, unsigned short point) const;
    // Where a node of the link lies; an index from the map that lies outside the link throws
    // MapException_t.
    iterator find(unsigned int node) const;
    // Point `point` of line `line` as the map counts the link's lines (records left out for
    // want of points counted too): indexes taken from map data. One that lies outside the
    // link throws MapException_t.
    iterator findMapLine(unsigned int line, unsigned int point) const;

private:
    // Whether the map's line and point index name a point of the link.
    bool KeptPoint(unsigned int line, unsigned int point) const;

    MDB_ulnk_hdr_type mHeader{};
    Lines_t mLines;
    std::uint32_t mPointCount = 0;
    const MapReference_t* mReference;
    // For each record the map gave, its place in mLines; -1 for a record left out.
    std::vector<int> mKept;
};
} // namespace mpl
