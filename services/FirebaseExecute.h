#pragma once
#include <memory>

#include "kit/base/SingletonGame.h"
#include "kit/utils/CallbackList.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/core/Signal.h"
#include "sdk/messaging/Messaging.h"
#include "services/RemoteData.h"

namespace engine {
class TypeRegistry;
}

/// Starts analytics and messaging: checks that the analytics SDK can run, enables its data
/// collection, subscribes to messaging, then raises the process-wide start-up flag.
class FirebaseExecute : public Brasko::SingletonGame<FirebaseExecute> {
public:
    NR_COMPONENT(FirebaseExecute);

    sdk::analytics::DependencyStatus dependencyStatus = sdk::analytics::DependencyStatus::UnavailableOther;
    /// True once analytics has started; read by the analytics events.
    static inline bool isFirebaseInitialized = false;
    /// Remote seconds of the interstitial pause; nothing in this game raises it.
    Brasko::CallbackList<int> OnTimeCappingInter;
    static inline std::shared_ptr<::RemoteData> RemoteData;

    void Awake() override;
    void InitRemote();
    void InitializeFirebase();
    virtual void OnMessageReceived(const sdk::messaging::MessageReceivedEvent& /*message*/) {}
    virtual void OnTokenReceived(const sdk::messaging::TokenReceivedEvent& /*token*/) {}

    static void Register(engine::TypeRegistry& r);

private:
    sdk::Connection message_;
    sdk::Connection token_;
};
