#pragma once
// A record name: the display text without surrounding white space, and its upper-cased key.
// Names compare and order by the key alone, so names that differ only in letter case and in
// surrounding white space are the same name. The key is upper-cased under the neutral
// (root) locale, never the process's, since it decides uniqueness in stored files.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <string>

namespace odb
{
class Name_t
{
public:
    Name_t() = default;
    explicit Name_t(const std::wstring& text);

    const std::wstring& Str() const { return mDisplay; }
    void Str(const std::wstring& text);

    // Same key: same length and characters.
    bool Equals(const Name_t& other) const { return mKey == other.mKey; }
    // The keys by character code, a proper prefix first.
    bool LessThan(const Name_t& other) const { return mKey < other.mKey; }
    bool operator==(const Name_t& other) const { return Equals(other); }
    bool operator<(const Name_t& other) const { return LessThan(other); }

    // Only the display text is stored; reading trims it again and rebuilds the key, and
    // leaves the name unchanged when the stream fails.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::wstring mDisplay;
    std::wstring mKey;
};
} // namespace odb
