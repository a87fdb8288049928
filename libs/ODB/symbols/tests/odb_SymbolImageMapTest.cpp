/*
 * Checks the table of built-in symbol names: its range, its unique names, the text shown without a
 * translation, and that threads calling at the same time get one complete table.
 */
#include "ODB/symbols/odb_SymbolImageMap.h"

#include "WIN/win_ResourceString.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace
{
TEST(SymbolImageMap, HoldsTheBuiltInSymbolsInOrderWithUniqueNames)
{
    const odb::SymbolImageMap_t& table = odb::SymbolImageMap();
    EXPECT_EQ(&table, &odb::SymbolImageMap());
    ASSERT_EQ(table.size(), 254U);
    // The map iterates in key order, so counting up from 0 over 254 entries shows that the keys
    // are 0 to 253 without a gap.
    odb::Symbol_t expected = 0;
    std::set<std::wstring> names;
    for (const auto& [symbol, id] : table)
    {
        EXPECT_EQ(symbol, expected++);
        EXPECT_EQ(id.Section(), L"ODB");
        names.insert(id.Name());
    }
    // The set drops duplicates; a name used twice would leave fewer than 254.
    EXPECT_EQ(names.size(), 254U);
}

TEST(SymbolImageMap, NamesAndAbsentSymbols)
{
    const odb::SymbolImageMap_t& table = odb::SymbolImageMap();
    const std::vector<std::pair<odb::Symbol_t, std::wstring>> named = {
        {0, L"Anchor"},       {18, L"Waypoint"},       {67, L"Sondrath Point"},
        {141, L"Flag, Blue"}, {220, L"Triangle, Red"}, {253, L"Dog, unknown"}};
    for (const auto& [symbol, name] : named)
    {
        ASSERT_EQ(table.count(symbol), 1U) << symbol;
        EXPECT_EQ(table.at(symbol).Name(), name);
    }
    // 500 and 563 are valid symbols but custom ones, so they have no entry either. The others lie
    // just outside the valid ranges.
    for (const odb::Symbol_t symbol : {254, 499, 500, 563, 564, -1})
        EXPECT_EQ(table.count(symbol), 0U) << symbol;
}

TEST(SymbolImageMap, MissingTranslationShowsTheKey)
{
    const win::ResourceId_t& id = odb::SymbolImageMap().at(4);
    EXPECT_EQ(win::WResourceString_t(id, __FILE__, __LINE__).Str(), L"Diver Down Flag 1");
}

TEST(SymbolImageMap, FirstCallsFromManyThreadsSeeOneFullTable)
{
    std::vector<std::thread> threads;
    std::vector<const odb::SymbolImageMap_t*> seen(4);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &odb::SymbolImageMap(); });
    for (auto& thread : threads)
        thread.join();
    // Compared after the joins, when all slots have been written.
    for (const auto* table : seen)
    {
        EXPECT_EQ(table, seen.front());
        EXPECT_EQ(table->size(), 254U);
    }
}
} // namespace
