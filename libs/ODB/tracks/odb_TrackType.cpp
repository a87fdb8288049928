/*
 * Gives a track type its display text, looked up by its English wording, and moves it through
 * streams as a 32-bit number, with SonarTrack as the upper bound when reading.
 */
#include "ODB/tracks/odb_TrackType.h"

#include "ODB/core/odb_Stream.h"
#include "WIN/win_ResourceString.h"

namespace odb
{
std::wstring TrackType_t::String() const
{
    const wchar_t* text = mType == SonarTrack ? L"Sonar Track" : L"User Track";
    return win::WResourceString_t(win::ResourceId_t(text, L"ODB"), __FILE__, __LINE__).Str();
}

void TrackType_t::Read(doc::Input_t& in)
{
    std::int32_t stored = 0;
    if (ReadInRange(in.Stream(), stored, SonarTrack))
        mType = static_cast<Type_t>(stored);
}

void TrackType_t::Write(doc::Output_t& out) const
{
    out.Stream() << static_cast<std::int32_t>(mType);
}
} // namespace odb
