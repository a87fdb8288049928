#pragma once
// A version number of four unsigned 16-bit parts: major.minor.build.revision.

#include <cstdint>
#include <string>

namespace thr
{
class Stack_t;
}

namespace win
{
class Version_t
{
public:
    Version_t() = default;
    // Reads the numbers of the "."-separated text in order into major, minor, build and
    // revision. Empty pieces are dropped; in each piece leading white space is skipped and
    // what follows the number is ignored; a piece with no number, or one above 65,535, is
    // skipped so that the next number moves up («1.x.3» gives 1.3.0.0). Numbers after the
    // fourth are ignored and missing parts stay 0.
    explicit Version_t(const std::wstring& text);

    std::uint16_t Major() const { return mMajor; }
    std::uint16_t Minor() const { return mMinor; }
    std::uint16_t Build() const { return mBuild; }
    std::uint16_t Revision() const { return mRevision; }

    // Compares major, minor, build and revision in turn.
    bool LessThan(const Version_t& other) const;

    // «1.2.3.4»
    std::wstring Str() const;
    // «1.2»
    std::wstring MajorMinorString() const;
    // Major and minor with at least two digits: «3.05», «3.123».
    std::wstring DeviceString() const;

    // Revision, build, minor and major, 2 bytes each in host byte order.
    void Push(thr::Stack_t& stack) const;
    // The reverse of Push. A stack too short throws thr::BadStackException_t and leaves
    // this version unchanged.
    void Pop(thr::Stack_t& stack);

private:
    std::uint16_t mMajor = 0;
    std::uint16_t mMinor = 0;
    std::uint16_t mBuild = 0;
    std::uint16_t mRevision = 0;

    friend Version_t StringToVersion(const std::wstring& text);
};

thr::Stack_t& operator<<(thr::Stack_t& stack, const Version_t& version);
thr::Stack_t& operator>>(thr::Stack_t& stack, Version_t& version);

// The version of a bundle's version text: the first four "."-separated pieces, each read
// as a signed integer (leading white space and a sign allowed, 0 when there is no number,
// saturating at the 32-bit range) and cut to its low 16 bits; missing pieces give 0.
Version_t StringToVersion(const std::wstring& text);
} // namespace win
