#include "OCS/ocs_ServerTime.h"

#include "GLO/glo_Exception.h"

#include <limits>
#include <string>

namespace ocs
{
glo::Optional_t<glo::Time_t> GloTime(std::uint64_t timestamp)
{
    if (timestamp >= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return {};
    if (timestamp > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    {
        // Built for its log line only: the refused stamp is not an error of the caller.
        const glo::OutOfRange_t refused(__FILE__, __LINE__, std::wstring());
        static_cast<void>(refused);
        return {};
    }
    return glo::Time_t(static_cast<long>(timestamp));
}
} // namespace ocs
