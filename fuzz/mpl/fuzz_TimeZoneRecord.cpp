// Decodes arbitrary bytes as a time-zone section: the first four bytes are the engine time, the
// fifth the section flags, the sixth the record offset; the rest is the section.
#include "fuzz_Target.h"

#include "MPL/timezone/mpl_TimeZoneRecord.h"

#include <cstdint>
#include <cstdlib>

KELVANE_FUZZ_TARGET(TimeZoneRecord, data, size)
{
    if (size < 6)
        return 0;
    std::uint32_t time = 0;
    for (int i = 0; i < 4; ++i)
        time |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    const mpl::ZoneAnswer_t answer = mpl::DecodeZoneRecord(data + 6, size - 6, data[4], data[5],
                                                           static_cast<std::int32_t>(time));
    // A period comes only with a zone found.
    if (answer.dstEnd != 0 && !answer.valid)
        std::abort();
    return 0;
}
