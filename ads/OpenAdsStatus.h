/*
 * Values for telling OpenAdsShowCallback listeners what became of an app-open ad.
 */
#pragma once

enum class OpenAdsStatus { Show = 0, Close = 1, Failed = 2, Loaded = 3 };
