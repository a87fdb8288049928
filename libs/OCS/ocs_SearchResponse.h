#pragma once
// One result of an adventure search or of the featured adventures: the service's record of a
// published adventure turned into a new adventure summary. Copies share the summary.
#include "ADV/adv_AdventureSummary.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>

namespace VIZ::Proto::Adventures
{
class Metadata;
}

namespace ocs
{
// A record that lacks a field every summary needs: "This adventure is corrupted.".
class BadMetaData_t : public glo::Exception_t
{
public:
    BadMetaData_t(const char* file, std::uint16_t line);
};

class SearchResponse_t
{
public:
    // Throws BadMetaData_t unless the record holds its unique id, web preview address, base
    // address and editable metadata, and that its owner, bounding box and start position; a
    // latitude beyond a pole throws glo::OutOfRange_t. Absent optional fields give empty
    // texts, difficulty 1, length 0, no ratings and unknown duration, rating and date.
    explicit SearchResponse_t(const VIZ::Proto::Adventures::Metadata& metadata);

    const glo::SmartPtr_t<adv::AdventureSummary_t>& AdventureSummary() const { return mSummary; }

private:
    glo::SmartPtr_t<adv::AdventureSummary_t> mSummary;
};
} // namespace ocs
