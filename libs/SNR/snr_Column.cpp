#include "SNR/snr_Column.h"

#include "SNR/snr_ColumnImpl.h"

#include <cmath>

namespace snr
{
namespace
{
constexpr std::int32_t scNoPosition = static_cast<std::int32_t>(0x80000000u);
}

Column_t::Column_t() : mImpl(new ColumnImpl_t) {}

Column_t::~Column_t() = default;

bin::istream& Column_t::Read(bin::istream& stream)
{
    return mImpl->Read(stream);
}

bin::istream& Column_t::ReadHeader(bin::istream& stream)
{
    return mImpl->ReadHeader(stream);
}

unsigned Column_t::Sample(unsigned index) const
{
    const auto& samples = mImpl->Data();
    if (samples.empty())
        return 0;
    return samples[index < samples.size() ? index : samples.size() - 1];
}

unsigned Column_t::Size() const
{
    return static_cast<unsigned>(mImpl->Data().size());
}

unsigned Column_t::GainOffset() const
{
    return mImpl->Header().gain;
}

glo::Optional_t<geo::Position_t> Column_t::Position() const
{
    const auto& header = mImpl->Header();
    if (mType == PaddingColumn || header.scposn_lat == scNoPosition ||
        header.scposn_lon == scNoPosition)
        return {};
    return geo::Position_t(geo::Semicircle_t(header.scposn_lat),
                           geo::Semicircle_t(header.scposn_lon));
}

glo::Optional_t<double> Column_t::Metres(std::int32_t millimetres) const
{
    if (mType == PaddingColumn)
        return {};
    return static_cast<double>(millimetres) / 1000.0;
}

glo::Optional_t<double> Column_t::FirstSampleDepth() const
{
    return Metres(mImpl->Header().first_sample_depth);
}

glo::Optional_t<double> Column_t::LastSampleDepth() const
{
    return Metres(mImpl->Header().last_sample_depth);
}

glo::Optional_t<double> Column_t::BottomDepth() const
{
    return Metres(mImpl->Header().bottom_depth);
}

glo::Optional_t<double> Column_t::DrawnBottomDepth() const
{
    return Metres(mImpl->Header().drawn_bottom_depth);
}

double Column_t::MetersPerSample() const
{
    const auto first = FirstSampleDepth();
    const auto last = LastSampleDepth();
    if (!first.IsKnown() || !last.IsKnown() || Size() == 0)
        return 0.0;
    return std::fabs(last.Value() - first.Value()) / Size();
}

glo::Optional_t<double> Column_t::Depth(unsigned index) const
{
    return index * MetersPerSample();
}
} // namespace snr
