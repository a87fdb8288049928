#pragma once
// Loran-C time differences: a position as the two time differences, in microseconds, that a
// receiver measures on one chain between the master and two secondary stations:
// "9960 W X 13797.2 26969.9". The chain, the stations and two offsets added to the time
// differences are the user's settings.
//
// Not safe across threads: the const conversions rewrite the station positions and the
// derivatives held in the object. The position-format settings own the one object in use and
// use it on one thread.

#include "GEO/geo_Grid.h"
#include "GEO/geo_LoranTDNames.h"
#include "GEO/geo_UtmBase.h"

namespace geo
{
class LoranTD_t : public Grid_t, private UtmBase_t
{
public:
    // Offsets in microseconds. Call SetLoranParameters before the first conversion.
    LoranTD_t(const LoranChainType_t& chain, const LoranStationType_t& first,
              const LoranStationType_t& second, double firstOffset, double secondOffset);

    // Throws ChainNumberNotFound_t or StationNameNotFound_t for a chain or station outside the
    // tables.
    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    // The interval and the two letters must be those of this grid; time differences that
    // belong to no position on the chain throw glo::OutOfRange_t.
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eLoranTDGrid; }
    double Convergence(const Position_t&, const Datum_t&) const override { return 0.0; }

    // Microseconds, offsets included; the spheroid is not used.
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid, double& td1,
                    double& td2) const;
    // Radians, by Newton's method from the middle of the three stations; throws
    // glo::OutOfRange_t when the time differences are still more than 1 microsecond away
    // after the last step. The spheroid is not used.
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double td1, double td2) const;
    // Loads the stations of the chain. Throws ChainNumberNotFound_t or StationNameNotFound_t.
    void SetLoranParameters(const LoranChainType_t& chain, const LoranStationType_t& first,
                            const LoranStationType_t& second) const;

    LoranChainType_t Chain() const { return mChain; }
    LoranStationType_t FirstStation() const { return mFirstStation; }
    LoranStationType_t SecondStation() const { return mSecondStation; }
    double FirstOffset() const { return mFirstOffset; }
    double SecondOffset() const { return mSecondOffset; }

    // Throws ChainNumberNotFound_t.
    static int ChainNumber(const LoranChainType_t& chain);
    // Throws StationNameNotFound_t.
    static const std::wstring& StationName(const LoranStationType_t& station);
    static bool SecondaryStationExists(const LoranChainType_t& chain,
                                       const LoranStationType_t& station);

private:
    LoranChainType_t mChain;
    LoranStationType_t mFirstStation;
    LoranStationType_t mSecondStation;
    double mFirstOffset;
    double mSecondOffset;
    mutable FloatPosition_t mMaster;
    mutable FloatPosition_t mFirst;
    mutable FloatPosition_t mSecond;
    mutable double mSinMaster = 0.0;
    mutable double mCosMaster = 0.0;
    mutable double mSinFirst = 0.0;
    mutable double mCosFirst = 0.0;
    mutable double mSinSecond = 0.0;
    mutable double mCosSecond = 0.0;
    // dTD1/dlat, dTD1/dlon, dTD2/dlat, dTD2/dlon of the last evaluation.
    mutable double mDerivatives[4] = {};
    // The emission delays of the two secondaries, as angles.
    mutable double mFirstDelay = 0.0;
    mutable double mSecondDelay = 0.0;
};

// True when both stations exist on the chain; otherwise replaces each missing one by the next
// existing station (V to Z, round, stepping over the other) and returns false. Halts for a
// station outside V to Z.
bool GEO_vldt_scndry_td_stns(const LoranChainType_t& chain, LoranStationType_t& first,
                             LoranStationType_t& second);
} // namespace geo
