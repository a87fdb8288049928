// Reads arbitrary bytes as a CSV source, whole and in two pieces: a bad record is skipped, and
// what spoils the rest of the source may only end the read with poi::SourceError_t.
#include "fuzz_Target.h"

#include "POI/poi_CsvReader.h"
#include "POI/poi_Exception.h"

#include <cstdint>

namespace
{
void Read(const char* bytes, std::size_t size, std::size_t split)
{
    poi::PointList_t points;
    poi::CsvReader_t reader(L"fuzz.csv", points, [](const std::wstring&) {});
    try
    {
        reader.Feed(bytes, split);
        reader.Feed(bytes + split, size - split);
        reader.Finish();
    }
    catch (const poi::SourceError_t&)
    {
    }
}
} // namespace

KELVANE_FUZZ_TARGET(PoiCsv, data, size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    Read(bytes, size, size);
    Read(bytes, size, size / 2);
    return 0;
}
