#pragma once
// The real outputs a run asked for (the view and its screenshots, sound, the headset), started
// together and stopped together. The executable reaches this through the outputs module, loaded
// only when one of them is asked for, so that a headless run never loads their libraries.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct OutputRequest {
  bool view = false;  // a window or screenshots
  bool window = false;
  bool sideBySide = false;
  std::filesystem::path captureFolder;  // empty: no screenshots (and sound, if asked, on the device)
  double captureEvery = 10.0;
  bool audio = false;
  bool xr = false;
  std::filesystem::path assetsFolder;
  // The game's render scale and multisample count, read each frame.
  std::function<float()> renderScale;
  std::function<int()> samples;
};

// What a run started; destroying it stops every output. Defined wholly here, so that the
// program, which only holds and destroys it, needs nothing of the module for it.
class Outputs {
 public:
  virtual ~Outputs() = default;
};

// Starts every output the request asks for. False when the run must end (a shader did not
// compile): `error` says why. Whatever else cannot start is a line in `notes` and the run goes
// on without it.
bool StartOutputs(const OutputRequest& request, std::unique_ptr<Outputs>& out, std::vector<std::string>& notes,
                  std::string& error);

// The outputs module's one entry point, found by name.
using StartOutputsFunction = bool (*)(const OutputRequest&, std::unique_ptr<Outputs>&, std::vector<std::string>&,
                                      std::string&);
inline constexpr const char* kStartOutputsSymbol = "broom_start_outputs";

}  // namespace platform
