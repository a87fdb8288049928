#pragma once
// The build that wrote a document: application version and build user, date and time.

#include "DOC/doc_Version.h"

#include <string>

namespace doc
{
class AppBuildInfo_t
{
public:
    AppBuildInfo_t() = default;
    AppBuildInfo_t(const Version_t& version, std::wstring userId, std::wstring date,
                   std::wstring time)
        : mVersion(version), mUserId(std::move(userId)), mDate(std::move(date)),
          mTime(std::move(time))
    {
    }

    // Major × 100 + minor.
    const Version_t& Version() const { return mVersion; }
    const std::wstring& UserId() const { return mUserId; }
    const std::wstring& Date() const { return mDate; }
    const std::wstring& Time() const { return mTime; }

    bool operator==(const AppBuildInfo_t&) const = default;

private:
    Version_t mVersion;
    std::wstring mUserId;
    std::wstring mDate;
    std::wstring mTime;
};

inline constexpr char gcBuildRecord = 'A';

// A record of type gcBuildRecord: the version, then the three texts NUL-terminated in ASCII.
// The reader throws InvalidRecordTypeException_t for a record of another type, and makes
// the stream bad when the body does not hold the fields.
bin::ostream& operator<<(bin::ostream& out, const AppBuildInfo_t& build);
bin::istream& operator>>(bin::istream& in, AppBuildInfo_t& build);
} // namespace doc
