// The texts of the seven result fields.
#pragma once

#include <array>
#include <string>

#include "model/fields.h"
#include "model/records.h"

namespace df {

// In the order of kResultCaptions: optimal fill in litres, maximum height,
// burnout velocity, total flight time, ascent time, fall time, impact velocity.
std::array<std::string, kResultFieldCount> ResultTexts(const TFlightResults& results);

} // namespace df
