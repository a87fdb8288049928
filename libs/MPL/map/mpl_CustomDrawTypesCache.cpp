/*
 * Keeps one CustomDrawTypes_t for each pair of family and thread, created and opened on the first
 * request and kept until the cache is destroyed. The public functions and the query registered
 * with tdb all go through Find, which does its work under one lock.
 */
#include "MPL/map/mpl_CustomDrawTypesCache.h"

#include "MPL/core/mpl_Exception.h"

#include "FIL/fil_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_ProductUtilities.h"
#include "WIN/win_CriticalSection.h"
#include "WIN/win_FileException.h"
#include "WIN/win_Thread.h"

#include <map>
#include <memory>
#include <utility>

namespace mpl
{
namespace
{
// Declared ahead because the constructor registers it, while its body needs the finished class.
bool CustomDrawTypesCacheOpen(std::uint16_t familyId);

class CustomDrawTypesCache_t
{
public:
    CustomDrawTypesCache_t() { tdb::SetCustomDrawTypesOpenQuery(&CustomDrawTypesCacheOpen); }
    // Withdrawn so that tdb does not keep a query that would reach a destroyed cache.
    ~CustomDrawTypesCache_t() { tdb::SetCustomDrawTypesOpenQuery(nullptr); }
    CustomDrawTypesCache_t(const CustomDrawTypesCache_t&) = delete;
    CustomDrawTypesCache_t& operator=(const CustomDrawTypesCache_t&) = delete;

    // Never returns null: a family without a usable file gets a closed object. The cache keeps
    // ownership of the result.
    CustomDrawTypes_t* Find(std::uint16_t familyId)
    {
        // Held during the opening too, so other threads wait even for other families.
        win::SmartCriticalSection_t lock(mLock);
        const Key_t key(familyId, win::GetThreadId());
        const auto found = mObjects.find(key);
        if (found != mObjects.end())
            return found->second.get();
        // Kept before anything can fail, so that a family is tried once per thread.
        CustomDrawTypes_t* object =
            mObjects.emplace(key, std::make_unique<CustomDrawTypes_t>()).first->second.get();
        const tdb::ProductDir_t& directory = tdb::ProductDir();
        const auto family = directory.Families().find(familyId);
        if (family == directory.Families().end())
            return object;
        const glo::Optional_t<std::wstring>& typPath = directory.FindFamily(familyId).mTypPath;
        if (!typPath.IsKnown())
            return object;
        // Other exceptions leave Find, but the closed object stays in the map and is what the next
        // call returns.
        try
        {
            object->Open(typPath.Value());
        }
        catch (const win::FileNotFound_t&)
        {
            // No TYP file on disk: the family is drawn with the standard styles.
        }
        catch (const fil::FileNotFound_t&)
        {
            // As above.
        }
        catch (const MdbException_t&)
        {
            // Not a TYP file the engine can read: as above.
        }
        return object;
    }

private:
    // Family id, then thread id.
    using Key_t = std::pair<std::uint16_t, std::uint32_t>;

    std::map<Key_t, std::unique_ptr<CustomDrawTypes_t>> mObjects;
    win::CriticalSection_t mLock;
};

CustomDrawTypesCache_t& CustomDrawTypesCache()
{
    static CustomDrawTypesCache_t cache;
    return cache;
}

bool CustomDrawTypesCacheOpen(std::uint16_t familyId)
{
    // Asking may itself open the file, for the calling thread.
    return CustomDrawTypesCache().Find(familyId)->IsOpen();
}
} // namespace

CustomDrawTypes_t* CustomDrawTypes(std::uint16_t familyId)
{
    return CustomDrawTypesCache().Find(familyId);
}

CustomDrawTypes_t* CustomDrawTypes(std::uint32_t productId)
{
    // The family is the upper half of the product id: 0x00120003 gives 0x0012.
    return CustomDrawTypes(static_cast<std::uint16_t>(productId >> 16));
}

void InitializeCustomDrawTypes()
{
    // Building the cache registers its query before the first look-up.
    CustomDrawTypesCache();
}
} // namespace mpl
