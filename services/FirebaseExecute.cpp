/*
 * Brings up analytics first and messaging second, once the dependency check reports success. Awake
 * starts the check, and its callback continues in InitializeFirebase. If the host is missing or
 * the check fails, isFirebaseInitialized is not raised, and events that wait for it are dropped.
 */
#include "services/FirebaseExecute.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/host/SdkHost.h"

void FirebaseExecute::Awake() {
    MonoBase::Awake();
    // Comes before the host lookup, so RemoteData exists even without an SDK host.
    InitRemote();
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;  // the check cannot even start: nothing more, silently
    // The callback holds a reference that turns null with the component, since the answer may
    // arrive after its destruction.
    host->analytics().checkAndFixDependencies([self = engine::Ref<FirebaseExecute>(this)](auto status) {
        FirebaseExecute* me = self.get();
        if (!me) return;
        me->dependencyStatus = status;
        if (status == sdk::analytics::DependencyStatus::Available) {
            me->InitializeFirebase();
        } else {
            engine::log::error("Could not resolve all Firebase dependencies: {}",
                               sdk::analytics::dependencyStatusName(status));
        }
    });
}

void FirebaseExecute::InitRemote() {
    RemoteData = std::make_shared<::RemoteData>();
}

void FirebaseExecute::InitializeFirebase() {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    engine::log::info("Enabling data collection.");
    host->analytics().setAnalyticsCollectionEnabled(true);
    engine::log::info("Firebase Messaging Initialized");
    const engine::Ref<FirebaseExecute> self(this);
    message_ = host->messaging().subscribeMessageReceived([self](const auto& m) {
        if (auto* me = self.get()) me->OnMessageReceived(m);
    });
    token_ = host->messaging().subscribeTokenReceived([self](const auto& t) {
        if (auto* me = self.get()) me->OnTokenReceived(t);
    });
    // Raised last, after collection is enabled and both subscriptions are made.
    isFirebaseInitialized = true;
}

void FirebaseExecute::Register(engine::TypeRegistry& r) {
    r.add<FirebaseExecute>();
}
