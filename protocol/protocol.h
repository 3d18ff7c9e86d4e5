#pragma once
// The typed protocol: one struct per message with its Read and Write, Encode and Decode,
// and the values the messages carry.

#include "protocol/message_table.h"
#include "protocol/protocol_constants.h"
#include "protocol/protocol_message.h"
