/*
 * Values that UmpCallback sends as the consent step moves along.
 */
#pragma once

enum class UMPStatus { ShowPopup = 0, CanRequestAds = 1, Failed = 2 };
