#pragma once
// A profile listener that writes down every call, one word each ("current", "added 1000",
// "removed 1", "updated 3", "migrated 1>1000").

#include "PRO/pro_ProfileListener.h"

#include <string>
#include <vector>

namespace pro::test
{
class RecordingListener_t : public ProfileListener_t
{
public:
    void CurrentProfileChanged() override { calls.push_back("current"); }
    void ProfileAdded(int id) override { calls.push_back("added " + std::to_string(id)); }
    void ProfileRemoved(int id) override { calls.push_back("removed " + std::to_string(id)); }
    void ProfileUpdated(int id) override { calls.push_back("updated " + std::to_string(id)); }
    void ProfileMigrated(const int& oldId, const int& newId) override
    {
        calls.push_back("migrated " + std::to_string(oldId) + ">" + std::to_string(newId));
    }

    std::vector<std::string> calls;
};
} // namespace pro::test
