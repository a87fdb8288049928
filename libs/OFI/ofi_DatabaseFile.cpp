// The list data file: the library's folders, lists with their criteria and trip-day fields,
// and the list-to-item key tables, one framed record each (layout: docs/library.md).
#include "OFI/ofi_Database.h"

#include "BIN/bin_record.h"
#include "BIN/bin_stringstream.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_NameTable.h"
#include "ODB/legacy/odb_OldOverlayData.h"
#include "ODB/legacy/odb_WaypointId100to143.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_ListCriteriaRecord.h"
#include "OFI/ofi_ListUnreadCriteria.h"
#include "OFI/ofi_Stream.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UserSmartList.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ofi
{
namespace
{
// Data versions at which the file's layout changed.
constexpr std::uint16_t gcIndexVersion = 116;
constexpr std::uint16_t gcSmartDownloadsVersion = 124;
constexpr std::uint16_t gcNewOverlayIdsVersion = 130;
constexpr std::uint16_t gcFolderVersion = 139;
constexpr std::uint16_t gcNewWaypointIdsVersion = 144;
constexpr std::uint16_t gcMatchAllVersion = 149;
constexpr std::uint16_t gcSmartUnlistedVersion = 158;
constexpr std::uint16_t gcTripDayVersion = 162;
// The last header version whose lists without an index carry a placeholder.
constexpr std::uint16_t gcIndexPlaceholderHeaderVersion = 101;

template <class Body> void WriteRecord(doc::Output_t& out, char type, Body body)
{
    bin::record_t record(type);
    doc::Output_t recordOut(record, out.Info(), out.Folder());
    body(recordOut);
    out.Stream() << record;
}

// Records of one type, one after another, framed as bin::record_t frames them, through one
// body stream and one output over it: the body starts empty and good for each, so that a
// table of many small records allocates nothing per record. The bodies must set the
// encodings of the texts they write.
class RecordWriter_t
{
public:
    RecordWriter_t(doc::Output_t& out, char type)
        : mOut(out), mType(type), mBodyOut(mBody, out.Info(), out.Folder())
    {
    }
    template <class Body> void Write(Body body)
    {
        mBody.Empty();
        mBody.clear();
        body(mBodyOut);
        bin::WriteRecord(mOut.Stream(), mType, mBody.Written());
    }

private:
    doc::Output_t& mOut;
    char mType;
    bin::stringstream mBody;
    doc::Output_t mBodyOut;
};

// A criterion the reader does not take or a list it leaves out, told to the error reporter
// (the debug log).
void ReportDropped(const std::wstring& list, const std::wstring& what)
{
    glo::ReportError(glo::Utf8(L"The list data file's smart list \"" + list + L"\" " + what));
}

bool IsSmartType(std::int32_t type)
{
    return type == List_t::eUserSmartList || type == List_t::eRecentDownloads ||
           type == List_t::eUnlistedData;
}

// Whether the list's type is read as a smart list at this data version.
bool ReadAsSmart(std::int32_t type, std::uint16_t version)
{
    return type == List_t::eUserSmartList ||
           (type == List_t::eRecentDownloads && version >= gcSmartDownloadsVersion) ||
           (type == List_t::eUnlistedData && version >= gcSmartUnlistedVersion);
}

// Walks the tree from the folder: every folder and list is listed once, by the first folder
// that lists it, and its parent is that folder; a folder listing one of its ancestors, or
// something that does not exist, loses that child. Iterative, however deep the tree.
void ListEachOnce(Database_t::FolderTable_t& folders, Database_t::ListTable_t& lists,
                  std::int32_t top, std::set<std::int32_t>& seenFolders,
                  std::set<std::int32_t>& seenLists)
{
    seenFolders.insert(top);
    std::vector<std::int32_t> pending{top};
    while (!pending.empty())
    {
        const std::int32_t folder = pending.back();
        pending.pop_back();
        // The children kept, copied rather than erased one by one.
        OrderedItems_t kept;
        for (const ItemId_t& child : folders.at(folder).Children())
        {
            const bool exists = child.IsFolder() ? folders.count(child.Id()) != 0
                                                 : child.IsList() && lists.count(child.Id()) != 0;
            const bool first = exists && (child.IsFolder() ? seenFolders.insert(child.Id()).second
                                                           : seenLists.insert(child.Id()).second);
            if (!first)
                continue;
            kept.push_back(child);
            if (child.IsFolder())
            {
                folders.at(child.Id()).ParentFolderId(folder);
                pending.push_back(child.Id());
            }
            else
                lists.at(child.Id())->ParentFolderId(folder);
        }
        folders.at(folder).Children() = kept;
    }
}
} // namespace

const doc::Info_t& GetListInfo()
{
    static const doc::Info_t info = []
    {
        const doc::Info_t& odb = odb::DatabaseInfo();
        return doc::Info_t(doc::DocumentType("DifO"), odb.DataVersion(), odb.Build(), odb.AppName(),
                           odb.HeaderVersion());
    }();
    return info;
}

void Database_t::WriteListTablesToStream(doc::Output_t& out) const
{
    for (const auto& [id, folder] : mFolders)
        WriteRecord(out, 'F',
                    [&, id = id](doc::Output_t& body)
                    {
                        body.Stream() << id;
                        folder.Write(body);
                    });
    for (const auto& [id, list] : mLists)
        WriteRecord(out, 'I',
                    [&, id = id](doc::Output_t& body)
                    {
                        bin::ostream& stream = body.Stream();
                        stream << id;
                        stream.encodingp(win::Utf8Encoding());
                        stream << list->Name().Str() << static_cast<std::int32_t>(list->ListType())
                               << list->ParentFolderId();
                        if (IsSmartType(list->ListType()))
                        {
                            // A list of a smart type that is no smart list is written as one
                            // without criteria, so that the reader finds the fields it expects.
                            const auto* smart = dynamic_cast<const UserSmartList_t*>(list.Get());
                            stream << (smart == nullptr || smart->MatchAll());
                            stream << (smart != nullptr ? RecordCount(smart->Criteria()) : 0u);
                            if (smart != nullptr)
                                for (const ListCriteriaPtr_t& criterion : smart->Criteria())
                                    criterion->Write(body);
                        }
                        else if (list->ListType() == List_t::eTripDay)
                        {
                            const TripDayList_t* day = AsTripDay(*list);
                            const TripDayList_t plain(list->Name(), odb::Name_t(), 0, {},
                                                      TripDayList_t::gcDefaultRouteProfile);
                            (day != nullptr ? *day : plain).Write(body);
                        }
                    });
    RebuildListKeyTablesIfNeeded();
    const auto pairs = [&](char type, const auto& tables)
    {
        RecordWriter_t writer(out, type);
        for (const auto& [list, item] : tables.ListToItem())
            writer.Write(
                [&, list = list](doc::Output_t& body)
                {
                    body.Stream() << list;
                    item.Write(body);
                });
    };
    pairs('R', mRteKeys);
    pairs('T', mTrkKeys);
    pairs('W', mWptKeys);
    pairs('K', mKovlKeys);
    pairs('J', mJovlKeys);
}

void Database_t::ReadListTablesFromStream(doc::Input_t& in)
{
    ResetListData();
    const std::uint16_t version = DataVersion(in);
    const bool hasFolders = version >= gcFolderVersion;
    // Lists of files from 116 to 138 by their index, and those whose index was taken.
    std::map<std::uint32_t, std::int32_t> byIndex;
    std::set<std::int32_t> overflow;
    const auto checkGood = [](const bin::istream& stream)
    {
        if (stream.fail())
            throw odb::BadStream_t(__FILE__, __LINE__);
    };
    // The pairs of lists read before them, as flat records entered in bulk after the last
    // record: the tables hold each once, however often the file names it.
    std::vector<std::pair<std::int32_t, odb::RouteId_t>> rtePairs;
    std::vector<std::pair<std::int32_t, odb::TrackId_t>> trkPairs;
    std::vector<std::pair<std::int32_t, odb::WaypointId_t>> wptPairs;
    std::vector<std::pair<std::int32_t, odb::KmlOverlayDataId_t>> kovlPairs;
    std::vector<std::pair<std::int32_t, odb::JnxOverlayDataId_t>> jovlPairs;
    const auto addPair = [](auto& pairs, std::int32_t list, auto&& item)
    { pairs.emplace_back(list, std::forward<decltype(item)>(item)); };
    // A record the file lists many times is read into one copy of its name.
    odb::NameTable_t names;
    // One record and one input over it for every record: reading a record resets its body,
    // state, positions and encoding.
    bin::record_t record(' ');
    doc::Input_t body(record, in.Info(), in.Folder());
    bin::istream& stream = body.Stream();
    for (;;)
    {
        in.Stream() >> record;
        if (in.Stream().fail())
            break;
        switch (record.Type())
        {
        case 'F':
        {
            std::int32_t id = 0;
            stream >> id;
            Folder_t folder;
            folder.Read(body);
            checkGood(stream);
            mFolders[id] = folder;
            break;
        }
        case 'I':
        {
            std::int32_t id = 0;
            stream >> id;
            stream.encodingg(win::Utf8Encoding());
            std::wstring name;
            std::int32_t type = 0;
            stream >> name >> type;
            glo::Optional_t<std::uint32_t> index;
            std::int32_t parent = gcAllData;
            if (version >= gcIndexVersion && version < gcFolderVersion)
            {
                bool indexed = false;
                std::uint32_t value = 0;
                stream >> indexed;
                if (indexed)
                {
                    stream >> value;
                    index = value;
                }
                else if (in.Info().HeaderVersion().Value() <= gcIndexPlaceholderHeaderVersion)
                    stream >> value;
            }
            else if (hasFolders)
                stream >> parent;
            checkGood(stream);
            ListPtr_t list;
            if (ReadAsSmart(type, version))
            {
                auto* smart = new UserSmartList_t(odb::Name_t(name),
                                                  static_cast<List_t::ListType_t>(type), {}, true);
                list = ListPtr_t(smart);
                if (version >= gcMatchAllVersion)
                {
                    bool matchAll = true;
                    stream >> matchAll;
                    smart->MatchAll(matchAll);
                }
                std::uint32_t count = 0;
                stream >> count;
                // The list goes, not the file: its record ends here, and the records of its
                // members, naming no list then, are passed over.
                if (count > gcMaxListCriteria)
                {
                    ReportDropped(name, L"is left out: it holds " + std::to_wstring(count) +
                                            L" criteria, more than " +
                                            std::to_wstring(gcMaxListCriteria));
                    break;
                }
                // No more criteria than the record holds: each takes four bytes at least. A
                // criterion the reader does not take stays in its place as it was read, wanting
                // nothing, so that the list never wants more than it did.
                for (std::uint32_t c = 0; c < count && !stream.fail(); ++c)
                {
                    const std::wstring which =
                        L"criterion " + std::to_wstring(c + 1) + L" of " + std::to_wstring(count);
                    const std::uint32_t start = stream.tellg();
                    try
                    {
                        const ListCriteriaPtr_t criterion = ReadListCriteria(body, *this);
                        if (criterion.Get() != nullptr)
                            smart->AddCriteria(criterion);
                    }
                    catch (const UnknownListCriteriaType_t& e)
                    {
                        // Where the criteria after it begin is unknown: the rest of the record
                        // goes with it.
                        ReportDropped(name, L"keeps its " + which +
                                                L" and those after it unread, wanting nothing "
                                                L"of them: " +
                                                e.Reason());
                        smart->AddCriteria(KeepUnknownCriteria(record.Written().subspan(start),
                                                               count - c, version));
                        break;
                    }
                    catch (const UnknownListCriteria_t& e)
                    {
                        ReportDropped(name, L"keeps its " + which +
                                                L" unread, wanting nothing of it: " + e.Reason());
                        smart->AddCriteria(KeepRefusedCriteria(
                            record.Written().subspan(start, stream.tellg() - start), version));
                    }
                }
            }
            else if (IsSmartType(type))
                // Smart lists of old files that stored them plain take the criteria a new
                // list of their type gets.
                list = CreateNewList(name, static_cast<List_t::ListType_t>(type));
            else if (type == List_t::eTripDay && version >= gcTripDayVersion)
            {
                auto* day = new TripDayList_t(odb::Name_t(name), odb::Name_t(), 0, {},
                                              TripDayList_t::gcDefaultRouteProfile);
                list = ListPtr_t(day);
                day->Read(body);
            }
            else
                list =
                    ListPtr_t(new List_t(odb::Name_t(name), static_cast<List_t::ListType_t>(type)));
            checkGood(stream);
            list->ParentFolderId(parent);
            EnterList(id, list);
            if (version >= gcIndexVersion && version < gcFolderVersion)
            {
                const std::uint32_t at =
                    index.IsKnown() ? index.Value() : static_cast<std::uint32_t>(byIndex.size());
                if (!byIndex.emplace(at, id).second)
                    overflow.insert(id);
            }
            break;
        }
        case 'R':
        case 'T':
        case 'W':
        case 'K':
        case 'J':
        {
            std::int32_t list = 0;
            stream >> list;
            const char type = record.Type();
            if (type == 'R')
            {
                odb::RouteId_t id(odb::Name_t(), false);
                id.Read(body, &names);
                checkGood(stream);
                if (mLists.count(list) != 0)
                    addPair(rtePairs, list, std::move(id));
            }
            else if (type == 'T')
            {
                odb::TrackId_t id(odb::Name_t(), odb::TrackType_t::Type_t{});
                id.Read(body, &names);
                checkGood(stream);
                if (mLists.count(list) != 0)
                    addPair(trkPairs, list, std::move(id));
            }
            else if (type == 'W')
            {
                odb::WaypointId_t id(odb::Name_t(), odb::WaypointType_t::UserWaypoint);
                if (version < gcNewWaypointIdsVersion)
                {
                    odb::WaypointId100to143_t old{odb::Name_t()};
                    old.Read(body);
                    id = odb::WaypointId_t(old.name, odb::WaypointType_t::UserWaypoint);
                }
                else
                    id.Read(body, &names);
                checkGood(stream);
                if (mLists.count(list) != 0)
                    addPair(wptPairs, list, std::move(id));
            }
            else if (type == 'K' && version < gcNewOverlayIdsVersion)
            {
                odb::OldOverlayDataId_t old;
                old.Read(body);
                checkGood(stream);
                if (mLists.count(list) == 0)
                    break;
                const odb::KmlOverlayDataId_t kml(old);
                const odb::JnxOverlayDataId_t jnx(old);
                if (mGeographic->kovl_find(kml) != mGeographic->kovl_end())
                    addPair(kovlPairs, list, kml);
                else if (mGeographic->jovl_find(jnx) != mGeographic->jovl_end())
                    addPair(jovlPairs, list, jnx);
            }
            else if (type == 'K')
            {
                odb::KmlOverlayDataId_t id{odb::Name_t()};
                id.Read(body, &names);
                checkGood(stream);
                if (mLists.count(list) != 0)
                    addPair(kovlPairs, list, std::move(id));
            }
            else
            {
                odb::JnxOverlayDataId_t id{odb::Name_t()};
                id.Read(body, &names);
                checkGood(stream);
                if (mLists.count(list) != 0)
                    addPair(jovlPairs, list, std::move(id));
            }
            break;
        }
        default:
            break;
        }
    }
    if (in.Stream().bad())
        throw odb::BadStream_t(__FILE__, __LINE__);
    mRteKeys.Assign(std::move(rtePairs));
    mTrkKeys.Assign(std::move(trkPairs));
    mWptKeys.Assign(std::move(wptPairs));
    mKovlKeys.Assign(std::move(kovlPairs));
    mJovlKeys.Assign(std::move(jovlPairs));
    // The root that ResetListData entered stays unless the file replaced it.
    Folder_t& root = mFolders.at(gcAllData);
    if (!hasFolders)
    {
        if (version >= gcIndexVersion)
        {
            for (const auto& [index, id] : byIndex)
                root.Children().push_back(ItemId_t::List(id));
            for (const std::int32_t id : overflow)
                root.Children().push_back(ItemId_t::List(id));
        }
        else
            for (const auto& [id, list] : mLists)
                root.Children().push_back(ItemId_t::List(id));
    }
    RemoveNonexistantChildItems(root.Children());
    ValidateTree();
}

void Database_t::RemoveNonexistantChildItems(OrderedItems_t& children)
{
    // Folders already walked are not walked again: a folder listed below itself ends there.
    std::set<std::int32_t> walked;
    std::vector<OrderedItems_t*> pending{&children};
    while (!pending.empty())
    {
        OrderedItems_t& items = *pending.back();
        pending.pop_back();
        OrderedItems_t kept;
        for (const ItemId_t& child : items)
        {
            const bool exists =
                child.IsFolder() ? mFolders.count(child.Id()) != 0 : mLists.count(child.Id()) != 0;
            if (!exists && (child.IsFolder() || child.IsList()))
                continue;
            kept.push_back(child);
            if (child.IsFolder() && walked.insert(child.Id()).second)
                pending.push_back(&mFolders.at(child.Id()).Children());
        }
        items = kept;
    }
}

void Database_t::ValidateTree()
{
    // A parent chain that never reaches the root is damage the file cannot explain. Each
    // folder is walked once: a chain ends at the root, at a folder the file lacks or at a
    // folder already known to end well.
    std::set<std::int32_t> endsWell{gcAllData};
    for (const auto& [id, folder] : mFolders)
    {
        std::set<std::int32_t> chain;
        for (std::int32_t at = id; endsWell.count(at) == 0;)
        {
            if (!chain.insert(at).second)
                throw odb::BadStream_t(__FILE__, __LINE__);
            const auto found = mFolders.find(at);
            if (found == mFolders.end())
                break;
            at = found->second.ParentFolderId();
        }
        endsWell.insert(chain.begin(), chain.end());
    }
    mFolders.at(gcAllData).ParentFolderId(gcAllData);
    std::set<std::int32_t> seenFolders, seenLists;
    ListEachOnce(mFolders, mLists, gcAllData, seenFolders, seenLists);
    // What no folder lists goes to the root.
    Folder_t& root = mFolders.at(gcAllData);
    for (auto& [id, folder] : mFolders)
        if (seenFolders.count(id) == 0)
        {
            folder.ParentFolderId(gcAllData);
            root.Children().push_back(ItemId_t::Folder(id));
            ListEachOnce(mFolders, mLists, id, seenFolders, seenLists);
        }
    for (auto& [id, list] : mLists)
        if (seenLists.count(id) == 0)
        {
            list->ParentFolderId(gcAllData);
            root.Children().push_back(ItemId_t::List(id));
        }
}
} // namespace ofi
