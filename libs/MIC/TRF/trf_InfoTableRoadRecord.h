#pragma once
// The info record of a road: references to two roads and a point, three label lists and an
// extension with a parent road, two further label lists and the ex2 value.

#include "MIC/TRF/trf_InfoRecordBase.h"

#include <vector>

namespace trf
{
class LabelSet_t;
class LocationRecord_t;
class RoadRecord_t;

class InfoTableRoadRecord_t : public InfoRecordBase_t
{
public:
    // A label of a road's main list: with the source's Wx not 0 it spans two strings, the
    // second empty unless the two-part flag is set.
    class RoadMainLabelLang_t : public LabelLang_t
    {
    public:
        using LabelLang_t::LabelLang_t;
        void CopyLabelTo(const TRF_wa_type& workArea, const trf_pckd_trf_hdr_type& header,
                         TRF_Writer_t& writer) override;
        // Notes that a plain label list names the label. A two-part main label cannot also be
        // a plain one, whichever is met first: raises trf::Assert_t.
        static void NotePlainUse(LabelLang_t& label);

        bool twoPart = false;
        bool plainUse = false;
    };

    // Flags.
    static constexpr std::uint8_t gcMainLabels = 0x01;
    static constexpr std::uint8_t gcSecondLabels = 0x02;
    static constexpr std::uint8_t gcThirdLabels = 0x04;
    static constexpr std::uint8_t gcPosRoadRef = 0x08;
    static constexpr std::uint8_t gcNegRoadRef = 0x10;
    static constexpr std::uint8_t gcLocRef = 0x20;
    static constexpr std::uint8_t gcExtension = 0x40;
    static constexpr std::uint8_t gcEx2 = 0x80;
    // Extension flags.
    static constexpr std::uint8_t gcParentRoad = 0x1;
    static constexpr std::uint8_t gcLabelsA = 0x2;
    static constexpr std::uint8_t gcLabelsB = 0x4;

    void Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
              const RoadRecord_t& road, LabelSet_t& labelSet);
    void Write(utl::bit_buffer& bits, std::uint32_t recordLocation, std::uint32_t pointCount,
               std::uint32_t roadCount, const trf_pckd_trf_hdr_type& header);

    // Record number + 1 (older files already corrected), gcNone when absent.
    std::uint32_t posRoadRef = gcNone;
    std::uint32_t negRoadRef = gcNone;
    std::uint32_t locRef = gcNone;
    std::vector<LabelLang_t*> mainLabels;
    std::uint8_t mainCode = 0;
    std::vector<LabelLang_t*> secondLabels;
    std::uint8_t secondCode = 0;
    std::vector<LabelLang_t*> thirdLabels;
    std::uint8_t thirdCode = 0;
    // Not owned; null until linked.
    RoadRecord_t* posRoad = nullptr;
    RoadRecord_t* negRoad = nullptr;
    LocationRecord_t* location = nullptr;
    std::uint8_t extFlags = 0;
    // 0-based position among the country's roads, gcNone when absent.
    std::uint32_t parentIndex = gcNone;
    RoadRecord_t* parentRoad = nullptr;
    std::vector<LabelLang_t*> labelsA;
    std::uint8_t codeA = 0;
    std::vector<LabelLang_t*> labelsB;
    std::uint8_t codeB = 0;
    std::uint32_t ex2 = 0;
};
} // namespace trf
