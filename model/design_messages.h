#pragma once
// Message forms of a design: the raw 2060 bytes, and the upload in pieces (the header
// values, then ten chunks of ten parts). The callers write the message id first.

#include <cstdint>

#include "model/pet_design.h"
#include "net/net_message.h"

constexpr int kDesignChunkCount = 10;
constexpr int kPartsPerChunk = kDesignPartCount / kDesignChunkCount;

// The design's 2060 bytes as they are.
void WriteDesignRaw(NetMessage& message, const PetDesign& design);
// Reads 2060 bytes; on success the name is terminated within its field. A short
// message fails and leaves design unchanged.
bool ReadDesignRaw(NetMessage& message, PetDesign& design);

// "getStartTemplate": int32 slot, value A, value B, value C (as float bits), int32 offset value.
struct DesignHeaderFields {
    int32_t slot_ = 0;
    float valueA_ = 0.0f;
    float valueB_ = 0.0f;
    float valueC_ = 0.0f;
    int32_t offsetValue_ = 0;
};
void WriteDesignHeader(NetMessage& message, int32_t slot, const PetDesign& design);
bool ReadDesignHeader(NetMessage& message, DesignHeaderFields& header);

// A saved header: owner, name (at most 24 characters), slot marker = slot limited to 0-7,
// values A, B and C limited to 0-10 (a value that is not a number becomes 0), offset
// value limited to -1000 to 1000.
void ApplyDesignHeader(PetDesign& design, const DesignHeaderFields& header, int32_t owner, const char* displayName);

// "getMoreTemplate": ten parts (200 bytes raw), int32 slot, int32 chunk 0-9; chunk k
// holds parts 10k to 10k + 9.
struct DesignChunk {
    PetDesignPart parts_[kPartsPerChunk] = {};
    int32_t slot_ = 0;
    int32_t chunk_ = 0;
};
void WriteDesignChunk(NetMessage& message, const PetDesign& design, int32_t slot, int32_t chunk);
bool ReadDesignChunk(NetMessage& message, DesignChunk& chunk);
// Replaces the chunk's ten parts (chunk number limited to 0-9). The receiver applies the
// bounds rule to the whole design afterwards.
void ApplyDesignChunk(PetDesign& design, const DesignChunk& chunk);
