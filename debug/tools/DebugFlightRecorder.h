#pragma once
// Marks where a development scene would record flights; it records nothing itself (the
// tools/flight_samples program and the tests write flights with FlightData::ToStream).
#include "engine/Component.h"

class DebugFlightRecorder : public engine::Component {};
