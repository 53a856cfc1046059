#pragma once
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kit/base/SingletonGame.h"
#include "kit/ui/PopupBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The kit's yes/no dialog. The operations that return the dialog can be chained:
/// `PopupConfirm::Instance().Show("MESSAGES", "UNLOCK NEW MAP", unlock, nullptr).HideNo()`.
class PopupConfirm : public Brasko::SingletonGame<PopupConfirm> {
public:
    NR_COMPONENT(PopupConfirm);

    engine::Ref<::PopupBase> PopupBase;
    engine::Ref<engine::ui::Text> TxtMessage;
    engine::Ref<engine::ui::Text> TxtTitle;
    engine::Ref<engine::ui::Text> TxtNo;
    engine::Ref<engine::ui::Text> TxtYes;
    engine::Ref<engine::GameObject> ButtonYes;
    engine::Ref<engine::GameObject> ButtonNo;
    std::function<void()> YesCallback;
    std::function<void()> NoCallback;

    /// Opens the dialog; a call that is not given keeps the one stored (none after a Hide).
    PopupConfirm& Show(const std::string& title, const std::string& text, std::function<void()> yes,
                       std::function<void()> no);
    PopupConfirm& HideYes();
    PopupConfirm& HideNo();
    PopupConfirm& EditTextYes(const std::string& text);
    PopupConfirm& EditTextNo(const std::string& text);
    /// Forgets both calls and closes the dialog.
    void Hide();

    void OnClickYes();
    void OnClickNo();
    void OnClickExit();

    static void Register(engine::TypeRegistry& r);
};
