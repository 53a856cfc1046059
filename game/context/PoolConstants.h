#pragma once

/// Names of pooled effect templates.
struct PoolConstants {
    static constexpr const char* Claim = "Effect_Claim";
    static constexpr const char* BloodHit = "Effect_BloodExplosion";
};
