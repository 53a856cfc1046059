/*
 * Supplies wall-clock time from one replaceable process-wide source, falling back to the system
 * clock; destroying a Manual clears the source, whatever was installed before.
 */
#include "engine/core/Clock.h"

namespace engine::clock {
namespace {
std::function<TimePoint()>& source() {
    static std::function<TimePoint()> s;
    return s;
}
}  // namespace

TimePoint now() {
    return source() ? source()() : std::chrono::system_clock::now();
}

void setSource(std::function<TimePoint()> s) {
    source() = std::move(s);
}

Manual::Manual(TimePoint start) : now_(start) {
    setSource([this] { return now_; });
}

Manual::~Manual() {
    setSource({});
}

}  // namespace engine::clock
