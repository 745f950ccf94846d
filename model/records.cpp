#include "model/records.h"

namespace df {

TRocketParameters RocketParameters;
TFlightResults FlightResults;

} // namespace df
