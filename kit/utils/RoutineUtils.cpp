/*
 * Timed callbacks as coroutines: the by-value parameters live in the coroutine frame across the
 * wait, and clearing the callback releases its captures at once.
 */
#include "kit/utils/RoutineUtils.h"

engine::Routine RoutineUtils::Run(float time, std::function<void()> callback) {
    co_await engine::WaitForSeconds(time);
    if (callback) callback();
    callback = nullptr;
}

engine::Routine RoutineUtils::Run(float time, int index, std::function<void(int)> callback) {
    co_await engine::WaitForSeconds(time);
    if (callback) callback(index);
    callback = nullptr;
}
