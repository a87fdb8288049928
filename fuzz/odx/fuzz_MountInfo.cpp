// Parses arbitrary bytes as one line of the mount table, and checks that a parsed entry's
// fields came back from escapes no longer than they were.
#include "fuzz_Target.h"

#include "ODX/linux/iom_MountInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

KELVANE_FUZZ_TARGET(MountInfo, data, size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::optional<iom::MountEntry_t> entry = iom::ParseMountInfoLine(line);
    if (entry && entry->mountPoint.size() + entry->source.size() + entry->root.size() > size)
        std::abort();
    if (entry)
        iom::IsVolumeMount(*entry);
    return 0;
}
