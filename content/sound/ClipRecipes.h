#pragma once
#include <span>

#include "content/sound/synth/Signal.h"

namespace soundgen {

/// One generated clip: its resource name and the function that synthesises it. Effects come out
/// mono and are levelled to peak at -3 dBFS; music comes out stereo, lower, and loops. Beds and
/// breaths that the game plays in a loop say so.
struct ClipRecipe {
    const char* name;
    bool music;
    Signal (*make)();
    bool loop = false;

    bool loops() const { return music || loop; }
};

std::span<const ClipRecipe> clipRecipes();

Signal makeButtonLow();
Signal makeButtonHigh();
Signal makeOpen();
Signal makeClose();
Signal makePurchase();
Signal makeClaim();

Signal makeGunShot();
Signal makeGunHeavy();
Signal makeGunBlast();
Signal makePunch();
Signal makeGrenadeDrop();
Signal makeExplosion();

Signal makeMonsterCall();
Signal makeMonsterDie();
Signal makeMonsterGrowl();
Signal makeKillSting();

Signal makeIndustryAmbience();
Signal makeLampheadHum();
Signal makeWinterWind();
Signal makeAntleredBreath();
Signal makeQuarryWind();
Signal makeBruteBreath();

Signal makeMenuMusic();
Signal makeGameMusic();

Signal makeDeathRoomAmbience();
Signal makeMazeAmbience();
Signal makeCrawlerBreath();

Signal makeStepAsphalt();
Signal makeStepConcrete();
Signal makeStepGravel();
Signal makeStepTiles();
Signal makeStepSnow();
Signal makeStepMetal();
Signal makeStepGrass();
Signal makeLand();
Signal makeHeartbeat();

Signal makeMonsterMurmur();
Signal makeMonsterSnarl();
Signal makeMonsterStep();
Signal makeMonsterSkitter();

Signal makeCityAmbience();
Signal makeWarehouseAmbience();

}  // namespace soundgen
