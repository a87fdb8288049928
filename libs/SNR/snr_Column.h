#pragma once
// One sonar column (one ping of one channel) in memory: its header and samples, and the time,
// gain amplification and kind that the recording reader sets. Shared through
// glo::SmartPtr_t<Column_t>. Depths are metres; a padding column has no depths or position.

#include "SNR/snr_SonarColumnType.h"

#include "GEO/geo_Position.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"

#include <cstdint>

namespace bin
{
class istream;
}

namespace snr
{
class ColumnImpl_t;

class Column_t : public glo::ThreadSafeRefCounter_t
{
public:
    Column_t();
    ~Column_t() override;
    Column_t(const Column_t&) = delete;
    Column_t& operator=(const Column_t&) = delete;

    // See ColumnImpl_t; both throw BadRsdFile_t for a damaged header.
    bin::istream& Read(bin::istream& stream);
    bin::istream& ReadHeader(bin::istream& stream);

    // An index at or past Size() gives the last sample; 0 when there is none.
    unsigned Sample(unsigned index) const;
    unsigned Size() const;
    unsigned GainOffset() const;
    // Unknown for a padding column and for the no-position value 0x80000000 in either
    // coordinate. Throws glo::OutOfRange_t for a latitude beyond +-2^30 semicircles.
    glo::Optional_t<geo::Position_t> Position() const;

    std::uint32_t Time() const { return mTime; }
    void Time(std::uint32_t milliseconds) { mTime = milliseconds; }
    // The channel's gain-table value for the gain byte, for the column's holders.
    int GainAmp() const { return mGainAmp; }
    void GainAmp(int amplification) { mGainAmp = amplification; }
    void Type(SonarColumnType_t type) { mType = type; }

    glo::Optional_t<double> FirstSampleDepth() const;
    glo::Optional_t<double> LastSampleDepth() const;
    glo::Optional_t<double> BottomDepth() const;
    glo::Optional_t<double> DrawnBottomDepth() const;
    // |last - first sample depth| / Size(); 0.0 without samples or depths.
    double MetersPerSample() const;
    // index * MetersPerSample(), from the first sample; always known.
    glo::Optional_t<double> Depth(unsigned index) const;

private:
    glo::Optional_t<double> Metres(std::int32_t millimetres) const;

    glo::AutoPtr<ColumnImpl_t> mImpl;
    std::uint32_t mTime = 0;
    std::int32_t mGainAmp = 0;
    SonarColumnType_t mType = DataColumn;
};
} // namespace snr
