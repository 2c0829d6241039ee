#pragma once

#include "Player.h"

#include <cstdint>
#include <cstring>

// What the searches' keys hold of a standing state: two states with equal keys play on alike.

inline uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The runner's animation changes nothing but its picture, except that it times the end of a hit.
inline int hitUpdates(const Player& runner)
{
    return runner.m_state == Player::PLAYER_HIT ? runner.m_animationFrameCount : 0;
}
