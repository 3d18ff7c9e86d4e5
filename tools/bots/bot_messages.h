#pragma once
// The protocol as a bot uses it, and what the client shows for a "disconnectOrder" code,
// shortened to one line.

#include <cstdint>

#include "protocol/protocol.h"

const char* DisconnectCodeText(int32_t code);
