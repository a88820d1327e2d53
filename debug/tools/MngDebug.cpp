/*
 * Counts the steps asked for in a frame, then runs DoNext for each, which moves to the following
 * line and sends it to the window manager.
 */
#include "debug/tools/MngDebug.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/input/Keyboard.h"

ENGINE_REGISTER_COMPONENT(MngDebug)

void MngDebug::Fields(engine::Archive& ar) {
  ar("mng", mng);
  ar.Records("dbg", dbg);
  ar("next", next);
}

void MngDebug::Update() {
  int steps = 0;
  if (next) {
    // Cleared as it is read, so setting it once gives one step.
    next = false;
    ++steps;
  }
  if (engine::Application::IsDebugBuild() && engine::Keyboard::GetKeyDown(engine::KeyCode::Space)) ++steps;
  for (int i = 0; i < steps; ++i) DoNext();
}

void MngDebug::DoNext() {
  if (dbg.empty()) return;
  // Starting from -1, three lines run 0, 1, 2, 0. The index moves before the checks below, so a
  // line without a position is passed on the next step.
  current = (current + 1) % static_cast<int>(dbg.size());
  const AdvDebug& line = dbg[static_cast<size_t>(current)];
  if (!mng) {
    engine::Debug::LogError("MngDebug: no speech-window manager");
    return;
  }
  if (!line.position) {
    engine::Debug::LogError("MngDebug: line " + std::to_string(current) + " has no position");
    return;
  }
  mng->SetNewData(line.id, line.position->position(), SpeakerName, line.text);
}
