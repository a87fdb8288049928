#pragma once
// Base64 with the standard alphabet and "=" padding, raw or in the frame of the base64
// form of uuencode ("begin-base64 644 <name>" ... "====").

#include <cstdint>
#include <string>
#include <vector>

namespace glo
{
// Replaces output by the framed encoding, in lines of 76 characters; an empty name gives
// "data.xml.gz".
void Base64Encode(const std::vector<std::uint8_t>& bytes, std::string& output,
                  const std::string& name);

// Appends the encoding to output, with a line feed after every 76 characters of full
// groups when lineBreaks is set.
void Base64EncodeRaw(const std::vector<std::uint8_t>& bytes, std::string& output, bool lineBreaks);

// Drops a frame and the line ends, then decodes as Base64DecodeRaw.
bool Base64Decode(const std::string& text, std::vector<std::uint8_t>& output);

// Appends the decoded bytes to output. Decoding stops at the end, at the first "=" or at
// the first character outside the alphabet; the last is a failure (false), after which the
// bytes of the complete groups before it stay in output.
bool Base64DecodeRaw(const std::string& text, std::vector<std::uint8_t>& output);
} // namespace glo
