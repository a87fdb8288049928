#include "SNR/snr_BadRsdFile.h"

namespace snr
{
BadRsdFile_t::BadRsdFile_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}
} // namespace snr
