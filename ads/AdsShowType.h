/*
 * Serves as the configured policy and, for Direct and Event, as the occasion a caller reports.
 */
#pragma once

enum class AdsShowType { Direct = 0, Event = 1, Interspersed = 2 };
