#pragma once
// Title case of map labels by fixed rules. A word is a run of letters, marks, digits and
// apostrophes (U+0027), taken per UTF-16 unit; everything else separates words. Until the
// first word of two or more units, one-unit words stay as they are; after it, every word goes
// through the rules in turn:
//   - a word other than the first that is a small word (A, AND, OF, THE, TO, O, AT, DE, LE, LA)
//     becomes lower case;
//   - an acronym (AAA, AMC, KFC, AFB, AAF, NAS, NW, NE, SW, SE, US, USA, MCAS, AF, EAFF, NAWS,
//     TGI, NAF, EAF, MCAGCC) stays as it is;
//   - a word beginning with "MC" becomes "Mc" and the rest capitalized;
//   - a word beginning with a letter or mark is capitalized (first unit upper case, the others
//     lower case);
//   - any other word (a digit or an apostrophe first) becomes lower case.
// Both word lists compare exactly, so text that is not upper case matches neither. Case is
// mapped unit by unit, so a text keeps its length in UTF-16 units (and in characters).
// Title case never fails and never throws: a text it cannot convert is left unchanged. Any
// thread may call it; the tables are built once, on the first call.

#include "WIN/win_Encoding.h"

#include <string>

namespace mpl
{
// The text title-cased in place; the encoding is not used.
void TitleCase(std::wstring& text, const win::StringEncoding_t& encoding);
// The same on a NUL-terminated wide text (null: nothing). A text holding a value that is not
// a Unicode scalar value is left unchanged.
void TitleCase(wchar_t* text, const win::StringEncoding_t& encoding);
// The same on a NUL-terminated narrow text in Windows Latin-1 (code page 1252) or UTF-8; text
// in any other encoding, or that does not decode or encode back in its encoding, is left
// unchanged. The result takes exactly the bytes the text had: a shorter one is padded with
// NUL bytes, a longer one is cut after its last whole character that fits.
void TitleCase(char* text, const win::StringEncoding_t& encoding);
// The same on a text of at most `capacity` bytes: it ends at its first NUL or at the end of
// the buffer, and nothing beyond the buffer is read or written.
void TitleCase(char* text, const win::StringEncoding_t& encoding, unsigned capacity);

// Builds the word lists and character tables now rather than on the first title case.
void InitializeStringTables();
} // namespace mpl
