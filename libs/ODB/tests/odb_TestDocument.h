#pragma once
// Records written to and read from memory documents of a chosen data and header version,
// and a little-endian byte writer for the forms that the writers no longer make: older data
// versions and damaged bytes.

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace odb::test
{
using Bytes_t = std::vector<unsigned char>;

inline constexpr std::uint16_t gcHeaderVersion = 102;

inline doc::Info_t Header(std::uint16_t dataVersion, std::uint16_t headerVersion = gcHeaderVersion)
{
    return doc::Info_t(doc::DocumentType("VtRc"),
                       doc::ApplicationDataVersion_t(doc::Version_t(dataVersion)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"Kelvane"), doc::Version_t(headerVersion));
}

template <class T>
Bytes_t Written(const T& value, std::uint16_t dataVersion,
                std::uint16_t headerVersion = gcHeaderVersion)
{
    bin::stringstream stream;
    doc::Output_t out(stream, Header(dataVersion, headerVersion), L"");
    value.Write(out);
    EXPECT_TRUE(stream.good());
    return stream.Buffer();
}

// Reads the bytes into target; true when the stream has not failed and every byte was read.
template <class T>
bool ReadWhole(T& target, const Bytes_t& bytes, std::uint16_t dataVersion,
               std::uint16_t headerVersion = gcHeaderVersion)
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, Header(dataVersion, headerVersion), L"");
    target.Read(in);
    return !stream.fail() && stream.RemainingSize() == 0;
}

// Writes the value and reads it back into target.
template <class T>
bool RoundTrip(const T& value, T& target, std::uint16_t dataVersion,
               std::uint16_t headerVersion = gcHeaderVersion)
{
    return ReadWhole(target, Written(value, dataVersion, headerVersion), dataVersion,
                     headerVersion);
}

// Every proper beginning of the value's bytes fails to read and leaves the target as
// unchanged tells, except the lengths listed as complete records.
template <class T>
void ExpectCutBodiesFail(const T& value, T target, std::uint16_t dataVersion,
                         const std::function<bool(const T&)>& unchanged,
                         const std::vector<std::size_t>& complete = {})
{
    const Bytes_t bytes = Written(value, dataVersion);
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        if (std::find(complete.begin(), complete.end(), length) != complete.end())
            continue;
        bin::stringstream stream(Bytes_t(bytes.begin(), bytes.begin() + length));
        doc::Input_t in(stream, Header(dataVersion), L"");
        target.Read(in);
        EXPECT_TRUE(stream.fail()) << "cut at " << length;
        EXPECT_TRUE(unchanged(target)) << "cut at " << length;
    }
}

// Little-endian bytes written field by field.
class LeBytes_t
{
public:
    LeBytes_t& U8(std::uint8_t value) { return Raw(&value, 1); }
    LeBytes_t& Bool(bool value) { return U8(value ? 1 : 0); }
    LeBytes_t& U16(std::uint16_t value) { return Raw(&value, 2); }
    LeBytes_t& I32(std::int32_t value) { return Raw(&value, 4); }
    LeBytes_t& U32(std::uint32_t value) { return Raw(&value, 4); }
    LeBytes_t& F64(double value) { return Raw(&value, 8); }
    // The text's bytes as they stand and, unless told otherwise, the zero byte.
    LeBytes_t& Text(const std::string& text, bool ended = true)
    {
        Raw(text.data(), text.size());
        return ended ? U8(0) : *this;
    }
    LeBytes_t& Bytes(const Bytes_t& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Latitude then longitude in semicircles.
    LeBytes_t& Position(std::int32_t lat, std::int32_t lon) { return I32(lat).I32(lon); }
    // A position with an unknown altitude at header version 1.02.
    LeBytes_t& PositionWithoutAlt(std::int32_t lat, std::int32_t lon)
    {
        return Position(lat, lon).Bool(false);
    }

    const Bytes_t& Get() const { return mBytes; }

private:
    LeBytes_t& Raw(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        mBytes.insert(mBytes.end(), bytes, bytes + size);
        return *this;
    }

    Bytes_t mBytes;
};
} // namespace odb::test
