#pragma once
#include <optional>

/// Seam to the saved record's ad-removal flag (`IsRemoveAds` of `KeloConfig`, held by
/// `KeloSave`). Until the save store is on this branch it reads `Override`, else false.
struct SavedAdsFlag {
    static bool IsRemoveAds() { return Override.value_or(false); }
    /// Set by tests (and by the save store's integration until it replaces this seam).
    static inline std::optional<bool> Override;
};
