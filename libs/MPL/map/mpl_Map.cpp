/*
 * Opens maps through the engine and gives typed access to the state the engine keeps for them.
 * Open prepares a fresh work area and host handle, installs the hooks, calls MDB_open and then
 * settles the code page and filters. Level, boxes and filters live in the work area shared by
 * copies, so a setter called on one copy also steers the searches of the others. The info record,
 * by contrast, is read at its first use and kept per object until Close.
 */
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_Language.h"
#include "MPL/map/mpl_LabelHooks.h"
#include "UNT/MDB/core/mdb_CallbackException.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_Assert.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "WIN/win_FsPath.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace mpl
{
namespace
{
constexpr std::uint16_t gcMapDefaultCodePage = 1252;
// As a signed 32-bit number this is -1073741825, the latitude by which ExclusionaryBoundingBox
// recognizes a box that is not set.
constexpr std::int32_t gcMapInvalidLatitude = static_cast<std::int32_t>(0xBFFFFFFF);

// Bit n of inherited_levels marks level n as inherited: with the value 6 (binary 110) levels 1 and
// 2 are not usable, however many subdivisions they count.
bool MapLevelUsable(const MDB_tre_block_type& tre, unsigned level)
{
    return tre.level_subdiv_count[level] != 0 && !(tre.inherited_levels >> level & 1u);
}

// The search box around a circle: its radius on every side.
MDB_bbox_type MapCircleBox(const geo::Circle_t& circle)
{
    geo::Box_t box(circle.Centre(), circle.Centre());
    box.InitBox(circle.Centre(), circle.Radius(), circle.Radius());
    MDB_bbox_type engine{};
    engine.cvt(box);
    return engine;
}
} // namespace

Map_t::Map_t() : mEncoding(win::AsciiEncoding()) {}

Map_t::Map_t(std::uint32_t productId, const MapsDatabase_t& database, const std::wstring& mapName,
             const std::wstring& sortName)
    : Map_t()
{
    // The delegated constructor has finished by now, so when Open throws, the destructor still
    // runs and releases what Prepare allocated.
    Open(productId, database, mapName, sortName);
}

Map_t::Map_t(std::uint32_t productId, const MapsDatabase_t& database, const std::wstring& mapName,
             const MDB_srt_wa_tag_type& sort)
    : Map_t()
{
    Open(productId, database, mapName, sort);
}

Map_t::Map_t(const Map_t& other) : Map_t()
{
    mProductId = other.mProductId;
    mEncoding = other.mEncoding;
    mWorkArea = other.mWorkArea;
    mHandle = other.mHandle;
    mOpen = other.mOpen;
}

Map_t& Map_t::operator=(const Map_t& other)
{
    // Without this test Close would drop the work area and handle that are about to be copied from
    // the same object.
    if (this == &other)
        return *this;
    mProductId = other.mProductId;
    mEncoding = other.mEncoding;
    // Closing first also empties the caches; label ids cached for the old map would otherwise
    // answer with its texts for the new one.
    Close();
    mWorkArea = other.mWorkArea;
    mOpen = other.mOpen;
    mHandle = other.mHandle;
    return *this;
}

Map_t::~Map_t() = default;

void Map_t::Close()
{
    // Gives up this object's share only: copies hold their own pointers and their own mOpen, and
    // stay open.
    mWorkArea.Set(nullptr);
    mOpen = false;
    mInfo = glo::Optional_t<MDB_map_info_tag_type>();
    if (mLabelCache)
        mLabelCache->Clear();
    mHandle.Set(nullptr);
}

void Map_t::Prepare(std::uint32_t productId, const MapsDatabase_t& database)
{
    Close();
    InstallHostFileHooks();
    InstallLanguageHook();
    InstallLabelHooks();
    // A new work area rather than a reset one, because copies of the previously open map may still
    // be using the old one.
    mWorkArea.Set(new MapWorkArea_t());
    mHandle.Set(new MDB_user_hndl_type_struct());
    mProductId = productId;
    mHandle->database = database;
    // Product 0x00120001 gives family 0x0012; the label hooks look up the custom draw types by
    // this number.
    mHandle->family_id = static_cast<std::uint16_t>(productId >> 16);
    mHandle->prefix.clear();
}

void Map_t::ThrowOpenFailure(int status, const std::wstring& mapName,
                             const std::wstring* sortName) const
{
    // What a file hook met explains the failure better than the status.
    mdb::RethrowCallbackException();
    std::wstring text = L"Image: " + mHandle->database.Path() + L"\nMap: " + mapName + L"\n";
    if (sortName)
        text += L"Sort: " + *sortName + L"\n";
    throw MdbException_t(__FILE__, __LINE__, status, text);
}

void Map_t::FinishOpen()
{
    MDB_work_area_tag_type& wa = WorkArea();
    // Must come before Encoding(), which reads this field to set mEncoding.
    if (wa.lbl.code_page == 0)
        wa.lbl.code_page = gcMapDefaultCodePage;
    mEncoding = Encoding();
    wa.area_filter.make_inclusive();
    wa.line_filter.make_inclusive();
    wa.point_filter.make_inclusive();
}

void Map_t::Open(std::uint32_t productId, const MapsDatabase_t& database,
                 const std::wstring& mapName, const std::wstring& sortName)
{
    Prepare(productId, database);
    const std::string map = EngineFileName(mapName);
    const std::string sort = EngineFileName(sortName);
    // Drops an exception left from earlier engine work, so that ThrowOpenFailure rethrows only
    // what this opening met.
    mdb::ClearCallbackException();
    if (!EngineHoldsWhole(map) || !EngineHoldsWhole(sort))
        ThrowOpenFailure(MDB_STATUS_FAILURE, mapName, &sortName);
    const int status = MDB_open(&WorkArea(), map.c_str(), sort.c_str(), mHandle.Get());
    if (status != MDB_STATUS_SUCCESS)
        ThrowOpenFailure(status, mapName, &sortName);
    // The engine can succeed although a hook kept an exception; it is dropped here so that it does
    // not surface as the failure of a later call.
    mdb::ClearCallbackException();
    mOpen = true;
    FinishOpen();
}

void Map_t::Open(std::uint32_t productId, const MapsDatabase_t& database,
                 const std::wstring& mapName, const MDB_srt_wa_tag_type& sort)
{
    Prepare(productId, database);
    const std::string map = EngineFileName(mapName);
    MDB_work_area_tag_type& wa = WorkArea();
    mdb::ClearCallbackException();
    if (!EngineHoldsWhole(map))
        ThrowOpenFailure(MDB_STATUS_FAILURE, mapName, nullptr);
    const int status = MDB_open(&wa, map.c_str(), nullptr, mHandle.Get());
    if (status != MDB_STATUS_SUCCESS)
        ThrowOpenFailure(status, mapName, nullptr);
    mdb::ClearCallbackException();
    mOpen = true;
    // Copies the whole sort state, the caller's file included, which is why an open file is
    // replaced by a clone right after.
    wa.srt_wa = sort;
    if (MDB_fopen_chk(sort.srt_file))
    {
        // The copy must not keep the caller's file: closing this map would close it.
        wa.srt_wa.srt_file = CloneHostFile(sort.srt_file);
        if (!MDB_fopen_chk(wa.srt_wa.srt_file))
        {
            // mOpen is already true here, so the map must be closed before throwing. By now
            // srt_file holds the failed clone, not the caller's file.
            Close();
            throw MdbException_t(__FILE__, __LINE__, 1,
                                 L"NULL work area fp in mpl::Map_t::Open().");
        }
    }
    FinishOpen();
}

// Callers pass their own __LINE__, so the halt names the member that needed the open map.
void Map_t::AssertOpen(std::uint16_t line) const
{
    glo::Assert(mOpen, __FILE__, line);
}

MapsDatabase_t& Map_t::Database()
{
    AssertOpen(__LINE__);
    return mHandle->database;
}

const MapsDatabase_t& Map_t::Database() const
{
    AssertOpen(__LINE__);
    return mHandle->database;
}

// Asks for a work area and not for mOpen, since FinishOpen and Encoding use it while a map is
// being opened.
MDB_work_area_tag_type& Map_t::WorkArea() const
{
    glo::Assert(mWorkArea.Get() != nullptr, __FILE__, __LINE__);
    return mWorkArea->WorkArea();
}

MDB_srt_wa_tag_type& Map_t::SortWorkArea() const
{
    return WorkArea().srt_wa;
}

void Map_t::HoldSortTable(std::shared_ptr<const std::vector<std::uint8_t>> bytes) const
{
    glo::Assert(mWorkArea.Get() != nullptr, __FILE__, __LINE__);
    mWorkArea->HoldSortTable(std::move(bytes));
}

MDB_user_hndl_type_struct& Map_t::UserHandle() const
{
    AssertOpen(__LINE__);
    return *mHandle;
}

std::uint32_t Map_t::Id() const
{
    AssertOpen(__LINE__);
    return WorkArea().id.map_id;
}

std::wstring Map_t::Name() const
{
    AssertOpen(__LINE__);
    // The engine keeps the name it was opened by, the bytes of EngineFileName.
    const MDB_work_area_tag_type& wa = WorkArea();
    // strnlen stops at the array's end should the name fill it without a terminating zero.
    return win::WidePath(std::filesystem::path(
        std::string(wa.id.map_name, strnlen(wa.id.map_name, sizeof wa.id.map_name))));
}

win::StringEncoding_t Map_t::Encoding() const
{
    const win::StringEncoding_t encoding = win::EncodingOfWindowsCodePage(WorkArea().lbl.code_page);
    // A code page we do not know is read as 1252, as the engine reads it.
    return encoding != 0xFFFFFFFFu ? encoding
                                   : win::EncodingOfWindowsCodePage(gcMapDefaultCodePage);
}

const MDB_map_info_tag_type& Map_t::Info() const
{
    AssertOpen(__LINE__);
    if (!mInfo.IsKnown())
        ReadInfo(0, nullptr);
    return mInfo.Value();
}

void Map_t::ReadInfo(std::uint32_t slots, std::vector<std::uint32_t>* ids) const
{
    MDB_map_info_tag_type record{};
    const int status = MDB_get_map_info(&WorkArea(), &record, slots, ids ? ids->data() : nullptr);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, Id(), "MDB_get_map_info");
    // Stored only after the status check, so a failed read leaves mInfo unknown and the next
    // Info() tries again.
    mInfo = record;
}

std::uint16_t Map_t::Series() const
{
    return Info().series;
}

bool Map_t::IsBaseMap() const
{
    switch (Series())
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 15:
    case 30:
        return true;
    default:
        return false;
    }
}

bool Map_t::IsPartial() const
{
    return (Info().flags & 0x20) != 0;
}

std::uint8_t Map_t::BackgroundType() const
{
    const std::uint32_t flags = Info().flags;
    // Flag 0x40 wins over 0x8000: flags 0x8040 give 0, 0x8000 gives 1, and neither gives 2.
    if (flags & 0x40)
        return 0;
    return (flags & 0x8000) ? 1 : 2;
}

std::uint8_t Map_t::Resolution() const
{
    AssertOpen(__LINE__);
    const MDB_work_area_tag_type& wa = WorkArea();
    // The remainder keeps the index inside the table; a level equal to the level count reads entry
    // 0.
    return wa.tre.level_display_bits[wa.search.rsltn_level % gcMdbLevelCount];
}

void Map_t::Resolution(std::uint8_t bits) const
{
    if (mOpen)
        MDB_set_rsltn(&WorkArea(), bits, 0);
}

std::uint8_t Map_t::MinResolution() const
{
    const MDB_tre_block_type& tre = WorkArea().tre;
    // Walks from the highest level number down, MaxResolution from 0 up. If levels 0 to 3 have
    // bits 24, 22, 20 and 18 and level 3 is inherited, this gives 20 and MaxResolution 24. The
    // counter is signed so that the loop can end below 0.
    for (int level = gcMdbLevelCount - 1; level >= 0; --level)
        if (MapLevelUsable(tre, static_cast<unsigned>(level)))
            return tre.level_bits[level];
    MdbAssert(false, __FILE__, __LINE__, WorkArea().id.map_id);
    return 0;
}

std::uint8_t Map_t::MaxResolution() const
{
    const MDB_tre_block_type& tre = WorkArea().tre;
    for (unsigned level = 0; level < gcMdbLevelCount; ++level)
        if (MapLevelUsable(tre, level))
            return tre.level_bits[level];
    MdbAssert(false, __FILE__, __LINE__, WorkArea().id.map_id);
    return 0;
}

geo::Box_t Map_t::Extents() const
{
    AssertOpen(__LINE__);
    return static_cast<geo::Box_t>(WorkArea().id.bbox);
}

geo::Box_t Map_t::BoundingBox() const
{
    AssertOpen(__LINE__);
    return static_cast<geo::Box_t>(WorkArea().search.srch_bbox.outer);
}

void Map_t::BoundingBox(const geo::Box_t& box) const
{
    if (!mOpen)
        return;
    MDB_dbl_bbox_type& window = WorkArea().search.srch_bbox;
    window.outer.cvt(box);
    // An exclusion box has to be set after the search box, as setting the latter wipes it.
    window.inner = *MDB_get_invalid_bbox();
}

void Map_t::SearchCircle(const geo::Circle_t& circle) const
{
    if (!mOpen)
        return;
    MDB_dbl_bbox_type& window = WorkArea().search.srch_bbox;
    // The engine gets the square around the circle, so its corners, which lie outside the radius,
    // are searched too.
    window.outer = MapCircleBox(circle);
    window.inner = *MDB_get_invalid_bbox();
}

glo::Optional_t<geo::Box_t> Map_t::ExclusionaryBoundingBox() const
{
    AssertOpen(__LINE__);
    const MDB_bbox_type& inner = WorkArea().search.srch_bbox.inner;
    // One invalid latitude is enough for the box to count as not set.
    if (inner.north == gcMapInvalidLatitude || inner.south == gcMapInvalidLatitude)
        return {};
    return static_cast<geo::Box_t>(inner);
}

void Map_t::ExclusionaryBoundingBox(const glo::Optional_t<geo::Box_t>& box) const
{
    if (!mOpen)
        return;
    MDB_bbox_type& inner = WorkArea().search.srch_bbox.inner;
    if (box.IsKnown())
        inner.cvt(box.Value());
    else
        inner = *MDB_get_invalid_bbox();
}

void Map_t::ExclusionarySearchCircle(const glo::Optional_t<geo::Circle_t>& circle) const
{
    if (!mOpen)
        return;
    WorkArea().search.srch_bbox.inner =
        circle.IsKnown() ? MapCircleBox(circle.Value()) : *MDB_get_invalid_bbox();
}

// The reference points into the shared work area: a later ValidAreaTypes on this map or a copy
// changes what it shows, and it must not be used after the work area is released.
const Filter_t& Map_t::AreaTypes() const
{
    AssertOpen(__LINE__);
    return WorkArea().area_filter;
}

const Filter_t& Map_t::LineTypes() const
{
    AssertOpen(__LINE__);
    return WorkArea().line_filter;
}

const Filter_t& Map_t::PointTypes() const
{
    AssertOpen(__LINE__);
    return WorkArea().point_filter;
}

void Map_t::ValidAreaTypes(const Filter_t& filter) const
{
    if (mOpen)
        WorkArea().area_filter = filter;
}

void Map_t::ValidLineTypes(const Filter_t& filter) const
{
    if (mOpen)
        WorkArea().line_filter = filter;
}

void Map_t::ValidPointTypes(const Filter_t& filter) const
{
    if (mOpen)
        WorkArea().point_filter = filter;
}
} // namespace mpl
