#pragma once
// A record name: the display text without surrounding white space, and its upper-cased key.
// Names compare and order by the key alone, so names that differ only in letter case and in
// surrounding white space are the same name. The key is upper-cased under the neutral
// (root) locale, never the process's, since it decides uniqueness in stored files.
// Copies share the two texts, which never change once made: the tables that key and list a
// record hold its name many times over, and a copy costs a reference instead of two texts.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace odb
{
class NameTable_t;

class Name_t
{
public:
    Name_t() = default;
    explicit Name_t(const std::wstring& text);
    Name_t(const Name_t&) = default;
    Name_t& operator=(const Name_t&) = default;
    // The moved-from name is empty.
    Name_t(Name_t&& other) noexcept
        : mText(std::move(other.mText)), mKey(std::exchange(other.mKey, {}))
    {
    }
    Name_t& operator=(Name_t&& other) noexcept
    {
        mText = std::move(other.mText);
        mKey = std::exchange(other.mKey, {});
        return *this;
    }

    const std::wstring& Str() const { return mText ? mText->mDisplay : Empty(); }
    void Str(const std::wstring& text);

    // Same key: same length and characters.
    bool Equals(const Name_t& other) const { return mText == other.mText || mKey == other.mKey; }
    // The keys by character code, a proper prefix first.
    bool LessThan(const Name_t& other) const { return mText != other.mText && mKey < other.mKey; }
    bool operator==(const Name_t& other) const { return Equals(other); }
    bool operator<(const Name_t& other) const { return LessThan(other); }

    // Only the display text is stored; reading trims it again and rebuilds the key, and
    // leaves the name unchanged when the stream fails. Through a table, a text read before
    // gives the name made of it then.
    void Read(doc::Input_t& in, NameTable_t* names = nullptr);
    void Write(doc::Output_t& out) const;

private:
    struct Text_t
    {
        std::wstring mDisplay;
        std::wstring mKey;
    };
    static const std::wstring& Empty();

    // None for the empty name.
    std::shared_ptr<const Text_t> mText;
    // The key of mText, held beside it so that a comparison reads the characters at once.
    std::wstring_view mKey;
};
} // namespace odb
