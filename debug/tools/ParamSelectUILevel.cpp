/*
 * Finds its text and the flight status once at start, then polls the chosen coefficient each frame
 * and rewrites the label when the value has moved.
 */
#include "debug/tools/ParamSelectUILevel.h"

#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "flight/status/FlightStatusManager.h"

ENGINE_REGISTER_COMPONENT(ParamSelectUILevel)

void ParamSelectUILevel::Fields(engine::Archive& ar) { ar("raceParameter", raceParameter); }

void ParamSelectUILevel::Start() {
  text = engine::Ref<engine::TextMesh>(GetComponent<engine::TextMesh>());
  flightStatusManager = engine::Ref<FlightStatusManager>(engine::FindObjectOfType<FlightStatusManager>());
  LevelChange();
}

void ParamSelectUILevel::Update() { LevelChange(); }

void ParamSelectUILevel::LevelChange() {
  FlightStatusManager* status = flightStatusManager.get();
  // Without a status manager or a text component the label stays as it is; nothing looks for them
  // again after Start.
  if (!status || !text) return;
  float value = 0.0f;
  switch (raceParameter) {
    case RaceParameter::SPD: value = status->baseMaxSpeed; break;
    case RaceParameter::ACC: value = status->baseAcceleration; break;
    case RaceParameter::CTRL: value = status->baseHandling; break;
    case RaceParameter::NON: return;
  }
  // Exact comparison is enough here, since preValue is a plain copy of the value last shown. It
  // spares rebuilding the text in frames without a change.
  if (value == preValue) return;
  text->SetText(engine::ToText(value));
  preValue = value;
}
