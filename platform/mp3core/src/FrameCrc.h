#pragma once
#include "mp3core/FrameHeader.h"

#include <cstddef>
#include <cstdint>

namespace pylo::mp3core {

// CRC-16 of a protected frame: the last 16 bits of the header followed by the
// side-information bits (polynomial 0x8005, register starting at 0xFFFF).
// `frame` points at the byte that holds the frame's first bit and `bitOffset`
// (0..7 or more) is that bit's position from frame[0]; the caller guarantees
// that the header, CRC word and side information lie inside the buffer.
uint16_t ComputeFrameCrc(const uint8_t* frame, size_t bitOffset, const FrameHeader& header);

// The CRC word as stored after the header (only meaningful for protected frames).
uint16_t StoredFrameCrc(const uint8_t* frame, size_t bitOffset);

// True when the frame is unprotected or its stored CRC matches.
bool FrameCrcMatches(const uint8_t* frame, size_t bitOffset, const FrameHeader& header);

} // namespace pylo::mp3core
