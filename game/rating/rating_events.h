// The rate-us panel's button events. They go through the analytics facade,
// reached by its registered type name and operations (FB_CustomBtnEvent for
// the backend only, CustomBtnEvent for both services), so the panel depends
// on nothing of it but those names. Without a facade nothing is sent.
#pragma once

#include <string>

enum class RatingEventServices { BackendOnly, Both };

void SendRatingButtonEvent(const std::string& suffix, RatingEventServices to);
