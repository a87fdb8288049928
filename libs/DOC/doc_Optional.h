#pragma once
// Optional values in documents: a presence byte (1 known, 0 unknown), then a known value in
// its own form. Headers before 1.02 also put a default value after an unknown flag.
//
// A value type is written with its Write(doc::Output_t&) member when it has one, else with
// its stream operator; it is read likewise with Read(doc::Input_t&) or the stream operator.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"

#include <cstdint>

namespace doc
{
// The first header version without a placeholder after an unknown value.
inline constexpr std::uint16_t gcHeaderVersionWithoutPlaceholder = 102;

namespace detail
{
template <class T> void WriteValue(Output_t& out, const T& value)
{
    if constexpr (requires { value.Write(out); })
        value.Write(out);
    else
        out.Stream() << value;
}

template <class T> void ReadValue(Input_t& in, T& value)
{
    if constexpr (requires { value.Read(in); })
        value.Read(in);
    else
        in.Stream() >> value;
}

inline bool HasPlaceholder(const Info_t& info)
{
    return info.HeaderVersion().Value() < gcHeaderVersionWithoutPlaceholder;
}
} // namespace detail

template <class T> Output_t& operator<<(Output_t& out, const glo::Optional_t<T>& value)
{
    out.Stream() << value.IsKnown();
    if (value.IsKnown())
        detail::WriteValue(out, value.Value());
    else if (detail::HasPlaceholder(out.Info()))
        detail::WriteValue(out, T{});
    return out;
}

// Nothing on a failed stream; a missing presence byte leaves the value as it was. After a
// failed value read the value is known with a default value: the stream reports the failure.
template <class T> Input_t& operator>>(Input_t& in, glo::Optional_t<T>& value)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return in;
    bool known = false;
    stream >> known;
    if (stream.fail())
        return in;
    T read{};
    if (known || detail::HasPlaceholder(in.Info()))
        detail::ReadValue(in, read);
    if (known)
        value = read;
    else
        value.MakeUnknown();
    return in;
}
} // namespace doc
