/*
 * Translates between state numbers and their texts by exact, case-sensitive comparison.
 */
#include "ADV/adv_ServerState.h"

namespace adv
{
std::string ServerStateName(ServerState_t state)
{
    switch (state)
    {
    case ServerState_t::Draft:
        return "DRAFT";
    case ServerState_t::Active:
        return "ACTIVE";
    case ServerState_t::Archived:
        return "ARCHIVED";
    }
    // Reached for a number that no enumerator has, such as 3; ServerStateFromName would turn this
    // empty text into Active.
    return std::string();
}

ServerState_t ServerStateFromName(const std::string& name)
{
    if (name == "DRAFT")
        return ServerState_t::Draft;
    if (name == "ARCHIVED")
        return ServerState_t::Archived;
    return ServerState_t::Active;
}
} // namespace adv
