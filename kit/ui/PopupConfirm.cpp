/*
 * Fills in and opens a yes/no dialog, then runs the stored call of the button that is pressed.
 * Show turns both buttons on and resets their labels, so HideYes, HideNo and the label edits must
 * come after it. The three click handlers end in Hide, which drops both calls and closes the
 * popup. Texts, buttons and the popup itself are optional: an empty reference is skipped.
 */
#include "kit/ui/PopupConfirm.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace {

void setText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->setText(value);
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

PopupConfirm& PopupConfirm::Show(const std::string& title, const std::string& text, std::function<void()> yes,
                                 std::function<void()> no) {
    if (auto* popup = PopupBase.get()) popup->Show();
    setText(TxtMessage, text);
    setText(TxtTitle, title);
    setActive(ButtonYes, true);
    setActive(ButtonNo, true);
    setText(TxtNo, "No");
    setText(TxtYes, "Yes");
    // An empty argument doesn't clear the stored call: a second Show without a Hide in between,
    // given only `yes`, still has the first one's `no`.
    if (yes) YesCallback = std::move(yes);
    if (no) NoCallback = std::move(no);
    return *this;
}

PopupConfirm& PopupConfirm::HideYes() {
    setActive(ButtonYes, false);
    return *this;
}

PopupConfirm& PopupConfirm::HideNo() {
    setActive(ButtonNo, false);
    return *this;
}

PopupConfirm& PopupConfirm::EditTextYes(const std::string& text) {
    setText(TxtYes, text);
    return *this;
}

PopupConfirm& PopupConfirm::EditTextNo(const std::string& text) {
    setText(TxtNo, text);
    return *this;
}

void PopupConfirm::Hide() {
    // Dropped here so that the next Show, if given no call, doesn't run one left from this dialog.
    YesCallback = nullptr;
    NoCallback = nullptr;
    if (auto* popup = PopupBase.get()) popup->Hide();
}

// The stored call is copied before it runs: it may open the dialog again and replace itself.
void PopupConfirm::OnClickYes() {
    if (auto call = YesCallback) call();
    Hide();
}

// With no stored call the click only closes the dialog.
void PopupConfirm::OnClickNo() {
    if (auto call = NoCallback) call();
    Hide();
}

// Closes without running either call.
void PopupConfirm::OnClickExit() {
    Hide();
}

void PopupConfirm::Register(engine::TypeRegistry& r) {
    r.add<PopupConfirm>()
        .field("PopupBase", &PopupConfirm::PopupBase)
        .field("TxtMessage", &PopupConfirm::TxtMessage)
        .field("TxtTitle", &PopupConfirm::TxtTitle)
        .field("TxtNo", &PopupConfirm::TxtNo)
        .field("TxtYes", &PopupConfirm::TxtYes)
        .field("ButtonYes", &PopupConfirm::ButtonYes)
        .field("ButtonNo", &PopupConfirm::ButtonNo)
        .handler("OnClickYes", &PopupConfirm::OnClickYes)
        .handler("OnClickNo", &PopupConfirm::OnClickNo)
        .handler("OnClickExit", &PopupConfirm::OnClickExit);
}
