/*
 * Builds the whole text at construction, so what() only returns a stored string.
 */
#include "MIC/TRF/trf_Assert.h"

namespace trf
{
Assert_t::Assert_t(const char* message, const char* file, unsigned line)
    : mMessage(message), mFile(file), mLine(static_cast<std::uint16_t>(line)),
      mWhat(mMessage + "\nAt " + mFile + ":" + std::to_string(mLine))
{
}
} // namespace trf
