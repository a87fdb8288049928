/*
 * Turns bytes into Base64 text and back, raw or inside a frame with a header line and a closing
 * line. The framed calls build on the raw ones: encoding puts the frame around the raw text,
 * decoding strips the frame and the line breaks first. The raw calls append to the output they are
 * given.
 */
#include "GLO/glo_Base64.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace glo
{
namespace
{
constexpr std::string_view gcAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t gcLineLength = 76;
constexpr std::string_view gcFrameBegin = "begin-base64";
constexpr std::string_view gcFrameEnd = "\n====";

// A character's place in the alphabet is its value, so A is 0 and / is 63; a character outside it
// gives nothing.
std::optional<std::uint8_t> SextetOf(char c)
{
    const std::size_t index = gcAlphabet.find(c);
    if (index == std::string_view::npos)
        return std::nullopt;
    return static_cast<std::uint8_t>(index);
}

// The bytes of up to four sextets; count sextets give count - 1 bytes.
void AppendGroup(const std::array<std::uint8_t, 4>& sextets, std::size_t count,
                 std::vector<std::uint8_t>& output)
{
    // Four sextets fill 24 bits, and bytes are taken from the top. For TQ== the sextets 19 and 16
    // give 0x4D0000 with a count of 2, so one byte, 0x4D, comes out.
    const std::uint32_t bits = (std::uint32_t{sextets[0]} << 18) |
                               (std::uint32_t{sextets[1]} << 12) |
                               (std::uint32_t{sextets[2]} << 6) | std::uint32_t{sextets[3]};
    for (std::size_t i = 0; i + 1 < count; ++i)
        output.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * i)));
}
} // namespace

void Base64EncodeRaw(const std::vector<std::uint8_t>& bytes, std::string& output, bool lineBreaks)
{
    std::size_t onLine = 0;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const std::uint32_t bits =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
        {
            output.push_back(gcAlphabet[(bits >> shift) & 0x3F]);
            // 76 is a multiple of 4, so a break falls after a whole group, at 57 bytes. The four
            // characters of the tail need no check: at most 72 stand on the line before them.
            if (lineBreaks && ++onLine == gcLineLength)
            {
                output.push_back('\n');
                onLine = 0;
            }
        }
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0)
        return;
    // The second byte is read only when it exists, as the index would otherwise run past the end;
    // missing bits are 0.
    const std::uint32_t bits =
        (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
    output.push_back(gcAlphabet[(bits >> 18) & 0x3F]);
    output.push_back(gcAlphabet[(bits >> 12) & 0x3F]);
    output += rest == 2 ? std::string{gcAlphabet[(bits >> 6) & 0x3F], '='} : std::string("==");
}

void Base64Encode(const std::vector<std::uint8_t>& bytes, std::string& output,
                  const std::string& name)
{
    // Replaces what output held, unlike the raw call.
    output = "begin-base64 644 ";
    output += name.empty() ? "data.xml.gz" : name;
    output += '\n';
    Base64EncodeRaw(bytes, output, true);
    output += gcFrameEnd;
}

bool Base64Decode(const std::string& text, std::vector<std::uint8_t>& output)
{
    std::string body = text;
    const std::size_t begin = body.find(gcFrameBegin);
    if (begin != std::string::npos)
    {
        const std::size_t lineEnd = body.find('\n');
        const bool endsLater = lineEnd != std::string::npos && lineEnd > begin;
        body.erase(begin, endsLater ? lineEnd - begin : std::string::npos);
    }
    const std::size_t end = body.rfind(gcFrameEnd);
    if (end != std::string::npos)
        body.erase(end, gcFrameEnd.size());
    // The raw decoder refuses line breaks, so they have to go before it runs.
    std::erase_if(body, [](char c) { return c == '\n' || c == '\r'; });
    return Base64DecodeRaw(body, output);
}

bool Base64DecodeRaw(const std::string& text, std::vector<std::uint8_t>& output)
{
    std::array<std::uint8_t, 4> sextets{};
    std::size_t count = 0;
    for (const char c : text)
    {
        if (c == '=')
            break;
        const std::optional<std::uint8_t> sextet = SextetOf(c);
        // Bytes decoded before the bad character stay in output.
        if (!sextet)
            return false;
        sextets[count++] = *sextet;
        if (count == sextets.size())
        {
            AppendGroup(sextets, count, output);
            count = 0;
        }
    }
    // Two sextets left over give one byte and three give two; a single one gives none and still
    // counts as success.
    if (count > 0)
    {
        std::fill(sextets.begin() + static_cast<std::ptrdiff_t>(count), sextets.end(), 0);
        AppendGroup(sextets, count, output);
    }
    return true;
}
} // namespace glo
