/*
 * Ties each clip's resource name to the function that synthesises it, in one constant table.
 * Reading the table renders nothing, since a row holds just a function pointer; the work happens
 * when a caller runs its make.
 */
#include "content/sound/ClipRecipes.h"

namespace soundgen {

// The span views storage that lasts until the program ends, so callers may keep it, and later
// calls return the same rows.
std::span<const ClipRecipe> clipRecipes() {
    // Must stay static, or the returned span would dangle. A row without a fourth value gets loop
    // = false, yet loops() still holds for music: mfx_menu loops through its music flag, amb_city
    // through its loop flag, and sfx_crawler_breath has neither, so it plays as a one-shot.
    static const ClipRecipe recipes[] = {
        {"mfx_menu", true, makeMenuMusic},
        {"mfx_music_game", true, makeGameMusic},
        {"sfx_button_low", false, makeButtonLow},
        {"sfx_button_high", false, makeButtonHigh},
        {"sfx_open", false, makeOpen},
        {"sfx_close", false, makeClose},
        {"sfx_purchase", false, makePurchase},
        {"sfx_claim", false, makeClaim},
        {"sfx_gun_shot", false, makeGunShot},
        {"sfx_gun_heavy", false, makeGunHeavy},
        {"sfx_gun_blast", false, makeGunBlast},
        {"sfx_punch", false, makePunch},
        {"sfx_grenade_drop", false, makeGrenadeDrop},
        {"sfx_explosion", false, makeExplosion},
        {"sfx_scp", false, makeMonsterCall},
        {"sfx_scp_die", false, makeMonsterDie},
        {"sfx_monster_growl", false, makeMonsterGrowl, true},
        {"sfx_kill", false, makeKillSting},
        {"sfx_industry_ambience", false, makeIndustryAmbience, true},
        {"sfx_lamphead_hum", false, makeLampheadHum, true},
        {"amb_winter_wind", false, makeWinterWind, true},
        {"sfx_antlered_breath", false, makeAntleredBreath, true},
        {"mfx_ambience_deathroom", true, makeDeathRoomAmbience},
        {"mfx_ambience_maze", true, makeMazeAmbience},
        {"sfx_crawler_breath", false, makeCrawlerBreath},
        {"sfx_quarry_wind_loop", false, makeQuarryWind, true},
        {"sfx_brute_breath_loop", false, makeBruteBreath, true},
        {"sfx_step_asphalt", false, makeStepAsphalt},
        {"sfx_step_concrete", false, makeStepConcrete},
        {"sfx_step_gravel", false, makeStepGravel},
        {"sfx_step_tiles", false, makeStepTiles},
        {"sfx_step_snow", false, makeStepSnow},
        {"sfx_step_metal", false, makeStepMetal},
        {"sfx_step_grass", false, makeStepGrass},
        {"sfx_land", false, makeLand},
        {"sfx_heartbeat", false, makeHeartbeat},
        {"sfx_monster_murmur", false, makeMonsterMurmur},
        {"sfx_monster_snarl", false, makeMonsterSnarl},
        {"sfx_monster_step", false, makeMonsterStep},
        {"sfx_monster_skitter", false, makeMonsterSkitter},
        {"amb_city", false, makeCityAmbience, true},
        {"amb_warehouse", false, makeWarehouseAmbience, true},
    };
    // The span takes its length from the array, so a new row needs no count changed.
    return recipes;
}

}  // namespace soundgen
