#pragma once
// Stored texts. A text is its bytes in the encoding of the document's data version (the
// system encoding below 1.09, UTF-8 from 1.09 on) and a zero byte; the encoding stays set on
// the stream afterwards.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"

#include <string>

namespace odb
{
class String_t
{
public:
    String_t() = default;
    String_t(const std::wstring& text) : mText(text) {}

    const std::wstring& Str() const { return mText; }

    // Sets the stream's encoding, then reads or writes the text; a text without its zero
    // byte fails the stream and leaves this one unchanged.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::wstring mText;
};

// Reads a text as a String_t reads itself, into the string, whose room is kept.
void ReadString(doc::Input_t& in, std::wstring& text);
// Writes the text as a String_t holding it writes itself.
void WriteString(doc::Output_t& out, const std::wstring& text);

// A text that may be unknown: a presence byte and, when known, the text (with an empty text
// as placeholder at header version 1.01 and older).
class OptionalString_t
{
public:
    OptionalString_t() = default;
    OptionalString_t(const glo::Optional_t<std::wstring>& text) : mText(text) {}

    const glo::Optional_t<std::wstring>& Str() const { return mText; }

    // Assigns only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    glo::Optional_t<std::wstring> mText;
};
} // namespace odb
