#pragma once
// Exit services: the LBL exit-services table (LBL 142), records numbered from 1 of 5 bytes
// (4 when the table flags have bit 1), the services of one exit following each other up to a
// record marked last. Statuses: 0, 1 a missing argument or an exit without a last mark inside
// the table, 3 a number outside the table; host read statuses pass through.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct MDB_ex_srvc_type
{
    std::uint32_t number;
    // 22 bits; all ones until read.
    std::uint32_t reference;
    std::uint8_t service_class;
    std::uint8_t service_type;
    std::uint8_t extra;
};

[[nodiscard]] int MDB_get_exit_srvc(MDB_work_area_tag_type* work_area, MDB_ex_srvc_type* service);
// The number of services of the exit whose first service is `first`, its last-marked record
// included.
[[nodiscard]] int MDB_get_n_exit_srvcs(MDB_work_area_tag_type* work_area, std::uint32_t first,
                                       std::uint16_t* count);
