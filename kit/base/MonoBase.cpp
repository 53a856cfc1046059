/*
 * Records an object's pose in Awake so that the reset methods can restore world position, local
 * position or scale separately.
 */
#include "kit/base/MonoBase.h"

#include "engine/core/TypeRegistry.h"

namespace Brasko {

// An override must call this, or trans stays null and the resets use the default values.
void MonoBase::Awake() {
    trans = &transform();
    BeginPosition = trans->position();
    BeginLocalPosition = trans->localPosition();
    BeginScale = trans->localScale();
}

void MonoBase::SetActive(bool status) {
    gameObject().setActive(status);
}

void MonoBase::ResetPositionToBegin() {
    transform().setPosition(BeginPosition);
}

void MonoBase::ResetLocalPositionToBegin() {
    transform().setLocalPosition(BeginLocalPosition);
}

void MonoBase::ResetScale() {
    transform().setLocalScale(BeginScale);
}

void MonoBase::Register(engine::TypeRegistry& r) {
    r.add<MonoBase>();
}

}  // namespace Brasko
