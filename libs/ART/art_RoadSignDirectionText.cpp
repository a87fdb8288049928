/*
 * Builds the sentence for a road sign in three steps. The sign's labels are read from the map and
 * sorted into exit, road and destination strings; the maneuver is reduced to right, left or
 * straight; then the strings that are not empty pick the sentence. GetDirectionsStr has two forms:
 * the one with three texts covers straight on, while the one with four tells keeping from turning
 * and halts on straight. Callers of the second form therefore deal with straight first.
 */
#include "ART/art_RoadSignDirectionText.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "MPL/core/mpl_Exception.h"
#include "MPL/factory/mpl_Link.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "WIN/win_ResourceString.h"

#include <vector>

namespace art
{
namespace
{
// Room for label references of one sign, and bytes of one label.
constexpr std::uint8_t gcSignLabelRoom = 20;
// Counts the terminating zero, so a label has at most 150 bytes of text.
constexpr std::uint16_t gcSignLabelBytes = 151;

enum Direction_t
{
    DirectionRight = 0,
    DirectionLeft = 1,
    DirectionStraight = 2
};

// The English sentence itself is the key into the string table, so changing its wording here
// changes which entry is looked up.
win::ResourceId_t SignText(const wchar_t* key)
{
    return win::ResourceId_t(key, L"MPL");
}

// Reduces the turn kind to a side. A U-turn counts as right; kinds without a side, such as
// Straight, RoundaboutEnter or BasemapTurn, count as straight.
Direction_t GetTurnDirection(const Maneuver_t& maneuver)
{
    switch (maneuver.Turn())
    {
    case Maneuver_t::BearRight:
    case Maneuver_t::TurnRight:
    case Maneuver_t::SharpRight:
    case Maneuver_t::UTurn:
    case Maneuver_t::RoundaboutExitRight:
    case Maneuver_t::RoundaboutExitRightFar:
    case Maneuver_t::KeepRight:
        return DirectionRight;
    case Maneuver_t::SharpLeft:
    case Maneuver_t::TurnLeft:
    case Maneuver_t::BearLeft:
    case Maneuver_t::RoundaboutExitLeft:
    case Maneuver_t::RoundaboutExitLeftFar:
    case Maneuver_t::KeepLeft:
        return DirectionLeft;
    case Maneuver_t::Ramp:
        // The side bit may be read only inside this case, because RampIsLeft halts on a kind
        // without that bit.
        return maneuver.RampIsLeft() ? DirectionLeft : DirectionRight;
    default:
        return DirectionStraight;
    }
}

// The values stand in placeholder order: the first replaces %1$@, the second %2$@ and so on.
std::wstring Fill(const win::ResourceId_t& text, const std::vector<std::wstring>& values)
{
    return win::WResourceString_t(text, __FILE__, __LINE__).Replace(values, __FILE__, __LINE__);
}

// The text of the maneuver's direction.
std::wstring GetDirectionsStr(const Maneuver_t& maneuver, const win::ResourceId_t& right,
                              const win::ResourceId_t& left, const win::ResourceId_t& straight,
                              const std::vector<std::wstring>& values)
{
    switch (GetTurnDirection(maneuver))
    {
    case DirectionRight:
        return Fill(right, values);
    case DirectionLeft:
        return Fill(left, values);
    default:
        return Fill(straight, values);
    }
}

// Keep texts for KeepLeft and KeepRight, turn texts for the other kinds of a side; never for
// a maneuver that goes straight on.
std::wstring GetDirectionsStr(const Maneuver_t& maneuver, const win::ResourceId_t& keepRight,
                              const win::ResourceId_t& turnRight, const win::ResourceId_t& keepLeft,
                              const win::ResourceId_t& turnLeft,
                              const std::vector<std::wstring>& values)
{
    const Direction_t direction = GetTurnDirection(maneuver);
    // There is no text for straight on here, so such a maneuver halts rather than getting a wrong
    // side.
    glo::Assert(direction != DirectionStraight, __FILE__, __LINE__);
    // Only KeepLeft and KeepRight take the keep texts. BearLeft, SharpLeft and the left roundabout
    // exits, for instance, all take the turn-left text.
    if (direction == DirectionLeft)
        return Fill(maneuver.Turn() == Maneuver_t::KeepLeft ? keepLeft : turnLeft, values);
    return Fill(maneuver.Turn() == Maneuver_t::KeepRight ? keepRight : turnRight, values);
}

std::vector<std::wstring> ReplacementStr(const std::wstring& first, const std::wstring& second)
{
    return {first, second};
}

// The slash goes only between labels: "A1" and then "B2" gives "A1/B2".
void Join(std::wstring& text, const std::wstring& label)
{
    if (!text.empty())
        text += L"/";
    text += label;
}
} // namespace

// After the labels are read, the cases are tested from the fullest to the barest: exit with road,
// road with destination, road, exit with destination, destination, exit. Each test relies on the
// earlier ones having returned, so their order matters.
std::wstring RoadSignDirectionText(const mpl::MapReference_t& map,
                                   const MDB_rte_sign_loc_type& sign, const Maneuver_t& maneuver,
                                   const std::wstring& streetName)
{
    const mpl::Map_t& m = map.Map();
    MDB_work_area_tag_type& work = m.WorkArea();
    std::uint32_t references[gcSignLabelRoom] = {};
    std::uint8_t count = 0;
    std::wstring exit, road, dest;
    // A failure here is not an error: the three strings stay empty and the street name may still
    // give a text. A failure to read a single label below does throw.
    if (MDB_get_road_sign_text(&work, &sign, references, gcSignLabelRoom, &count) ==
        MDB_STATUS_SUCCESS)
        for (std::uint8_t i = 0; i < count && i < gcSignLabelRoom; ++i)
        {
            char buffer[gcSignLabelBytes] = {};
            mpl::MdbAssert(
                MDB_get_road_sign_label(&work, references[i], buffer, gcSignLabelBytes, 0, 0),
                __FILE__, __LINE__, mpl::MdbStrict, m.Id(), "MDB_get_road_sign_label");
            // Ends the text even if the label filled the whole buffer, since the conversion below
            // reads up to the zero.
            buffer[gcSignLabelBytes - 1] = 0;
            const std::wstring label = glo::wstring(buffer, m.Encoding(), false);
            // The kinds come in pairs: 0 and 1 are exits, 2 and 3 roads, 4 and 5 destinations.
            // Labels of other kinds are dropped.
            switch (mdb_road_sign_lbl_kind(references[i]))
            {
            case 0:
            case 1:
                Join(exit, label);
                break;
            case 2:
            case 3:
                Join(road, label);
                break;
            case 4:
            case 5:
                Join(dest, label);
                break;
            default:
                break;
            }
        }
    // This also applies to a sign with only an exit: exit "12" and street name "Main St" give
    // "Take exit 12 onto Main St". The exit-only sentence at the end is thus reached only without
    // a street name.
    if (dest.empty() && road.empty() && !streetName.empty())
        road = streetName;
    // Nothing to say: the plain turn text stays.
    if (exit.empty() && road.empty() && dest.empty())
        return std::wstring();

    // Whether the way out is a ramp; read from the map only for the texts that ask.
    const auto ramp = [&]
    {
        // A Ramp maneuver settles the question without building the link.
        if (maneuver.Turn() == Maneuver_t::Ramp)
            return true;
        const mpl::Link_t way(map, sign.lnk_id, 24, mpl::Link_t::Forward);
        // A link without lines counts as no ramp; its type is read only after that check.
        return way.lines_begin() != way.lines_end() && (way.Type() == 8 || way.Type() == 9);
    };
    const bool straight = GetTurnDirection(maneuver) == DirectionStraight;
    // The number of texts picks the form of GetDirectionsStr: three include the one for straight
    // on, four are the keep and turn pairs.
    if (!road.empty() && !exit.empty())
        return dest.empty()
                   ? GetDirectionsStr(maneuver, SignText(L"Take exit %1$@ to the right onto %2$@"),
                                      SignText(L"Take exit %1$@ to the left onto %2$@"),
                                      SignText(L"Take exit %1$@ onto %2$@"),
                                      ReplacementStr(exit, road))
                   : GetDirectionsStr(
                         maneuver, SignText(L"Take exit %1$@ to the right onto %2$@ towards %3$@"),
                         SignText(L"Take exit %1$@ to the left onto %2$@ towards %3$@"),
                         SignText(L"Take exit %1$@ onto %2$@ towards %3$@"), {exit, road, dest});
    // The exit is empty from here on whenever there is a road name. With road "A1", destination
    // "Bern" and KeepLeft on a way that is no ramp, the result is "Keep left onto A1 towards
    // Bern".
    if (!road.empty() && !dest.empty())
    {
        if (ramp())
            return GetDirectionsStr(
                maneuver, SignText(L"Take the %1$@ ramp to the right towards %2$@"),
                SignText(L"Take the %1$@ ramp to the left towards %2$@"),
                SignText(L"Take the %1$@ ramp towards %2$@"), ReplacementStr(road, dest));
        // Has to come before the four-text call below, which halts on straight. The ramp texts
        // above have a straight form of their own and need no such test.
        if (straight)
            return Fill(SignText(L"Continue on %1$@ towards %2$@"), ReplacementStr(road, dest));
        return GetDirectionsStr(maneuver, SignText(L"Keep right onto %1$@ towards %2$@"),
                                SignText(L"Turn right onto %1$@ towards %2$@"),
                                SignText(L"Keep left onto %1$@ towards %2$@"),
                                SignText(L"Turn left onto %1$@ towards %2$@"),
                                ReplacementStr(road, dest));
    }
    if (!road.empty())
    {
        if (ramp())
            return GetDirectionsStr(maneuver, SignText(L"Take the %1$@ ramp to the right"),
                                    SignText(L"Take the %1$@ ramp to the left"),
                                    SignText(L"Take the %1$@ ramp"), {road});
        if (straight)
            return Fill(SignText(L"Continue on %1$@"), {road});
        return GetDirectionsStr(maneuver, SignText(L"Keep right onto %1$@"),
                                SignText(L"Turn right onto %1$@"), SignText(L"Keep left onto %1$@"),
                                SignText(L"Turn left onto %1$@"), {road});
    }
    // The road is empty here, so the destination follows the exit directly.
    if (!exit.empty() && !dest.empty())
        return GetDirectionsStr(maneuver, SignText(L"Take exit %1$@ to the right towards %2$@"),
                                SignText(L"Take exit %1$@ to the left towards %2$@"),
                                SignText(L"Take exit %1$@ towards %2$@"),
                                ReplacementStr(exit, dest));
    // Only a destination is left: neither exit nor road is set.
    if (!dest.empty())
    {
        if (ramp())
            return GetDirectionsStr(maneuver, SignText(L"Take ramp to the right towards %1$@"),
                                    SignText(L"Take ramp to the left towards %1$@"),
                                    SignText(L"Take ramp towards %1$@"), {dest});
        if (straight)
            return Fill(SignText(L"Continue towards %1$@"), {dest});
        return GetDirectionsStr(
            maneuver, SignText(L"Keep right towards %1$@"), SignText(L"Turn right towards %1$@"),
            SignText(L"Keep left towards %1$@"), SignText(L"Turn left towards %1$@"), {dest});
    }
    // Only the exit is set here, because the case with all three empty returned early.
    return GetDirectionsStr(maneuver, SignText(L"Take exit %1$@ to the right"),
                            SignText(L"Take exit %1$@ to the left"), SignText(L"Take exit %1$@"),
                            {exit});
}
} // namespace art
