/*
 * Defines the process's single game record and settings, and resets both together.
 */
#include "protocol/session.h"

namespace protocol {

GameRecord gameRecord{};
SessionSettings sessionSettings = INITIAL_SETTINGS;

void ResetSession() {
    gameRecord = {};
    sessionSettings = INITIAL_SETTINGS;
}

}  // namespace protocol
