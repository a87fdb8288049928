#pragma once
// What every record reader and writer takes from its document: the data version that gates
// its fields, and the check of a stored count against the bytes left.
//
// Records read into a fresh value and assign it to their target only when the stream has not
// failed after the last field; bad data fails the stream and is never thrown.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace odb
{
// Data versions are in hundredths: 109 is 1.09.
inline constexpr std::uint16_t gcUtf8DataVersion = 109;
// The first data version of the current record layout; older documents are read apart.
inline constexpr std::uint16_t gcCurrentLayoutDataVersion = 144;
// The data version of the database files written by this build.
inline constexpr std::uint16_t gcCurrentDataVersion = 182;

std::uint16_t DataVersion(const doc::Input_t& in);
std::uint16_t DataVersion(const doc::Output_t& out);

// Reads the unsigned 32-bit count of a list whose elements take at least elementSize bytes
// each; a count beyond what is left of the stream fails it. A stream of unknown size vouches
// for any count. True when the count was read and fits.
bool ReadCount(bin::istream& in, std::uint32_t& count, std::uint32_t elementSize);

// Reads a count as ReadCount does, then each element into a fresh value with read(in, value),
// appending every element read whole; stops at the first failure of the stream.
template <class T, class Read_t>
void ReadCounted(doc::Input_t& in, std::vector<T>& list, std::uint32_t elementSize, Read_t read)
{
    std::uint32_t count = 0;
    if (!ReadCount(in.Stream(), count, elementSize))
        return;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        T item{};
        read(in, item);
        if (in.Stream().fail())
            return;
        list.push_back(std::move(item));
    }
}

// The count as an unsigned 32-bit number, then each element with write(out, element).
template <class T, class Write_t>
void WriteCounted(doc::Output_t& out, const std::vector<T>& list, Write_t write)
{
    out.Stream() << static_cast<std::uint32_t>(list.size());
    for (const T& item : list)
        write(out, item);
}

// Reads a signed 32-bit number into value when it lies within 0 to last; a number outside
// fails the stream and leaves value unchanged.
bool ReadInRange(bin::istream& in, std::int32_t& value, std::uint32_t last);

// Times as optional signed 32-bit seconds, time spans as optional doubles of seconds.
void WriteTime(doc::Output_t& out, const glo::Optional_t<glo::Time_t>& time);
void ReadTime(doc::Input_t& in, glo::Optional_t<glo::Time_t>& time);
void WriteTimeSpan(doc::Output_t& out, const glo::Optional_t<glo::TimeSpan_t>& span);
void ReadTimeSpan(doc::Input_t& in, glo::Optional_t<glo::TimeSpan_t>& span);
} // namespace odb
