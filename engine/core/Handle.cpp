/*
 * Gives each Handled instance a table slot and a serial on construction, and on destruction
 * empties the slot and stacks its index for reuse.
 */
#include "engine/core/Handle.h"

namespace engine {
namespace detail {
std::vector<HandleSlot> gHandleSlots;
namespace {
std::vector<uint32_t> gFreeSlots;
uint32_t gNextSerial = 1;
}  // namespace
}  // namespace detail

Handled::Handled(bool isObject) : isObject_(isObject) {
    using namespace detail;
    serial_ = gNextSerial++;
    // Serial 0 marks an empty slot and an unset Ref, so it is skipped.
    if (gNextSerial == 0) gNextSerial = 1;
    if (!gFreeSlots.empty()) {
        index_ = gFreeSlots.back();
        gFreeSlots.pop_back();
    } else {
        index_ = static_cast<uint32_t>(gHandleSlots.size());
        gHandleSlots.emplace_back();
    }
    gHandleSlots[index_] = {this, serial_};
}

Handled::~Handled() {
    using namespace detail;
    gHandleSlots[index_] = {nullptr, 0};
    gFreeSlots.push_back(index_);
}

}  // namespace engine
