/*
 * Reads a document's data version and carries optional times to and from its streams. The writer
 * and the reader both ask HasPlaceholder, so they agree on how many bytes an absent time takes.
 */
#include "OFI/ofi_Stream.h"

#include "DOC/doc_Optional.h"

namespace ofi
{
std::uint16_t DataVersion(const doc::Input_t& in)
{
    return in.Info().DataVersion().Version().Value();
}

bool HasPlaceholder(const doc::Info_t& info)
{
    return info.HeaderVersion().Value() < doc::gcHeaderVersionWithoutPlaceholder;
}

void WriteOptionalTime(doc::Output_t& out, const glo::Optional_t<glo::Time_t>& time)
{
    out.Stream() << time.IsKnown();
    if (time.IsKnown())
        out.Stream() << time.Value().Get();
    else if (HasPlaceholder(out.Info()))
        out.Stream() << glo::Time_t().Get();
}

void ReadOptionalTime(doc::Input_t& in, glo::Optional_t<glo::Time_t>& time)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    bool known = false;
    stream >> known;
    std::int32_t seconds = 0;
    // Under an old header an absent time still has its seconds read, or the next field would start
    // four bytes early.
    if (known || HasPlaceholder(in.Info()))
        stream >> seconds;
    if (stream.fail())
        return;
    if (known)
        time = glo::Time_t(seconds);
    else
        time.MakeUnknown();
}
} // namespace ofi
