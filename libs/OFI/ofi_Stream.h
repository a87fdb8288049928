#pragma once
// What the library's stream forms share: the document's data version, and optional times in
// the document convention (a presence byte, then the time as signed 32-bit seconds; under
// header versions of 1.01 and below an absent time is followed by a placeholder time, for
// which the writer writes the current time and the reader skips whatever stands there).

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <cstdint>

namespace ofi
{
std::uint16_t DataVersion(const doc::Input_t& in);
// Whether an absent optional value is followed by a placeholder in this document.
bool HasPlaceholder(const doc::Info_t& info);

void WriteOptionalTime(doc::Output_t& out, const glo::Optional_t<glo::Time_t>& time);
// Nothing on a failed stream; the time is assigned only when the stream stays good.
void ReadOptionalTime(doc::Input_t& in, glo::Optional_t<glo::Time_t>& time);
} // namespace ofi
