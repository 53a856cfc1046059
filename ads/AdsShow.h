/*
 * Declares the singleton that picks interstitial occasions by policy, with Type as its
 * configuration and two private fields as the state of the alternating policy.
 */
#pragma once
#include "ads/AdsShowType.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

/// Interstitials at fixed occasions, by one of three policies; every show goes through
/// AdsManager::ShowInter.
class AdsShow : public Brasko::SingletonGame<AdsShow> {
public:
    NR_COMPONENT(AdsShow);

    AdsShowType Type = AdsShowType::Direct;

    void Start() override;
    void ShowInterDirect();
    void ShowInterEvent(bool isWatchAds);
    void ShowInterInterspersed(AdsShowType type, bool isWatchAds);
    // Lifts the lock set by a Direct show; whose turn is next stays as it was.
    void ResetInterspersed() { _isShowInterspersed = false; }

    AdsShowType TypeInterspersed() const { return _typeInterspersed; }
    bool IsShowInterspersed() const { return _isShowInterspersed; }

    static void Register(engine::TypeRegistry& r);

private:
    // Whose turn is next; Start moves it to Event under Interspersed.
    AdsShowType _typeInterspersed = AdsShowType::Direct;
    bool _isShowInterspersed = false;
};
