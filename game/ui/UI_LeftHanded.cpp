/*
 * Mirrors a list of UI elements from one side to the other. Awake records each original placement,
 * then Start applies the setting and subscribes so that later changes call Apply again. Apply
 * works from the recorded values, not the current ones, so repeated calls give the same result.
 */
#include "game/ui/UI_LeftHanded.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/utils/SettingUtils.h"

void UI_LeftHanded::Awake() {
    MonoBase::Awake();
    _placements.clear();
    for (const auto& ref : MirrorList) {
        Placement p;
        if (const engine::ui::RectTransform* rt = ref.get())
            p = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->transform().localPosition().x};
        // An empty reference still gets an entry, because Apply pairs the two lists by index.
        _placements.push_back(p);
    }
}

void UI_LeftHanded::Start() {
    Apply();
    SettingUtils::SettingCallback.Add(this, [this] { Apply(); });
}

void UI_LeftHanded::Apply() {
    _isMirrored = SettingUtils::IsLeftHanded();
    for (size_t i = 0; i < MirrorList.size() && i < _placements.size(); ++i) {
        engine::ui::RectTransform* rt = MirrorList[i].get();
        if (!rt) continue;
        const Placement& p = _placements[i];
        // Mirrored, the anchors and the pivot swap ends and the offset from them turns round.
        rt->anchorMin.x = _isMirrored ? 1.0f - p.anchorMax.x : p.anchorMin.x;
        // Each end is computed from the opposite one to keep min below max: anchors 0.1 to 0.3
        // become 0.7 to 0.9.
        rt->anchorMax.x = _isMirrored ? 1.0f - p.anchorMin.x : p.anchorMax.x;
        rt->pivot.x = _isMirrored ? 1.0f - p.pivot.x : p.pivot.x;
        engine::Vec3 position = rt->transform().localPosition();
        position.x = _isMirrored ? -p.x : p.x;
        rt->transform().setLocalPosition(position);
    }
}

void UI_LeftHanded::Register(engine::TypeRegistry& r) {
    r.add<UI_LeftHanded>()
        .field("MirrorList", &UI_LeftHanded::MirrorList)
        .handler("Apply", &UI_LeftHanded::Apply);
}
