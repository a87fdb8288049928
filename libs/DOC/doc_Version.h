#pragma once
// Versions in hundredths (102 is 1.02) and the data-version record of a document header.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"

#include <compare>
#include <cstdint>
#include <string>

namespace doc
{
class Version_t
{
public:
    Version_t() = default;
    explicit Version_t(std::uint16_t hundredths) : mHundredths(hundredths) {}

    std::uint16_t Value() const { return mHundredths; }
    // The value divided by 100 with two decimals: 102 gives 1.02.
    std::wstring String() const;

    auto operator<=>(const Version_t&) const = default;

private:
    std::uint16_t mHundredths = 0;
};

// An unsigned 16-bit number. The reader does nothing on a failed stream and assigns only
// when the read succeeded.
bin::ostream& operator<<(bin::ostream& out, const Version_t& version);
bin::istream& operator>>(bin::istream& in, Version_t& version);

// The version of a document's data layout.
class ApplicationDataVersion_t
{
public:
    ApplicationDataVersion_t() = default;
    explicit ApplicationDataVersion_t(const Version_t& version) : mVersion(version) {}

    const Version_t& Version() const { return mVersion; }

    bool operator==(const ApplicationDataVersion_t&) const = default;

private:
    Version_t mVersion;
};

inline constexpr char gcDataVersionRecord = 'D';

// A record of type gcDataVersionRecord holding the version. The reader throws
// InvalidRecordTypeException_t for a record of another type, and makes the stream bad when
// the body does not hold the version.
bin::ostream& operator<<(bin::ostream& out, const ApplicationDataVersion_t& version);
bin::istream& operator>>(bin::istream& in, ApplicationDataVersion_t& version);
} // namespace doc
