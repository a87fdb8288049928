#pragma once
// Records written to and read from memory documents of a chosen data and header version,
// and the little-endian byte builder for the forms that the writers no longer make: older
// data versions and damaged bytes.

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "TST/tst_LeBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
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

// Document bodies are built with the tests' little-endian byte builder: a Boolean is one
// byte (U8), a text ends in a zero byte (CText), a position is latitude then longitude in
// semicircles (I32, I32), followed at header version 1.02 by a zero byte for an unknown
// altitude.
using tst::LeBytes_t;

// The bytes as they stand, for LeBytes_t::Text.
inline std::string_view Raw(const Bytes_t& bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
} // namespace odb::test
