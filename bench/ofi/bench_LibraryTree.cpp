// The library tree's operations on trees of 500 and 5,000 lists (50 and 500 folders, 40 waypoints
// in each list: 20,000 and 200,000 membership pairs), beside two references in the same
// program:
// - CleanUpPathConflicts (ten clashing pairs), moving a folder of 100 lists next to a folder of
//   the same name, and 1,000 AddUniqueNewList calls, against the path-clash check done once:
//   every list's path built from a plain copy of the tree into a std::unordered_set;
// - RemoveFolder of a folder of 200 lists, against one rebuild of all the pairs into a
//   std::multimap (what a per-list rebuild of the key tables would repeat).
// - in a chain of 10,000 and 100,000 folders all named "New Folder", each holding a list "L":
//   the top and the deepest folder renamed to their own name, and the check of a move of a list
//   "L" into the deepest folder, against the physical limit of one path: the deepest folder's
//   path built once from a plain copy of the chain.
// Every timed change is undone untimed before the next iteration.

#include "BIN/bin_record.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/database/odb_Database.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_ItemId.h"
#include "OFI/ofi_List.h"
#include "WIN/win_Encoding.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
constexpr std::int32_t scTreeListsPerFolder = 10;
constexpr std::int32_t scTreeWaypointsPerList = 40;
// Each waypoint is held by this many lists.
constexpr std::int32_t scTreeListsPerWaypoint = 4;
constexpr std::int32_t scTreeTopFolders = 10;
constexpr std::int32_t scTreeMovedLists = 100;
constexpr std::int32_t scTreeRemovedLists = 200;
constexpr std::int32_t scTreeClashes = 10;
constexpr int scTreeNewLists = 1000;

odb::WaypointId_t TreeWaypoint(std::int64_t i)
{
    return odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                             odb::WaypointType_t::UserWaypoint);
}

// A library of `lists` lists in lists / 10 folders: ten top folders holding the others; the
// lists of a folder named "Mover" (100) and "Remover" (200) among them, a folder "Dest" holding
// a folder also named "Mover", and ten lists put back into the paths of others.
struct TreeData_t
{
    explicit TreeData_t(std::int32_t lists)
    {
        const std::int64_t waypoints =
            std::int64_t(lists) * scTreeWaypointsPerList / scTreeListsPerWaypoint;
        geographic = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
        for (std::int64_t w = 0; w < waypoints; ++w)
            geographic->wpt_insert(TreeWaypoint(w), odb::Waypoint_t(geo::Position_t()));
        geographic->transaction_complete();
        library = std::make_unique<ofi::Database_t>(*geographic);

        std::vector<std::int32_t> folders;
        for (std::int32_t f = 0; f < lists / scTreeListsPerFolder; ++f)
        {
            const std::int32_t id = library->AddFolder(
                ofi::Folder_t(odb::Name_t(L"F" + std::to_wstring(f)), ofi::Folder_t::eFolder));
            if (f >= scTreeTopFolders)
                library->MoveFolderToIndexInFolder(id, folders[f % scTreeTopFolders], -1);
            folders.push_back(id);
        }
        mover = library->AddFolder(ofi::Folder_t(odb::Name_t(L"Mover"), ofi::Folder_t::eFolder));
        remover =
            library->AddFolder(ofi::Folder_t(odb::Name_t(L"Remover"), ofi::Folder_t::eFolder));
        dest = library->AddFolder(ofi::Folder_t(odb::Name_t(L"Dest"), ofi::Folder_t::eFolder));
        library->MoveFolderToIndexInFolder(
            library->AddFolder(ofi::Folder_t(odb::Name_t(L"Mover"), ofi::Folder_t::eFolder)), dest,
            -1);

        for (std::int32_t l = 0; l < lists; ++l)
        {
            const std::int32_t id = library->AddList(
                ofi::List_t(odb::Name_t(L"L" + std::to_wstring(l)), ofi::List_t::ePlain));
            const std::int32_t folder = l < scTreeMovedLists ? mover
                                        : l < scTreeMovedLists + scTreeRemovedLists
                                            ? remover
                                            : folders[static_cast<std::size_t>(l) % folders.size()];
            library->MoveListToIndexInFolder(id, folder, -1);
            for (std::int32_t k = 0; k < scTreeWaypointsPerList; ++k)
            {
                const std::int64_t w = (std::int64_t(l) * scTreeWaypointsPerList + k) % waypoints;
                library->AddWaypointToList(TreeWaypoint(w), id);
                pairs.emplace_back(TreeWaypoint(w), id);
            }
        }
        for (std::int32_t c = 0; c < scTreeClashes; ++c)
        {
            const std::int32_t twin = scTreeMovedLists + scTreeRemovedLists + c;
            ofi::List_t clash(library->GetList(twin)->Name(), ofi::List_t::ePlain);
            clash.ParentFolderId(library->GetList(twin)->ParentFolderId());
            library->AddListWithIdAndKeys(lists + c, clash, -1, {}, {}, {}, {}, {});
        }
        library->TransactionComplete();
        library->ClearUndoJournal();

        // The plain copy of the tree that the path-set reference walks.
        for (std::int32_t id = ofi::gcAllData;
             id < static_cast<std::int32_t>(library->FolderCount()) - 1; ++id)
        {
            const ofi::Folder_t& folder = library->GetFolder(id);
            folderNames.emplace(id, std::make_pair(folder.Name().Str(), folder.ParentFolderId()));
        }
        for (auto list = library->ListBegin(); list != library->ListEnd(); ++list)
            listNames.emplace_back(list->second->Name().Str(), list->second->ParentFolderId());
    }

    // Completes the timed change and undoes it, recording nothing further.
    void Restore()
    {
        library->TransactionComplete();
        library->Undo();
        library->ClearRedoJournal();
    }

    std::unique_ptr<odb::Database_t> geographic;
    std::unique_ptr<ofi::Database_t> library;
    std::int32_t mover = 0;
    std::int32_t remover = 0;
    std::int32_t dest = 0;
    std::vector<std::pair<odb::WaypointId_t, std::int32_t>> pairs;
    std::map<std::int32_t, std::pair<std::wstring, std::int32_t>> folderNames;
    std::vector<std::pair<std::wstring, std::int32_t>> listNames;
};

TreeData_t& TreeOf(std::int64_t lists)
{
    static std::map<std::int64_t, std::unique_ptr<TreeData_t>> made;
    auto& tree = made[lists];
    if (!tree)
        tree = std::make_unique<TreeData_t>(static_cast<std::int32_t>(lists));
    return *tree;
}

// A chain of folders of one name read from the list data file, each the one child folder of
// the one before and holding a list "L", and a list "L" in the root; the names of the chain as
// a plain copy.
struct ChainData_t
{
    explicit ChainData_t(std::int32_t depth)
    {
        const std::wstring name = L"New Folder";
        bin::stringstream file;
        const auto add = [&](char type, const auto& body)
        {
            bin::record_t record(type);
            doc::Output_t out(record, ofi::GetListInfo(), L"");
            body(out);
            file << record;
        };
        const auto list = [&](std::int32_t id, std::int32_t parent)
        {
            add('I',
                [&](doc::Output_t& out)
                {
                    out.Stream() << id;
                    out.Stream().encodingp(win::Utf8Encoding());
                    out.Stream() << std::wstring(L"L") << std::int32_t(ofi::List_t::ePlain)
                                 << parent;
                });
        };
        for (std::int32_t level = 0; level < depth; ++level)
        {
            ofi::Folder_t folder(odb::Name_t(name), level == 0 ? ofi::gcAllData : level - 1,
                                 ofi::Folder_t::eFolder);
            if (level + 1 < depth)
                folder.AddChild(ofi::ItemId_t::Folder(level + 1));
            folder.AddChild(ofi::ItemId_t::List(level));
            add('F',
                [&](doc::Output_t& out)
                {
                    out.Stream() << level;
                    folder.Write(out);
                });
            list(level, level);
            names.push_back(name);
        }
        list(depth, ofi::gcAllData);
        geographic = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
        library = std::make_unique<ofi::Database_t>(*geographic);
        bin::stringstream in(file.Buffer());
        doc::Input_t input(in, ofi::GetListInfo(), L"");
        library->ReadListTablesFromStream(input);
        library->RebuildKeyListTables();
        deepest = depth - 1;
        moved = depth;
    }

    std::unique_ptr<odb::Database_t> geographic;
    std::unique_ptr<ofi::Database_t> library;
    std::vector<std::wstring> names;
    std::int32_t deepest = 0;
    std::int32_t moved = 0;
};

ChainData_t& ChainOf(std::int64_t depth)
{
    static std::map<std::int64_t, std::unique_ptr<ChainData_t>> made;
    auto& chain = made[depth];
    if (!chain)
        chain = std::make_unique<ChainData_t>(static_cast<std::int32_t>(depth));
    return *chain;
}

// A folder renamed to its own name: nothing changes but the undo action recorded, and the
// transaction stays open, so that no completion is timed.
void BM_DeepChainRenameTop(benchmark::State& state)
{
    ChainData_t& chain = ChainOf(state.range(0));
    for (auto _ : state)
        chain.library->RenameFolder(0, chain.names.front());
    chain.library->ClearUndoJournal();
}

void BM_DeepChainRenameDeepest(benchmark::State& state)
{
    ChainData_t& chain = ChainOf(state.range(0));
    for (auto _ : state)
        chain.library->RenameFolder(chain.deepest, chain.names.back());
    chain.library->ClearUndoJournal();
}

void BM_DeepChainListMove(benchmark::State& state)
{
    const ChainData_t& chain = ChainOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.library->ListMoveIsValid(chain.moved, chain.deepest));
}

// The deepest folder's path from the plain copy of the chain.
void BM_DeepChainPath(benchmark::State& state)
{
    const ChainData_t& chain = ChainOf(state.range(0));
    for (auto _ : state)
    {
        std::wstring path;
        for (const std::wstring& name : chain.names)
            path += name + L"/";
        benchmark::DoNotOptimize(path.size());
    }
}

void BM_LibraryCleanUp(benchmark::State& state)
{
    TreeData_t& tree = TreeOf(state.range(0));
    for (auto _ : state)
    {
        tree.library->CleanUpPathConflicts();
        state.PauseTiming();
        tree.Restore();
        state.ResumeTiming();
    }
}

void BM_LibraryMove(benchmark::State& state)
{
    TreeData_t& tree = TreeOf(state.range(0));
    for (auto _ : state)
    {
        tree.library->MoveFolderToIndexInFolder(tree.mover, tree.dest, -1);
        state.PauseTiming();
        tree.Restore();
        state.ResumeTiming();
    }
}

void BM_LibraryAddLists(benchmark::State& state)
{
    TreeData_t& tree = TreeOf(state.range(0));
    for (auto _ : state)
    {
        for (int i = 0; i < scTreeNewLists; ++i)
            tree.library->AddUniqueNewList();
        state.PauseTiming();
        tree.Restore();
        state.ResumeTiming();
    }
}

void BM_LibraryRemoveFolder(benchmark::State& state)
{
    TreeData_t& tree = TreeOf(state.range(0));
    for (auto _ : state)
    {
        tree.library->RemoveFolder(tree.remover, false);
        state.PauseTiming();
        tree.Restore();
        state.ResumeTiming();
    }
}

// Every list's path from the plain copy of the tree, into one set; the clashes counted.
void BM_PathSet(benchmark::State& state)
{
    const TreeData_t& tree = TreeOf(state.range(0));
    for (auto _ : state)
    {
        std::unordered_set<std::wstring> paths;
        std::size_t clashes = 0;
        for (const auto& [name, parent] : tree.listNames)
        {
            std::wstring path = name;
            for (std::int32_t folder = parent; folder != ofi::gcAllData;)
            {
                const auto& [folderName, above] = tree.folderNames.at(folder);
                path = folderName + L"/" + path;
                folder = above;
            }
            clashes += paths.insert(path).second ? 0 : 1;
        }
        benchmark::DoNotOptimize(clashes);
    }
}

void BM_MultimapRebuild(benchmark::State& state)
{
    const TreeData_t& tree = TreeOf(state.range(0));
    for (auto _ : state)
    {
        std::multimap<odb::WaypointId_t, std::int32_t> rebuilt;
        for (const auto& [id, list] : tree.pairs)
            rebuilt.emplace(id, list);
        benchmark::DoNotOptimize(rebuilt.size());
    }
}

BENCHMARK(BM_LibraryCleanUp)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryMove)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryAddLists)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryRemoveFolder)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathSet)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapRebuild)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepChainRenameTop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepChainRenameDeepest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepChainListMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepChainPath)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(LibraryTree)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Times over the path-clash check with an unordered set of path strings:\n");
    reporter.PrintTimeRatios("BM_LibraryCleanUp", "BM_PathSet");
    reporter.PrintTimeRatios("BM_LibraryMove", "BM_PathSet");
    reporter.PrintTimeRatios("BM_LibraryAddLists", "BM_PathSet");
    std::printf("Times over one rebuild of the pairs into a multimap:\n");
    reporter.PrintTimeRatios("BM_LibraryRemoveFolder", "BM_MultimapRebuild");
    std::printf("Times in a chain of one name over building its deepest path once:\n");
    reporter.PrintTimeRatios("BM_DeepChainRenameTop", "BM_DeepChainPath");
    reporter.PrintTimeRatios("BM_DeepChainRenameDeepest", "BM_DeepChainPath");
    reporter.PrintTimeRatios("BM_DeepChainListMove", "BM_DeepChainPath");
    benchmark::Shutdown();
    return 0;
}
