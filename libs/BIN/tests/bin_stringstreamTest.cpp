/*
 * Exercises the in-memory binary stream: typed values, NUL-terminated narrow and wide texts,
 * seeking, state bits, and the byte iterator and field reader that work on top of it. The get and
 * put positions are independent over one buffer, so a test can write and read back on the same
 * object. A read that reaches the last byte sets the end bit but succeeds; the next one fails, and
 * the state stays until it is cleared. Failed typed reads keep their target, which is why targets
 * are often preset to a value that would show a change.
 */
#include "BIN/bin_stringstream.h"
#include "BIN/bin_FieldReader.h"
#include "BIN/bin_istream_iterator.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"
#include "bin_TestBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using bin::ios;

TEST(StringStream, ReadsAnIntThenATextAndSetsTheEndBit)
{
    bin::stringstream s(Bytes_t{0x01, 0x00, 0x00, 0x00, 'A', 'B', 0x00});
    int value = 0;
    std::string text;
    s >> value;
    EXPECT_EQ(value, 1);
    EXPECT_EQ(s.rdstate(), ios::gcGood);
    s >> text;
    EXPECT_EQ(text, "AB");
    // The terminator was the last byte, so the successful read already sets the end bit.
    EXPECT_EQ(s.rdstate(), ios::gcEnd);
    unsigned char more = 7;
    s >> more;
    EXPECT_TRUE(s.fail());
    EXPECT_EQ(more, 7);
}

TEST(StringStream, AShortReadFailsWithoutConsumingOrChangingTheTarget)
{
    bin::stringstream s(Bytes_t{1, 2, 3});
    int value = 42;
    s >> value;
    EXPECT_TRUE(s.fail());
    EXPECT_FALSE(s.bad());
    EXPECT_EQ(value, 42);
    EXPECT_EQ(s.tellg(), 0u);
    // Nothing was consumed, so clearing the state is enough to read the same bytes again at a
    // smaller width.
    s.clear();
    unsigned char first = 0;
    s >> first;
    EXPECT_EQ(first, 1);
}

TEST(StringStream, BoolIsTrueForAnyNonZeroByteAndKeptOnFailure)
{
    bin::stringstream s(Bytes_t{0x02, 0x00});
    bool value = false;
    s >> value;
    EXPECT_TRUE(value);
    s >> value;
    EXPECT_FALSE(value);
    // Preset to true, so that a failed read storing false would be noticed.
    value = true;
    s >> value;
    EXPECT_TRUE(s.fail());
    EXPECT_TRUE(value);
}

TEST(StringStream, ScalarsAreLittleEndianAtTheirWidth)
{
    bin::stringstream s;
    s << static_cast<char>('x') << static_cast<short>(-2) << std::uint16_t{0x1234}
      << std::int32_t{-1} << std::uint32_t{0x01020304} << 0x0102030405060708LL << 1.5f << -2.0
      << true << false;
    // The fields follow each other without padding: 1 + 2 + 2 + 4 + 4 + 8 + 4 + 8 + 1 + 1 = 35
    // bytes. The short -2 is FE FF and 1.5f is 00 00 C0 3F.
    const Bytes_t expected{'x',  0xFE, 0xFF, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02,
                           0x01, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0xC0,
                           0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x01, 0x00};
    EXPECT_EQ(s.Buffer(), expected);

    char c = 0;
    short sh = 0;
    std::uint16_t us = 0;
    std::int32_t i = 0;
    std::uint32_t u = 0;
    long long ll = 0;
    float f = 0;
    double d = 0;
    bool t = false;
    bool f2 = true;
    s >> c >> sh >> us >> i >> u >> ll >> f >> d >> t >> f2;
    EXPECT_EQ(s.rdstate(), ios::gcEnd);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(sh, -2);
    EXPECT_EQ(us, 0x1234);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(ll, 0x0102030405060708);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.0);
    EXPECT_TRUE(t);
    EXPECT_FALSE(f2);
}

TEST(StringStream, LongsTravelAsFourBytesAndOneThatDoesNotFitThrows)
{
    bin::stringstream s;
    // Values of type long are stored in four bytes, and std::int64_t is such a long here, while
    // the long long in the test above takes eight. The bytes carry no sign information: -1L would
    // give the same four FF as 0xFFFFFFFF, so the reader must use the signedness of the writer.
    s << -2L << 0xFFFFFFFFul << std::int64_t{0x7FFFFFFF};
    EXPECT_EQ(s.Buffer(),
              (Bytes_t{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    // These are the first values outside the signed 32-bit range on either side: 2147483648 and
    // -2147483649.
    for (const long tooWide : {0x80000000L, -0x80000001L})
        EXPECT_THROW(s << tooWide, glo::OutOfRange_t) << tooWide;
    EXPECT_THROW(s << 0x100000000ul, glo::OutOfRange_t);
    // The range is checked before the first byte goes out, so the size is still 3 × 4.
    EXPECT_EQ(s.Buffer().size(), 12u);

    long negative = 0;
    unsigned long large = 0;
    std::int64_t positive = 0;
    s >> negative >> large >> positive;
    EXPECT_EQ(negative, -2);
    EXPECT_EQ(large, 0xFFFFFFFFul);
    EXPECT_EQ(positive, 0x7FFFFFFF);
    s >> negative;
    EXPECT_TRUE(s.fail());
    EXPECT_EQ(negative, -2);
}

TEST(StringStream, TextsAreNulTerminated)
{
    bin::stringstream s;
    // A text with a NUL inside is written whole, but a read stops at the first NUL. It comes back
    // as "a", and the 'b' is left to be read as the next text.
    s << std::string() << std::string("a\0b", 3);
    EXPECT_EQ(s.Buffer(), (Bytes_t{0, 'a', 0, 'b', 0}));
    std::string text = "old";
    s >> text;
    EXPECT_EQ(text, "");
    s >> text;
    EXPECT_EQ(text, "a");
}

TEST(StringStream, ATextWithoutTerminatorFailsAndConsumesNothing)
{
    bin::stringstream s(BytesOf("AB"));
    std::string text = "old";
    s >> text;
    EXPECT_TRUE(s.fail());
    EXPECT_EQ(text, "old");
    EXPECT_EQ(s.tellg(), 0u);
    // The state must be cleared first, or the failure checked next could be the one left by the
    // read above.
    s.clear();
    s.ignore_string();
    EXPECT_TRUE(s.fail());
}

TEST(StringStream, SeekingBackAfterTheEndKeepsTheEndBit)
{
    bin::stringstream s(Bytes_t{1, 2});
    // Ignoring more than remains stops at the end and sets the end bit alone; it does not count as
    // a failure.
    s.ignore(5);
    EXPECT_EQ(s.rdstate(), ios::gcEnd);
    EXPECT_EQ(s.tellg(), 2u);
    // Seeking moves the position but leaves the end bit, so peek gives -1 and a read fails
    // although two bytes lie ahead. Only clear() makes the stream readable again.
    s.seekg(0);
    EXPECT_EQ(s.peek(), -1);
    unsigned char byte = 0;
    s >> byte;
    EXPECT_TRUE(s.fail());
    s.clear();
    // Position 3 lies beyond the two bytes, so the seek itself fails.
    s.seekg(3);
    EXPECT_TRUE(s.fail());
    s.clear();
    s.seekg(1);
    EXPECT_EQ(s.peek(), 2);
    EXPECT_EQ(s.get(), 2);
}

TEST(StringStream, WritesGrowTheBufferAtThePutPosition)
{
    bin::stringstream s;
    // Seeking past the end grows the buffer at once, with zeros, before anything is written there.
    s.seekp(10);
    EXPECT_EQ(s.Buffer(), Bytes_t(10, 0));
    s << std::uint16_t{0xABCD};
    EXPECT_EQ(s.Buffer().size(), 12u);
    // A write inside the buffer overwrites: bytes 1 to 4 are replaced, the size stays 12, the put
    // position moves to 5 and the get position does not move.
    s.seekp(1);
    s << std::uint32_t{0x04030201};
    EXPECT_EQ(s.Buffer(), (Bytes_t{0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0xCD, 0xAB}));
    EXPECT_EQ(s.tellp(), 5u);
    EXPECT_EQ(s.tellg(), 0u);
    // A count of zero changes nothing, so the two characters of the next call land at 5 and 6.
    s.fill('z', 0);
    s.fill('z', 2);
    // The explicit length is needed because the expected text begins with a NUL.
    EXPECT_EQ(s.str(), std::string("\0\1\2\3\4zz\0\0\0\xCD\xAB", 12));
}

TEST(StringStream, ReadTakesWhatRemainsAndCountsIt)
{
    bin::stringstream s(Bytes_t(40, 9));
    char buffer[100] = {};
    // Unlike a typed read, a block read accepts less than it asked for: 40 of 100 bytes set only
    // the end bit, and gcount() tells how many arrived. It fails once nothing is left.
    s.read(buffer, 100);
    EXPECT_EQ(s.gcount(), 40u);
    EXPECT_EQ(s.rdstate(), ios::gcEnd);
    EXPECT_EQ(buffer[39], 9);
    s.read(buffer, 1);
    EXPECT_EQ(s.gcount(), 0u);
    EXPECT_TRUE(s.fail());
}

TEST(StringStream, AFailedStreamNeitherReadsNorWrites)
{
    bin::stringstream s(Bytes_t{1, 2, 3, 4});
    s.setstate(ios::gcFail);
    s << std::uint8_t{5};
    s.ignore(1);
    EXPECT_EQ(s.Buffer(), (Bytes_t{1, 2, 3, 4}));
    EXPECT_EQ(s.tellg(), 0u);
    EXPECT_EQ(s.peek(), -1);
    // With the fail bit the position can still be asked; with the bad bit it is reported as
    // gcNoPosition.
    s.setstate(ios::gcBad);
    EXPECT_EQ(s.tellg(), ios::gcNoPosition);
}

TEST(StringStream, WideTextsGoThroughTheChosenEncoding)
{
    bin::stringstream s;
    // Putting and getting have separate encodings, so each direction needs its own call before
    // wide text is used.
    s.encodingp(win::gcEncodingUtf8);
    s << std::wstring(L"\u00e9");
    EXPECT_EQ(s.Buffer(), (Bytes_t{0xC3, 0xA9, 0x00}));
    s.encodingg(win::gcEncodingUtf8);
    std::wstring text;
    s >> text;
    EXPECT_EQ(text, L"\u00e9");
    EXPECT_EQ(s.rdstate(), ios::gcEnd);
}

TEST(StringStream, WideTextsAreWrittenAndReadAsTheConverterGivesThem)
{
    // ASCII in UTF-8 skips the converter when short: around its length limit, up to a NUL,
    // beside non-ASCII text and another encoding; each read at the end of the data and before
    // a further byte.
    const std::wstring cases[] = {L"",
                                  L"Trip",
                                  std::wstring(255, L'a'),
                                  std::wstring(256, L'b'),
                                  std::wstring(L"ab\0cd", 5),
                                  std::wstring(L"ab\0\u00e9", 4),
                                  L"A\x7f",
                                  L"Caf\u00e9 \u65e5",
                                  L"\u00ff\u0100"};
    for (const win::StringEncoding_t encoding : {win::gcEncodingUtf8, win::gcEncodingWindowsLatin1})
        for (const std::wstring& text : cases)
        {
            // The converter's own result is the reference for both directions. A character the
            // encoding cannot hold, such as U+65E5 in Latin-1, must come out as the converter
            // gives it. For the texts with a NUL inside, a single read reaches the end only if
            // they were written just up to that NUL.
            const std::string bytes = glo::string(text, encoding);
            for (const bool more : {false, true})
            {
                bin::stringstream s;
                s.encodingp(encoding);
                s << text;
                if (more)
                    s << char{'x'};
                Bytes_t expected(bytes.begin(), bytes.end());
                expected.push_back(0);
                if (more)
                    expected.push_back('x');
                EXPECT_EQ(s.Buffer(), expected) << text.size() << " " << encoding;
                s.encodingg(encoding);
                std::wstring read(L"old");
                s >> read;
                EXPECT_EQ(read, glo::wstring(bytes, encoding)) << text.size() << " " << encoding;
                EXPECT_EQ(s.rdstate(), more ? ios::gcGood : ios::gcEnd) << text.size();
            }
        }
}

TEST(StringStreamDeathTest, AWideTextNeedsAKnownEncoding)
{
    bin::stringstream s(Bytes_t{'a', 0});
    // No encoding was chosen for either direction. EXPECT_DEATH runs its statement in a child
    // process, so this stream is unchanged for the second check.
    EXPECT_DEATH(s << std::wstring(L"a"), "");
    std::wstring text;
    EXPECT_DEATH(s >> text, "");
}

TEST(StringStream, AByteIteratorYieldsEveryByteUpToTheEnd)
{
    bin::stringstream s(Bytes_t{1, 2, 3});
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    const Bytes_t read((bin::istream_iterator<unsigned char>(s)),
                       bin::istream_iterator<unsigned char>());
    EXPECT_EQ(read, (Bytes_t{1, 2, 3}));

    bin::stringstream atEnd(Bytes_t{1});
    atEnd.seekg(1);
    bin::istream_iterator<unsigned char> it(atEnd);
    // A range ends on the default-constructed iterator. Another iterator made on the exhausted
    // stream cannot stand in for it, as equals() gives false there.
    EXPECT_EQ(it, bin::istream_iterator<unsigned char>());
    EXPECT_FALSE(it.equals(bin::istream_iterator<unsigned char>(atEnd)));
}

// A field reader that reads up to the last byte leaves the stream as the stream's own read
// does: at its end, with the end bit, and a further read fails.
TEST(StringStream, AFieldReaderEndsOnTheLastByteAsTheStreamDoes)
{
    // The fields: a number, a byte and a text, or a text.
    const struct
    {
        Bytes_t bytes;
        bool number;
    } cases[] = {
        {{1, 0, 0, 0, 7, 'A', 'B', 0}, true}, {{7, 0}, true}, {{'A', 'B', 0}, false}, {{0}, false}};
    for (const auto& c : cases)
    {
        // Generic in its source, so that the same extractions run on the stream and on the field
        // reader.
        const auto read = [&c](auto& in, int& number, unsigned char& byte, std::string& text)
        {
            // The flag alone does not mean that an int is present: the eight-byte row holds an
            // int, a byte and "AB", while the two-byte row is read as two single bytes.
            if (c.number && c.bytes.size() > 2)
                in >> number >> byte >> text;
            else if (c.number)
                in >> byte >> byte;
            else
                in >> text;
        };
        bin::stringstream own(c.bytes);
        bin::stringstream byFields(c.bytes);
        int numbers[2] = {};
        unsigned char bytes[2] = {};
        std::string texts[2];
        read(own, numbers[0], bytes[0], texts[0]);
        {
            // The inner scope destroys the field reader before the stream's state and position are
            // compared, so the checks see the stream as the reader leaves it.
            bin::FieldReader_t fields(byFields);
            read(fields, numbers[1], bytes[1], texts[1]);
        }
        EXPECT_EQ(numbers[1], numbers[0]);
        EXPECT_EQ(bytes[1], bytes[0]);
        EXPECT_EQ(texts[1], texts[0]);
        EXPECT_EQ(byFields.rdstate(), ios::gcEnd);
        EXPECT_EQ(byFields.rdstate(), own.rdstate());
        EXPECT_EQ(byFields.tellg(), own.tellg());
        bin::FieldReader_t(byFields) >> bytes[1];
        EXPECT_TRUE(byFields.fail());
    }
}

TEST(StringStream, KeepsEveryByteWrittenWhateverIsAskedBetweenTheWrites)
{
    // Writes of each width, blocks up to 300 bytes and texts, over many times the room the
    // typed operators write into, with the position asked, a byte patched behind, a value read and
    // the buffer shown between them, beside the bytes they must give.
    bin::stringstream s;
    s.encodingp(win::gcEncodingUtf8);
    // A plain vector receives the same bytes as the stream, and `get` follows the stream's get
    // position, so that each answer can be checked against them.
    Bytes_t model;
    std::size_t get = 0;
    // Copies values as they lie in memory, which matches the stream's little-endian output on a
    // little-endian machine.
    const auto append = [&](const void* bytes, std::size_t n)
    {
        const auto* begin = static_cast<const unsigned char*>(bytes);
        model.insert(model.end(), begin, begin + n);
    };
    for (std::uint32_t i = 0; i < 20000; ++i)
    {
        switch (i % 7)
        {
        case 0:
            s << i;
            append(&i, sizeof i);
            break;
        case 1:
        {
            const auto byte = static_cast<std::uint8_t>(i);
            s << byte;
            append(&byte, 1);
            break;
        }
        case 2:
        {
            const double value = i / 3.0;
            s << value;
            append(&value, sizeof value);
            break;
        }
        case 3:
        {
            // The length runs from 0 to 299; at i = 1200 it is 0, so an empty block is written
            // too.
            const Bytes_t block(i % 300, static_cast<unsigned char>(i));
            s.write(block.data(), static_cast<std::uint32_t>(block.size()));
            append(block.data(), block.size());
            // ASCII goes straight into the room, other text through the converter.
            const std::wstring text = i % 2 == 0 ? L"W" + std::to_wstring(i) : L"Caf\u00e9";
            s << text;
            const std::string bytes = glo::string(text, win::gcEncodingUtf8);
            append(bytes.c_str(), bytes.size() + 1);
            break;
        }
        case 4:
            ASSERT_EQ(s.tellp(), model.size());
            break;
        case 5:
        {
            const auto patch = static_cast<std::uint8_t>(i >> 3);
            // The byte in the middle is replaced in both copies. Seeking back to the end
            // afterwards is essential, since the next write would otherwise overwrite the middle
            // instead of appending.
            s.seekp(static_cast<std::uint32_t>(model.size() / 2));
            s << patch;
            model[model.size() / 2] = patch;
            s.seekp(static_cast<std::uint32_t>(model.size()));
            break;
        }
        case 6:
            // Never up to the end, which would set the end bit.
            if (get + 4 < model.size())
            {
                std::uint32_t read = 0;
                s >> read;
                std::uint32_t expected = 0;
                std::memcpy(&expected, model.data() + get, 4);
                ASSERT_EQ(read, expected) << i;
                get += 4;
            }
            break;
        }
        // The full comparison comes once in 1000 rounds, so long runs of writes pass without the
        // buffer being shown.
        if (i % 1000 == 999)
        {
            ASSERT_EQ(s.Buffer(), model) << i;
        }
    }
    EXPECT_EQ(s.rdstate(), ios::gcGood);
    EXPECT_EQ(s.Buffer(), model);
    EXPECT_EQ(s.str().size(), model.size());
    EXPECT_EQ(s.RemainingSize(), model.size() - get);

    // Emptied, with its room open or closed, it holds only what comes next.
    for (const bool shown : {false, true})
    {
        s << std::uint16_t{0x0102};
        if (shown)
        {
            EXPECT_EQ(s.Buffer().size(), model.size() + 2);
        }
        s.Empty();
        EXPECT_EQ(s.Written().size(), 0u);
        s << std::uint8_t{5};
        EXPECT_EQ(s.tellp(), 1u);
        EXPECT_EQ(s.Written().size(), 1u);
        EXPECT_EQ(s.Buffer(), Bytes_t{5});
        // Emptying also took the get position back to the start, so the new byte is the first one
        // read, and the last.
        EXPECT_EQ(s.get(), 5);
        EXPECT_EQ(s.rdstate(), ios::gcEnd);
        // Reading the only byte set the end bit. The state is cleared and the model put back, so
        // that the second pass starts from the size it checks.
        s.clear();
        s.Empty();
        s.write(model.data(), static_cast<std::uint32_t>(model.size()));
    }
}
