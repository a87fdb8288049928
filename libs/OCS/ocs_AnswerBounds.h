#pragma once
// The bounds of reading a transaction response, checked on its wire form before the parse
// makes anything of it (docs/connected-services.md):
// - a search, featured or retrieval answer holds at most gcMaxAnswerRecords adventure records
//   (counted over every service response of the answer), none longer than gcMaxRecordBytes;
// - what the parse would allocate for the messages, texts, repeated entries and unknown fields
//   it meets stays within gcParseHeapFactor times the body's bytes, plus gcParseHeapSlack.
#include "GLO/glo_Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ocs
{
// A page of search results asks for 15 records (the protocol's default for max_result) and
// the featured list is one page; 1,000 is far more than any list of results shows, and a
// thousand records take a few megabytes.
inline constexpr std::size_t gcMaxAnswerRecords = 1000;
// A record with its hundred reviews of 1,000 bytes each, its description and its texts.
inline constexpr std::size_t gcMaxRecordBytes = 256u << 10;
// A record on the wire takes about three times its bytes once parsed; a thousand records of
// short texts take up to a megabyte beyond that.
inline constexpr std::size_t gcParseHeapFactor = 4;
inline constexpr std::size_t gcParseHeapSlack = 1u << 20;

// An answer past one of the bounds; the reason names it. Logged when made.
class AnswerTooLarge_t : public glo::Exception_t
{
public:
    AnswerTooLarge_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// Walks the wire form of a transaction response as its parse reads it, with a stack of its
// own (as deep as the parse nests, 100 messages), and allocates nothing for it. False when
// the bytes are no message the parse could read (malformed, nested too deep); throws
// AnswerTooLarge_t at the first bound passed.
bool CheckAnswerBounds(const std::string& body);
} // namespace ocs
