#include "OCS/ocs_SearchCriteria.h"

#include "GLO/glo_TimeSpan.h"
#include "OCS/ocs_ServerTime.h"

namespace ocs
{
std::wstring OperatorText(Operator_t op)
{
    switch (op)
    {
    case eLessThan:
        return L"<";
    case eGreaterThan:
        return L">";
    case eLessThanEqual:
        return L"<=";
    case eGreaterThanEqual:
        return L">=";
    default:
        return L"=";
    }
}

std::wstring LengthSearch_t::GetLengthStringWithOperator() const
{
    return OperatorText(mOperator) + std::to_wstring(mLength);
}

std::wstring DurationSearch_t::GetDurationStringWithOperator() const
{
    const auto secondsPerHour = static_cast<std::uint32_t>(glo::TimeSpan_t::mcMinutesPerHour *
                                                           glo::TimeSpan_t::mcSecondsPerMinute);
    return OperatorText(mOperator) + std::to_wstring(mSeconds / secondsPerHour);
}

std::wstring DateSearch_t::GetDateStringWithOperator() const
{
    const glo::Optional_t<glo::Time_t> time = GloTime(mTimestamp);
    return OperatorText(mOperator) + L"'" + (time.IsKnown() ? time.Value().StrUtc() : L"") + L"'";
}

std::wstring RatingSearch_t::GetRatingStringWithOperator() const
{
    return OperatorText(mOperator) + std::to_wstring(mRating);
}

std::wstring DifficultySearch_t::GetDifficultyStringWithOperator() const
{
    return OperatorText(mOperator) + std::to_wstring(mDifficulty);
}
} // namespace ocs
