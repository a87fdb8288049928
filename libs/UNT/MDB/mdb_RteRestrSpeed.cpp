/*
 * Turns the packed speed fields of a restriction record into a category, sub-limit and unit that
 * can be compared. The two cnvrt functions first test that the record applies to the vehicle, and
 * leave the output untouched when they return 0; fetch_admin_speed tests neither kind nor access,
 * so its caller must. A zero speed gets a fixed pair and bypasses the numeric conversion.
 */
#include "UNT/MDB/mdb_RteRestrSpeed.h"

#include "UNT/MDB/mdb_RteRestrApply.h"
#include "UNT/MDB/mdb_RteUtil.h"
#include "UNT/MDB/mdb_Status.h"

namespace
{
void RestrSpeedPair(std::uint16_t speed, std::uint8_t mph, RTE_restr_speed_type* out)
{
    out->unit_mph = mph;
    // Zero becomes (7, 6), which rte_restr_speed_lower ranks just before the (7, 7) that
    // cnvrt_admin_speed gives for its own zero.
    if (speed == 0)
    {
        out->category = 7;
        out->sub_limit = 6;
        return;
    }
    rte_convert_speed_to_spd_cat_lmt(speed, mph != 0, &out->category, &out->sub_limit);
}
} // namespace

bool rte_restr_speed_lower(std::uint8_t cat_a, std::uint8_t sub_a, std::uint8_t cat_b,
                           std::uint8_t sub_b)
{
    return cat_a < cat_b || (cat_a == cat_b && sub_a < sub_b);
}

int cnvrt_speed(const MDB_rte_restriction_type* x, const MDB_rte_cfg_type* cfg,
                MDB_rte_nod_wa_type* nod_wa, RTE_restr_speed_type* speed, std::uint8_t force)
{
    if (!rte_restr_access_holds(cfg, nod_wa->nod.ext_value26, x->access))
        return 0;
    if (x->kind == 8)
    {
        const std::uint32_t n = x->sub & 0xF;
        if (n != 0 && n != 8 && !((n == 1 || n == 4 || n == 5) && (force || x->dtm_pos != 0)))
            return 0;
        // Bits 4 to 8 count steps of five and bit 9 is the mph flag: a sub of 0x2D0 gives 13 * 5 =
        // 65 mph.
        RestrSpeedPair(static_cast<std::uint16_t>((x->sub >> 4 & 0x1F) * 5),
                       static_cast<std::uint8_t>(x->sub >> 9 & 1), speed);
        return 1;
    }
    if (x->kind == 17 && cfg->truck && (x->sub & 0xF0) == 0x90)
    {
        MDB_rte_transport_type t{};
        // Values above 0xFFFF are refused because the cast below would wrap them into a false low
        // speed.
        if (MDB_rte_get_transport_info(nod_wa->nod.nod_file, x, &t) != MDB_STATUS_SUCCESS ||
            t.value == 0 || t.value > 0xFFFF)
            return 0;
        RestrSpeedPair(static_cast<std::uint16_t>(t.value), t.metric == 0 ? 1 : 0, speed);
        return 1;
    }
    return 0;
}

int cnvrt_admin_speed(const MDB_rte_restriction_type* x, const MDB_rte_cfg_type* cfg,
                      const MDB_rte_nod_wa_type* nod_wa, RTE_restr_speed_type* speed,
                      std::uint8_t wanted_mph)
{
    if (x->kind != 19 || !rte_restr_access_holds(cfg, nod_wa->nod.ext_value26, x->access))
        return 0;
    const std::uint32_t q = x->speed_code & 0x1F;
    speed->unit_mph = wanted_mph;
    if (q == 0)
    {
        speed->category = 7;
        speed->sub_limit = 7;
        return 1;
    }
    // At most 31 * 5 = 155. Going to mph, 100 becomes 62, and the product needs 64 bits; going to
    // km/h, 65 becomes 104, and the largest result, 249, still fits the 0xFF mask.
    std::uint32_t v = q * 5;
    const bool in_mph = (x->speed_code >> 5 & 1) != 0;
    if (wanted_mph && !in_mph)
        v = static_cast<std::uint32_t>(std::uint64_t{v} * 166794847 >> 28);
    else if (!wanted_mph && in_mph)
        v = (v * 1648 / 1024) & 0xFF;
    rte_convert_speed_to_spd_cat_lmt(static_cast<std::uint16_t>(v), wanted_mph != 0,
                                     &speed->category, &speed->sub_limit);
    return 1;
}

void fetch_admin_speed(const MDB_rte_restriction_type* x, RTE_restr_speed_type* speed)
{
    RestrSpeedPair(static_cast<std::uint16_t>((x->speed_code & 0x1F) * 5),
                   static_cast<std::uint8_t>(x->speed_code >> 5 & 1), speed);
}
