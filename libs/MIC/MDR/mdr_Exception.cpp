#include "MIC/MDR/mdr_Exception.h"

#include <utility>

namespace mdr
{
Exception_t::Exception_t(const char* file, std::uint16_t line, std::string message)
    : mFile(file), mLine(line), mMessage(std::move(message))
{
}
} // namespace mdr
