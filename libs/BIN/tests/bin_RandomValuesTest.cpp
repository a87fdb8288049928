// Random sequences of typed values through the buffer and file streams, compared with a plain
// little-endian encoding of the same values: texts and long runs cross the blocks in which the
// file streams read and write. Raw runs are never empty: the input file stream fails a read of
// 0 bytes.
#include "BIN/bin_FieldReader.h"
#include "BIN/bin_ifstream.h"
#include "BIN/bin_ofstream.h"
#include "BIN/bin_stringstream.h"
#include "bin_TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace
{
using Value_t = std::variant<std::uint8_t, std::int16_t, std::uint32_t, long, long long, double,
                             bool, std::string, std::vector<unsigned char>>;

struct Sequence_t
{
    std::vector<Value_t> values;
    // Where each value starts in the encoding, and the end.
    std::vector<std::uint32_t> offsets;
    std::vector<unsigned char> bytes;
};

template <typename T> void Encode(std::vector<unsigned char>& bytes, T value)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), begin, begin + sizeof value);
}

Sequence_t RandomSequence(std::uint32_t seed, int count)
{
    std::mt19937 random(seed);
    const auto below = [&random](std::uint32_t n) { return random() % n; };
    Sequence_t s;
    for (int i = 0; i < count; ++i)
    {
        s.offsets.push_back(static_cast<std::uint32_t>(s.bytes.size()));
        switch (below(9))
        {
        case 0:
            s.values.emplace_back(static_cast<std::uint8_t>(random()));
            break;
        case 1:
            s.values.emplace_back(static_cast<std::int16_t>(random()));
            break;
        case 2:
            s.values.emplace_back(static_cast<std::uint32_t>(random()));
            break;
        case 3:
            s.values.emplace_back(static_cast<long>(static_cast<std::int32_t>(random())));
            break;
        case 4:
            s.values.emplace_back(static_cast<long long>(random()) << 31 |
                                  static_cast<long long>(random()));
            break;
        case 5:
            s.values.emplace_back(static_cast<double>(random()) / 7.0);
            break;
        case 6:
            s.values.emplace_back(below(2) == 1);
            break;
        case 7:
            s.values.emplace_back(std::string(below(300), static_cast<char>('a' + below(26))));
            break;
        default:
            s.values.emplace_back(
                std::vector<unsigned char>(1 + (below(3) == 0 ? below(140000) : below(9)),
                                           static_cast<unsigned char>(random())));
        }
        std::visit(
            [&s](const auto& value)
            {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>)
                    s.bytes.insert(s.bytes.end(), value.c_str(), value.c_str() + value.size() + 1);
                else if constexpr (std::is_same_v<T, std::vector<unsigned char>>)
                    s.bytes.insert(s.bytes.end(), value.begin(), value.end());
                else if constexpr (std::is_same_v<T, long>)
                    Encode(s.bytes, static_cast<std::int32_t>(value));
                else if constexpr (std::is_same_v<T, bool>)
                    Encode(s.bytes, static_cast<unsigned char>(value));
                else
                    Encode(s.bytes, value);
            },
            s.values.back());
    }
    s.offsets.push_back(static_cast<std::uint32_t>(s.bytes.size()));
    return s;
}

void Write(bin::ostream& out, const Value_t& value)
{
    std::visit(
        [&out](const auto& v)
        {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::vector<unsigned char>>)
                out.write(v.data(), static_cast<std::uint32_t>(v.size()));
            else
                out << v;
        },
        value);
}

// Reads the value that `expected` holds and tells whether it came back equal.
bool ReadsBack(bin::istream& in, const Value_t& expected)
{
    return std::visit(
        [&in](const auto& e)
        {
            std::decay_t<decltype(e)> v{};
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, std::vector<unsigned char>>)
            {
                v.resize(e.size());
                in.read(reinterpret_cast<char*>(v.data()), static_cast<std::uint32_t>(v.size()));
            }
            else
                in >> v;
            return !in.fail() && v == e;
        },
        expected);
}

// Reads the whole sequence, then values at random offsets, checking the positions and the
// end bit on the way.
void ExpectReadsBack(bin::istream& in, const Sequence_t& s, std::uint32_t seed)
{
    for (std::size_t i = 0; i < s.values.size(); ++i)
    {
        ASSERT_EQ(in.tellg(), s.offsets[i]) << i;
        ASSERT_TRUE(ReadsBack(in, s.values[i])) << i;
    }
    EXPECT_TRUE(in.eof());
    std::mt19937 random(seed);
    for (int k = 0; k < 200; ++k)
    {
        const std::size_t i = random() % s.values.size();
        in.clear();
        in.seekg(s.offsets[i]);
        ASSERT_EQ(in.peek(), s.offsets[i] < s.bytes.size() ? s.bytes[s.offsets[i]] : -1) << i;
        ASSERT_TRUE(ReadsBack(in, s.values[i])) << i;
        ASSERT_EQ(in.tellg(), s.offsets[i + 1]) << i;
    }
    in.clear();
    in.seekg(s.offsets.back());
    std::uint8_t byte = 0;
    in >> byte;
    EXPECT_TRUE(in.fail());
}
// Reads a value of the kind `kind` holds from the stream's own operators, or from the field
// reader when there is one; raw runs always from the stream.
Value_t ReadLike(bin::istream& in, bin::FieldReader_t* fields, const Value_t& kind)
{
    return std::visit(
        [&](const auto& k) -> Value_t
        {
            using T = std::decay_t<decltype(k)>;
            T v{};
            if constexpr (std::is_same_v<T, std::vector<unsigned char>>)
            {
                v.resize(k.size());
                in.read(reinterpret_cast<char*>(v.data()), static_cast<std::uint32_t>(v.size()));
            }
            else if (fields)
                *fields >> v;
            else
                in >> v;
            return v;
        },
        kind);
}

// Both streams hold the same bytes, cut anywhere. One is read with its own operators, the
// other with field readers, a new one after each raw run: the values, the state after every
// value and the positions where a reader gives its stream back are the same.
void ExpectFieldsReadAsTheStream(bin::istream& own, bin::istream& byFields, const Sequence_t& s)
{
    std::optional<bin::FieldReader_t> fields;
    for (std::size_t i = 0; i < s.values.size(); ++i)
    {
        const bool raw = std::holds_alternative<std::vector<unsigned char>>(s.values[i]);
        if (raw && fields)
        {
            fields.reset();
            ASSERT_EQ(byFields.tellg(), own.tellg()) << i;
        }
        if (!raw && !fields)
            fields.emplace(byFields);
        ASSERT_EQ(ReadLike(byFields, fields ? &*fields : nullptr, s.values[i]),
                  ReadLike(own, nullptr, s.values[i]))
            << i;
        ASSERT_EQ(byFields.rdstate(), own.rdstate()) << i;
    }
    fields.reset();
    EXPECT_EQ(byFields.tellg(), own.tellg());
}
} // namespace

TEST(RandomValues, AFieldReaderReadsAsTheStreamItself)
{
    TestFolder_t folder;
    for (std::uint32_t seed : {7u, 8u, 9u})
    {
        SCOPED_TRACE(seed);
        const Sequence_t s = RandomSequence(seed, 3000);
        std::mt19937 random(seed);
        for (const std::size_t size : {s.bytes.size(), std::size_t{random() % s.bytes.size()},
                                       std::size_t{s.offsets[1000] + 1}})
        {
            SCOPED_TRACE(size);
            const std::vector<unsigned char> bytes(s.bytes.begin(), s.bytes.begin() + size);
            bin::stringstream own(bytes);
            bin::stringstream byFields(bytes);
            ExpectFieldsReadAsTheStream(own, byFields, s);
            {
                bin::ofstream out(folder.Path("values"), fil::FileIntf_t::eShareNone);
                out.write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            }
            bin::ifstream ownFile(folder.Path("values"), fil::FileIntf_t::eShareNone);
            bin::ifstream fileByFields(folder.Path("values"), fil::FileIntf_t::eShareNone);
            ExpectFieldsReadAsTheStream(ownFile, fileByFields, s);
        }
    }
}

TEST(RandomValues, TravelThroughTheBufferStreamAsTheirLittleEndianBytes)
{
    for (std::uint32_t seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(seed);
        const Sequence_t s = RandomSequence(seed, 3000);
        bin::stringstream out;
        for (const Value_t& value : s.values)
            Write(out, value);
        ASSERT_FALSE(out.fail());
        ASSERT_EQ(out.Buffer(), s.bytes);
        bin::stringstream in(s.bytes);
        ExpectReadsBack(in, s, seed);
    }
}

TEST(RandomValues, TravelThroughTheFileStreamsAsTheirLittleEndianBytes)
{
    TestFolder_t folder;
    for (std::uint32_t seed : {4u, 5u, 6u})
    {
        SCOPED_TRACE(seed);
        const Sequence_t s = RandomSequence(seed, 3000);
        {
            bin::ofstream out(folder.Path("values"), fil::FileIntf_t::eShareNone);
            for (const Value_t& value : s.values)
            {
                ASSERT_EQ(out.tellp(), s.offsets[&value - s.values.data()]);
                Write(out, value);
            }
            out.close();
            ASSERT_FALSE(out.fail());
        }
        ASSERT_EQ(folder.Contents("values"), s.bytes);
        bin::ifstream in(folder.Path("values"), fil::FileIntf_t::eShareNone);
        ExpectReadsBack(in, s, seed);
    }
}
