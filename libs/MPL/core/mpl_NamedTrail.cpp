/*
 * Answers named-trail look-ups through the engine's SQL layer. A look-up first maps the product to
 * its family's trails file and opens that in the calling thread's manager, then makes a
 * short-lived work area and queries it. The work area must come second, because it takes up the
 * databases registered at that moment. The database stays open between look-ups, so repeated calls
 * for one family reuse it. Segment lists can also travel over a stack, where reading mirrors
 * writing.
 */
#include "MPL/core/mpl_NamedTrail.h"

#include "GEO/geo_Stack.h"
#include "GLO/glo_String.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_ThreadLocalCache.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/sql/mdb_SqlLookup.h"
#include "WIN/win_CriticalSection.h"
#include "WIN/win_FileOperations.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mpl
{
namespace
{
mdb::SqlFileSystem_t& TrailThreadFileSystem()
{
    return NamedTrailDbManager()->mFileSystem;
}

MDB_bbox_type TrailEngineBox(const geo::Box_t& box)
{
    return MDB_bbox_type{box.North().Value(), box.East().Value(), box.South().Value(),
                         box.West().Value()};
}

// Ends the text at its length, or at the field's last byte when it does not fit.
void TrailTerminate(char* field, std::uint32_t size, std::uint32_t length)
{
    // In a field of 10 bytes, a length of 4 puts the zero at byte 4, while lengths of 10 or more
    // put it at byte 9 and cut the text.
    field[length < size ? length : size - 1] = '\0';
}

// The room a look-up of trail ids starts with.
constexpr std::uint32_t gcTrailIdsFirstRoom = 64;

// The ids a look-up finds, at most maxCount, in room that grows with the results: the engine
// fills at most the room it is given, so a full room asks again with twice as much (maxCount
// at most), and a count far beyond the trails never allocates its ids. An engine failure gives
// none.
template <class Find> std::vector<unsigned int> TrailIds(std::uint32_t maxCount, Find find)
{
    std::vector<unsigned int> ids;
    // A maxCount of 200 gives rooms of 64, 128 and 200. Comparing with half of maxCount before
    // doubling also keeps room * 2 from overflowing.
    for (std::uint32_t room = std::min(maxCount, gcTrailIdsFirstRoom);;
         room = room > maxCount / 2 ? maxCount : room * 2)
    {
        ids.resize(room);
        std::uint32_t count = 0;
        if (find(ids.data(), room, &count) != MDB_STATUS_SUCCESS)
            return {};
        // A count below the room shows that nothing was cut off; a room filled exactly is asked
        // again, unless maxCount is reached.
        if (count < room || room == maxCount)
        {
            ids.resize(std::min(count, room));
            return ids;
        }
    }
}

int TrailCollectSegment(const MDB_trail_seg_type* segment, void* user)
{
    static_cast<std::vector<MDB_trail_seg_type>*>(user)->push_back(*segment);
    return 1;
}
} // namespace

NamedTrailDbManager_t::NamedTrailDbManager_t()
    : mCollection(boost::make_shared<mdb::SqlFileCollection_t>(SQL_DB_CLASS_NAMED_TRAILS))
{
    mFileSystem.RegisterFileCollection(mCollection);
}

NamedTrailDbManager_t::~NamedTrailDbManager_t()
{
    Close();
}

void NamedTrailDbManager_t::Open(const std::wstring& path)
{
    const std::string utf8 = glo::Utf8(path);
    if (mDatabase && mDatabase->FilePath() == utf8)
        return;
    Close();
    if (!win::FileExists(path))
        return;
    auto file = boost::make_shared<mdb::SqlFile_t>(utf8.c_str());
    // Open may throw, so the file is registered and kept only afterwards; a failure leaves neither
    // the registry nor mDatabase holding it.
    file->Open(SQL_OPEN_READ);
    mFileSystem.AddFile(file);
    mDatabase = file;
}

void NamedTrailDbManager_t::Close()
{
    if (mDatabase && mDatabase->IsOpen())
    {
        // The file leaves the registry before it closes, so the engine's look-ups don't find a
        // closed file there.
        mFileSystem.RemoveFile(mDatabase);
        mDatabase->Close();
    }
    mDatabase.reset();
}

std::wstring NamedTrailDbManager_t::DbPartNumber() const
{
    if (!mDatabase || !mDatabase->IsOpen())
        return std::wstring();
    return glo::FromUtf8(mDatabase->PartNumber());
}

NamedTrailDbManager_t* NamedTrailDbManager()
{
    static thr::ThreadLocalCache_t<NamedTrailDbManager_t>* managers = nullptr;
    {
        // The lock lets one thread build the cache and install the provider before any manager is
        // handed out; the instance fetched after it is the caller's own.
        const win::SmartCriticalSection_t lock(glo::SingletonCriticalSection());
        if (managers == nullptr)
        {
            static thr::ThreadLocalCache_t<NamedTrailDbManager_t> theNamedTrailDbManagers;
            managers = &theNamedTrailDbManagers;
            mdb::InstallSqlFileSystemProvider(&TrailThreadFileSystem);
        }
    }
    return &managers->GetInstance();
}

// The engine's part starts zeroed, so IsOpen and the destructor read defined fields even when the
// initialisation fails.
NamedTrailWorkArea_t::NamedTrailWorkArea_t() : MDB_named_trail_wa_type{}
{
    // The engine opens every class-13 database of the thread's file system; none is fine.
    (void)MDB_init_named_trail(this);
}

NamedTrailWorkArea_t::~NamedTrailWorkArea_t()
{
    if (IsOpen())
        MDB_close_named_trail(this);
}

bool NamedTrailWorkArea_t::IsOpen() const
{
    return MDB_named_trail_is_open(this) != 0;
}

// The family is the high half of the id: 0x00120034 belongs to family 0x0012. True means that the
// family names a file, not that a database is open, as Open leaves none when the file is missing.
bool NamedTrailSearch_t::OpenTrailDb(const unsigned int& productId) const
{
    const auto& families = tdb::ProductDir().Families();
    const auto family = families.find(static_cast<std::uint16_t>(productId >> 16));
    if (family == families.end())
        return false;
    const glo::Optional_t<std::wstring> file = family->second.NamedTrailsFile();
    if (!file.IsKnown())
        return false;
    NamedTrailDbManager()->Open(file.Value());
    return true;
}

std::vector<unsigned int> NamedTrailSearch_t::FindTrails(const unsigned int& productId,
                                                         const geo::Box_t& box,
                                                         unsigned int maxCount) const
{
    if (!OpenTrailDb(productId) || maxCount == 0)
        return {};
    const NamedTrailWorkArea_t workArea;
    const MDB_bbox_type engineBox = TrailEngineBox(box);
    const geo::Position_t centre = box.Center();
    const scposn_type position{centre.Lat().Value(), centre.Lon().Value()};
    return TrailIds(
        maxCount, [&](std::uint32_t* ids, std::uint32_t room, std::uint32_t* count)
        { return MDB_find_named_trail_ids(&workArea, &engineBox, &position, ids, room, count); });
}

std::vector<unsigned int> NamedTrailSearch_t::FindTrailsByName(const unsigned int& productId,
                                                               const geo::Box_t&,
                                                               const std::wstring& name,
                                                               unsigned int maxCount) const
{
    if (!OpenTrailDb(productId) || maxCount == 0)
        return {};
    const NamedTrailWorkArea_t workArea;
    const std::string pattern = TrailNamePattern(name);
    return TrailIds(
        maxCount, [&](std::uint32_t* ids, std::uint32_t room, std::uint32_t* count)
        { return MDB_find_trails_by_name(&workArea, pattern.c_str(), ids, room, count); });
}

std::vector<MDB_trail_seg_type>
NamedTrailSearch_t::FindTrailSegments(const unsigned int& productId,
                                      const unsigned int& trailId) const
{
    std::vector<MDB_trail_seg_type> segments;
    if (!OpenTrailDb(productId))
        return segments;
    const NamedTrailWorkArea_t workArea;
    MDB_bbox_type box{};
    // The trail's own box is handed to the walk below, so it has to be read first; without it
    // there are no segments.
    if (MDB_get_trail_bbox(&workArea, trailId, &box) != MDB_STATUS_SUCCESS)
        return segments;
    // A walk that fails midway may have added segments already; clearing them makes the result all
    // or nothing.
    if (MDB_iterate_trail_segs(&workArea, trailId, &TrailCollectSegment, &segments, &box) !=
        MDB_STATUS_SUCCESS)
        segments.clear();
    return segments;
}

bool NamedTrailSearch_t::GetTrailInfo(const unsigned int& productId, const unsigned int& trailId,
                                      MDB_trail_type& info) const
{
    if (!OpenTrailDb(productId))
        return false;
    const NamedTrailWorkArea_t workArea;
    // Zeroed before the engine fills it, so fields it leaves alone hold no earlier data of the
    // caller.
    std::memset(&info, 0, sizeof info);
    if (MDB_get_trail_info(&workArea, trailId, &info) != MDB_STATUS_SUCCESS)
        return false;
    TrailTerminate(info.name, MDB_TRAIL_NAME_SIZE, info.name_len);
    TrailTerminate(info.desc, MDB_TRAIL_DESC_SIZE, info.desc_len);
    return true;
}

bool NamedTrailSearch_t::GetTrailIcon(const unsigned int& productId, const unsigned int& trailId,
                                      std::vector<unsigned char>& icon) const
{
    if (!OpenTrailDb(productId))
        return false;
    const NamedTrailWorkArea_t workArea;
    std::uint32_t size = 0;
    // Called without a buffer to learn the size; the vector is touched only once a nonzero size is
    // known.
    if (MDB_get_trail_icon(&workArea, trailId, nullptr, 0, &size) != 0 || size == 0)
        return false;
    icon.clear();
    icon.resize(size);
    std::uint32_t read = 0;
    return MDB_get_trail_icon(&workArea, trailId, icon.data(), size, &read) == MDB_STATUS_SUCCESS;
}

// One object can serve every thread, as it has no data members: the open database lives in each
// thread's manager.
NamedTrailSearch_t& NamedTrailSearch()
{
    static NamedTrailSearch_t theNamedTrailSearch;
    return theNamedTrailSearch;
}

std::string TrailNamePattern(const std::wstring& name)
{
    std::string pattern = "%";
    // Going byte by byte suits UTF-8, whose multibyte characters never contain these three ASCII
    // codes. "50%_a" becomes "%50\%\_a%", and an empty name becomes "%%".
    for (const char c : glo::Utf8(name))
    {
        if (c == '\\' || c == '%' || c == '_')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

thr::Stack_t& operator<<(thr::Stack_t& stack, const MDB_trail_seg_type& segment)
{
    stack << segment.map_id << segment.link_id << segment.trail_id << segment.org_node_id
          << segment.dst_node_id;
    stack << geo::Position_t(geo::Semicircle_t(segment.org_lat),
                             geo::Semicircle_t(segment.org_lon));
    stack << geo::Position_t(geo::Semicircle_t(segment.dst_lat),
                             geo::Semicircle_t(segment.dst_lon));
    return stack;
}

thr::Stack_t& operator>>(thr::Stack_t& stack, MDB_trail_seg_type& segment)
{
    geo::Position_t origin;
    geo::Position_t destination;
    // The stack gives back the last value first, so this order must be the exact reverse of
    // operator<<; a field added to one needs its mirror place in the other.
    stack >> destination >> origin;
    stack >> segment.dst_node_id >> segment.org_node_id >> segment.trail_id >> segment.link_id >>
        segment.map_id;
    segment.org_lat = origin.Lat().Value();
    segment.org_lon = origin.Lon().Value();
    segment.dst_lat = destination.Lat().Value();
    segment.dst_lon = destination.Lon().Value();
    return stack;
}

void TrailSegments_t::Push(thr::Stack_t& stack) const
{
    // Segments A, B, C go on as C, B, A, 3, so Pop reads the count and then A, B, C in list order.
    for (auto segment = mSegments.rbegin(); segment != mSegments.rend(); ++segment)
        stack << *segment;
    stack << static_cast<std::uint32_t>(mSegments.size());
}

void TrailSegments_t::Pop(thr::Stack_t& stack)
{
    std::uint32_t count = 0;
    stack >> count;
    // Each segment is popped before the next is made room for: a bad count fails on the
    // stack, never on an allocation.
    std::vector<MDB_trail_seg_type> segments;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        MDB_trail_seg_type segment{};
        stack >> segment;
        segments.push_back(segment);
    }
    // Swapped in only when every segment has been read: if a pop throws, mSegments keeps its
    // former list.
    mSegments.swap(segments);
}
} // namespace mpl
