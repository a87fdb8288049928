/*
 * Reads one link of a map's road network and offers its shape as a single run of points, though
 * the points are spread over several line records. The constructor copies the records and notes in
 * mKept where each line of the map ended up; the iterator then steps across record borders.
 * Lookups that start from map data go through mKept and throw on bad indexes, while find with a
 * line and a point takes places in mLines and asserts. Nothing changes after construction, so
 * iterators can hold plain pointers into the records.
 */
#include "MPL/factory/mpl_Link.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/factory/mpl_MapReference.h"
#include "MPL/map/mpl_SearchCriteria.h"

#include "GLO/glo_Assert.h"

#include <algorithm>
#include <string>

namespace mpl
{
namespace
{
const scposn_type* LinkPointsBegin(const Line_t& line)
{
    return line.main.ual.points.items;
}

const scposn_type* LinkPointsEnd(const Line_t& line)
{
    return line.main.ual.points.items + line.main.ual.points.count;
}
} // namespace

Link_t::Link_t(const MapReference_t& reference, unsigned int linkId, std::uint8_t resolution,
               Direction_t direction)
    : mReference(&reference)
{
    const Map_t& map = reference.Map();
    // No call below takes the criteria, so the resolution can reach the reads only through the
    // map; it has to be set before the first of them.
    SearchCriteria_t criteria(map);
    criteria.Resolution(resolution);
    map.GetLnkHdr(linkId, direction == Reverse, mHeader);
    if (mHeader.line_count == 0)
        return;
    for (const Line_t& line : map.FindLinkLines(mHeader))
    {
        // The walk needs a point in every record.
        if (line.main.ual.points.count == 0)
        {
            // The -1 keeps mKept in step with the map's own line count. Lines of 3, 0 and 2 points
            // give mKept 0, -1, 1, two records in mLines and 5 points in all.
            mKept.push_back(-1);
            continue;
        }
        mKept.push_back(static_cast<int>(mLines.size()));
        mLines.push_back(line);
        // Turns only the points within the copied record; the records stay in the order in which
        // the search gave them.
        if (direction == Reverse)
        {
            MDB_posn_list_type& points = mLines.back().main.ual.points;
            std::reverse(points.items, points.items + points.count);
        }
        mPointCount += line.main.ual.points.count;
    }
}

std::uint16_t Link_t::Type() const
{
    glo::Assert(!mLines.empty(), __FILE__, __LINE__);
    return mLines.front().main.ual.type;
}

bool IsRampLineType(std::uint16_t type, std::uint8_t subtype)
{
    return type == 8 || type == 9 || (type == 72 && (subtype == 7 || subtype == 8));
}

bool Link_t::IsRamp() const
{
    return IsRampLineType(Type(), mLines.front().main.ual.subtype);
}

// Reads the header alone, so unlike Label it also works on a link without records.
bool Link_t::IsUnnamed() const
{
    const std::uint32_t label = mHeader.labels[0].label;
    return label == 0 || label == 0xFFFFFFFF;
}

std::wstring Link_t::Label() const
{
    glo::Assert(!mLines.empty(), __FILE__, __LINE__);
    // The call gets a copy, so whatever it does to the record cannot reach mLines.
    Line_t first = mLines.front();
    return mReference->Map().GetLabelAndId(first.main, 0x886C).first;
}

Link_t::iterator Link_t::begin() const
{
    if (mPointCount == 0)
        return end();
    return iterator(this, mLines.begin(), LinkPointsBegin(mLines.front()));
}

// The point must be the one past the last record's points: operator++ leaves exactly that behind
// when it runs off the end, and equals compares the point as well as the line.
Link_t::iterator Link_t::end() const
{
    return iterator(this, mLines.end(), mLines.empty() ? nullptr : LinkPointsEnd(mLines.back()));
}

const scposn_type& Link_t::front() const
{
    glo::Assert(!mLines.empty(), __FILE__, __LINE__);
    return *LinkPointsBegin(mLines.front());
}

const scposn_type& Link_t::back() const
{
    glo::Assert(!mLines.empty(), __FILE__, __LINE__);
    return *(LinkPointsEnd(mLines.back()) - 1);
}

Link_t::iterator& Link_t::iterator::operator++()
{
    if (mLink == nullptr || mLine == mLink->mLines.end())
        return *this;
    // The line moves on only when its points run out, and the point is reset only if another
    // record follows. With records of 3 and 2 points, the third step from begin() lands on the
    // second record's first point and the fifth equals end().
    if (++mPoint == LinkPointsEnd(*mLine) && ++mLine != mLink->mLines.end())
        mPoint = LinkPointsBegin(*mLine);
    return *this;
}

Link_t::iterator Link_t::iterator::operator++(int)
{
    const iterator before = *this;
    ++*this;
    return before;
}

Link_t::iterator& Link_t::iterator::operator--()
{
    if (mLink == nullptr || mLink->mLines.empty())
        return *this;
    // From end(), step into the last record but stay one past its points; the common decrement
    // below then lands on the last point.
    if (mLine == mLink->mLines.end())
    {
        --mLine;
        mPoint = LinkPointsEnd(*mLine);
    }
    // At the first point of a record the walk goes on from the end of the record before it. Every
    // kept record has a point, so one step back is enough.
    if (mPoint == LinkPointsBegin(*mLine))
    {
        if (mLine == mLink->mLines.begin())
            return *this;
        --mLine;
        mPoint = LinkPointsEnd(*mLine);
    }
    --mPoint;
    return *this;
}

Link_t::iterator Link_t::iterator::operator--(int)
{
    const iterator before = *this;
    --*this;
    return before;
}

bool Link_t::iterator::equals(const iterator& other) const
{
    // Iterators of no link equal each other and nothing else.
    if (mLink == nullptr || other.mLink == nullptr)
        return mLink == other.mLink;
    return mLink == other.mLink && mLine == other.mLine && mPoint == other.mPoint;
}

// Both iterators must belong to the same link, as positions in different containers have no order.
bool Link_t::iterator::less_than(const iterator& other) const
{
    if (mLine != other.mLine)
        return mLine < other.mLine;
    return mPoint < other.mPoint;
}

geo::Polyline_t Link_t::polyline(iterator from, iterator to) const
{
    geo::Polyline_t shape;
    const iterator last = end();
    // Backwards, `to` is certain to be met, since it lies before `from` in the same link.
    // Forwards, `to` may be end(), which takes in everything through the last point. Equal
    // positions on a point give a shape of one point.
    if (to.less_than(from))
    {
        for (iterator at = from;; --at)
        {
            shape.push_back(geo::Position_t(*at));
            if (at.equals(to))
                break;
        }
        return shape;
    }
    for (iterator at = from; !at.equals(last); ++at)
    {
        shape.push_back(geo::Position_t(*at));
        if (at.equals(to))
            break;
    }
    return shape;
}

Link_t::iterator Link_t::find(unsigned short line, unsigned short point) const
{
    glo::Assert(line < mLines.size(), "MPL_Link", 443);
    const Line_t& record = mLines[line];
    glo::Assert(point < record.main.ual.points.count, "MPL_Link", 447);
    return iterator(this, mLines.begin() + line, LinkPointsBegin(record) + point);
}

Link_t::iterator Link_t::find(unsigned int node) const
{
    const MDB_rte_aseg_info_tag_type found = mReference->Map().GetNodeSegpoint(Id(), node);
    // Checked here as well as in findMapLine so that the message can name the node.
    if (!KeptPoint(found.line_index, found.point_index))
        throw MapException_t("MPL_Link", 443,
                             L"Node " + std::to_wstring(node) + L" of link " +
                                 std::to_wstring(Id()) + L" lies at line " +
                                 std::to_wstring(found.line_index) + L" point " +
                                 std::to_wstring(found.point_index) + L", outside the link.\n");
    return findMapLine(found.line_index, found.point_index);
}

Link_t::iterator Link_t::findMapLine(unsigned int line, unsigned int point) const
{
    if (!KeptPoint(line, point))
        throw MapException_t(__FILE__, __LINE__,
                             L"Line " + std::to_wstring(line) + L" point " +
                                 std::to_wstring(point) + L" lies outside link " +
                                 std::to_wstring(Id()) + L".\n");
    return find(static_cast<unsigned short>(mKept[line]), static_cast<unsigned short>(point));
}

bool Link_t::KeptPoint(unsigned int line, unsigned int point) const
{
    // The order of the tests matters: the line must be in range before mKept is read, and not -1
    // before it serves as an index.
    return line < mKept.size() && mKept[line] >= 0 &&
           point < mLines[static_cast<std::size_t>(mKept[line])].main.ual.points.count;
}
} // namespace mpl
