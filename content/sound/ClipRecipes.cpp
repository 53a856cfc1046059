#include "content/sound/ClipRecipes.h"

namespace soundgen {

std::span<const ClipRecipe> clipRecipes() {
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
        {"sfx_monster_growl", false, makeMonsterGrowl},
        {"sfx_kill", false, makeKillSting},
        {"sfx_industry_ambience", false, makeIndustryAmbience},
        {"sfx_lamphead_hum", false, makeLampheadHum},
        {"amb_winter_wind", false, makeWinterWind},
        {"sfx_antlered_breath", false, makeAntleredBreath},
        {"mfx_ambience_deathroom", true, makeDeathRoomAmbience},
        {"mfx_ambience_maze", true, makeMazeAmbience},
        {"sfx_crawler_breath", false, makeCrawlerBreath},
        {"sfx_quarry_wind_loop", false, makeQuarryWind},
        {"sfx_brute_breath_loop", false, makeBruteBreath},
    };
    return recipes;
}

}  // namespace soundgen
