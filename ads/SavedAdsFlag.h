#pragma once
#include "game/saved/KeloSave.h"

/// The saved record's ad-removal flag, as the ads read it (off while no record is loaded).
struct SavedAdsFlag {
    static bool IsRemoveAds() { return KeloSave::KeloConfig && KeloSave::KeloConfig->IsRemoveAds; }
};
