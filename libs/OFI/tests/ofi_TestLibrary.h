#pragma once
// What the library tests share: a small geographic database, trees put together through the
// tree operations, an observer that writes down the library notifications it hears, and
// documents of chosen versions.

#include "BIN/bin_record.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Info.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_Observer.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ofi::test
{
using odb::test::At;
using odb::test::Key;
using odb::test::Named;
using odb::test::TrackKey;

inline odb::KmlOverlayDataId_t Kml(const std::wstring& name)
{
    return odb::KmlOverlayDataId_t(odb::Name_t(name));
}

inline odb::JnxOverlayDataId_t Jnx(const std::wstring& name)
{
    return odb::JnxOverlayDataId_t(odb::Name_t(name));
}

// Waypoints A to F (type 0) along the equator, one waypoint of each type 1 and 14 to 20 named
// "T<type>", a route "AB" through A and B, a route "CD" through C and D, a track "Walk", the
// KML overlay "Map" and the JNX overlay "Raster".
inline void FillGeographic(odb::Database_t& db)
{
    odb::test::AddRow(db);
    for (const std::int32_t type : {1, 14, 15, 16, 17, 18, 19, 20})
        db.wpt_insert(
            Key(L"T" + std::to_wstring(type), static_cast<odb::WaypointType_t::Type_t>(type)),
            odb::Waypoint_t(At(1000, 1000 * type)));
    db.rte_insert_noAutoname(Named(L"AB"), odb::test::Through(db, {Key(L"A"), Key(L"B")}));
    db.rte_insert_noAutoname(Named(L"CD"), odb::test::Through(db, {Key(L"C"), Key(L"D")}));
    db.trk_insert(TrackKey(L"Walk"), odb::test::Along({At(0, 0), At(10, 10)}));
    db.kovl_insert(Kml(L"Map"), odb::KmlOverlayData_t(), odb::GroundOverlayMap_t());
    db.jovl_insert(Jnx(L"Raster"), odb::JnxOverlayData_t());
}

// The filled database, its transaction completed, for fixtures to build their library on.
struct FilledGeographic_t
{
    FilledGeographic_t()
    {
        // Logs and crash notes go to the tests' sandbox.
        win::test::TestTree();
        FillGeographic(geographic);
        geographic.transaction_complete();
    }
    odb::Database_t geographic{odb::Name_t(L"Data"), 32};
};

// A plain list of the name in the folder, made and moved by the tree operations.
inline std::int32_t AddNamedList(Database_t& library, const std::wstring& name,
                                 std::int32_t folder = gcAllData)
{
    const std::int32_t id = library.AddList(List_t(odb::Name_t(name), List_t::ePlain));
    if (folder != gcAllData)
        library.MoveListToIndexInFolder(id, folder, -1);
    return id;
}

// A folder of the name and type in the parent, made and moved by the tree operations.
inline std::int32_t AddNamedFolder(Database_t& library, const std::wstring& name,
                                   std::int32_t parent = gcAllData,
                                   Folder_t::FolderType_t type = Folder_t::eFolder)
{
    const std::int32_t id = library.AddFolder(Folder_t(odb::Name_t(name), type));
    if (parent != gcAllData)
        library.MoveFolderToIndexInFolder(id, parent, -1);
    return id;
}

// Ends the transaction that putting a fixture together opened and forgets its undo history,
// so that only the test's own changes are recorded.
inline void Settle(Database_t& library)
{
    library.TransactionComplete();
    library.ClearUndoJournal();
}

// The library notifications heard, as short texts ("WaypointAdded A 0").
class ListObserver_t : public Observer_t
{
public:
    void FolderAdded(const std::int32_t& folder) override { Hear(L"FolderAdded", folder); }
    void FolderDeleted(const std::int32_t& folder) override { Hear(L"FolderDeleted", folder); }
    void FolderRenamed(const std::int32_t& folder) override { Hear(L"FolderRenamed", folder); }
    void FolderMovedToFolder(const std::int32_t& folder, const std::int32_t& to) override
    {
        Hear(L"FolderMovedToFolder " + std::to_wstring(folder), to);
    }
    void ListMovedToFolder(std::int32_t list, const std::int32_t& to) override
    {
        Hear(L"ListMovedToFolder " + std::to_wstring(list), to);
    }
    void ListAdded(std::int32_t list) override { Hear(L"ListAdded", list); }
    void ListDeleted(std::int32_t list) override { Hear(L"ListDeleted", list); }
    void ListRenamed(std::int32_t list) override { Hear(L"ListRenamed", list); }
    void WaypointAdded(const odb::WaypointId_t& id, std::int32_t list) override
    {
        Hear(L"WaypointAdded " + id.Name(), list);
    }
    void WaypointRemoved(const odb::WaypointId_t& id, std::int32_t list) override
    {
        Hear(L"WaypointRemoved " + id.Name(), list);
    }
    void RouteAdded(const odb::RouteId_t& id, std::int32_t list) override
    {
        Hear(L"RouteAdded " + id.Name(), list);
    }
    void RouteRemoved(const odb::RouteId_t& id, std::int32_t list) override
    {
        Hear(L"RouteRemoved " + id.Name(), list);
    }
    void TrackAdded(const odb::TrackId_t& id, std::int32_t list) override
    {
        Hear(L"TrackAdded " + id.Name(), list);
    }
    void KmlOverlayDataAdded(const odb::KmlOverlayDataId_t& id, std::int32_t list) override
    {
        Hear(L"KmlOverlayDataAdded " + id.Name(), list);
    }
    void JnxOverlayDataAdded(const odb::JnxOverlayDataId_t& id, std::int32_t list) override
    {
        Hear(L"JnxOverlayDataAdded " + id.Name(), list);
    }
    void BulkRemove(const std::set<odb::WaypointId_t>& waypoints, const std::set<odb::RouteId_t>&,
                    const std::set<odb::TrackId_t>&, const std::set<odb::KmlOverlayDataId_t>&,
                    const std::set<odb::JnxOverlayDataId_t>&, const std::int32_t& list) override
    {
        Hear(L"BulkRemove " + std::to_wstring(waypoints.size()), list);
    }
    void start_transaction() override { ++starts; }

    void Hear(const std::wstring& what, std::int32_t id)
    {
        events.push_back(what + L" " + std::to_wstring(id));
    }

    std::vector<std::wstring> events;
    int starts = 0;
};

// A document info of the library's kind with the versions given.
inline doc::Info_t Info(std::uint16_t dataVersion, std::uint16_t headerVersion = 102)
{
    return doc::Info_t(doc::DocumentType("DifO"),
                       doc::ApplicationDataVersion_t(doc::Version_t(dataVersion)),
                       doc::AppBuildInfo_t(), glo::Optional_t<doc::AppName_t>(doc::AppName_t(L"T")),
                       doc::Version_t(headerVersion));
}

// The bytes an object writes under the versions.
template <class T>
std::vector<unsigned char> Written(const T& object, std::uint16_t dataVersion,
                                   std::uint16_t headerVersion = 102)
{
    bin::stringstream stream;
    doc::Output_t out(stream, Info(dataVersion, headerVersion), L"");
    object.Write(out);
    return stream.Buffer();
}

// Reads the object from the bytes; whether the stream stayed good.
template <class T>
bool ReadFrom(T& object, const std::vector<unsigned char>& bytes, std::uint16_t dataVersion,
              std::uint16_t headerVersion = 102)
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, Info(dataVersion, headerVersion), L"");
    object.Read(in);
    return !stream.fail();
}

// The records of a list data file of the current version, written one by one.
class ListRecords_t
{
public:
    ListRecords_t() = default;
    // Beginning with the library's own records.
    explicit ListRecords_t(const Database_t& library)
    {
        doc::Output_t out(mStream, GetListInfo(), L"");
        library.WriteListTablesToStream(out);
    }

    void Folder(std::int32_t id, const Folder_t& folder)
    {
        Add('F',
            [&](doc::Output_t& out)
            {
                out.Stream() << id;
                folder.Write(out);
            });
    }
    // A plain list in the folder.
    void List(std::int32_t id, const std::wstring& name, std::int32_t parent)
    {
        Add('I',
            [&](doc::Output_t& out)
            {
                out.Stream() << id;
                out.Stream().encodingp(win::Utf8Encoding());
                out.Stream() << name << std::int32_t(List_t::ePlain) << parent;
            });
    }
    // A chain of `depth` open folders, ids from `first` up, named `name` and then "L1",
    // "L2" ... by level: the first in the root, each the one child of the folder before, the
    // last holding the plain list `leaf` (id `leafId`).
    void FolderChain(std::int32_t first, std::int32_t depth, const std::wstring& name,
                     std::int32_t leafId, const std::wstring& leaf)
    {
        for (std::int32_t level = 0; level < depth; ++level)
        {
            const std::int32_t id = first + level;
            Folder_t folder(odb::Name_t(level == 0 ? name : L"L" + std::to_wstring(level)),
                            level == 0 ? gcAllData : id - 1, Folder_t::eFolder);
            folder.AddChild(level + 1 < depth ? ItemId_t::Folder(id + 1) : ItemId_t::List(leafId));
            Folder(id, folder);
        }
        List(leafId, leaf, first + depth - 1);
    }
    const std::vector<unsigned char>& Bytes() const { return mStream.Buffer(); }
    // Read into the library as its list data file.
    void ReadInto(Database_t& library) const
    {
        bin::stringstream stream(mStream.Buffer());
        doc::Input_t in(stream, GetListInfo(), L"");
        library.ReadListTablesFromStream(in);
        library.RebuildKeyListTables();
    }

private:
    template <class Body> void Add(char type, Body body)
    {
        bin::record_t record(type);
        doc::Output_t out(record, GetListInfo(), L"");
        body(out);
        mStream << record;
    }

    bin::stringstream mStream;
};

// Little-endian byte helpers for the tables of expected bytes.
inline std::vector<unsigned char> I32(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

inline std::vector<unsigned char> Text(const std::string& utf8)
{
    std::vector<unsigned char> bytes(utf8.begin(), utf8.end());
    bytes.push_back(0);
    return bytes;
}

inline std::vector<unsigned char> Join(std::initializer_list<std::vector<unsigned char>> parts)
{
    std::vector<unsigned char> bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}
} // namespace ofi::test
