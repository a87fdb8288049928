#include "GLO/glo_ErrorReport.h"

namespace glo
{
void sendErrorReport(const std::wstring&, const std::wstring&, const std::wstring&,
                     const std::wstring&, int, const std::wstring&)
{
}
} // namespace glo
