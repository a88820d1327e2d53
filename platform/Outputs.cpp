#include "platform/Outputs.h"

#include <type_traits>

#include "platform/SoundOutput.h"
#include "platform/ViewOutput.h"
#include "platform/xr/OpenXrRuntime.h"

namespace platform {

namespace {

class StartedOutputs final : public Outputs {
 public:
  // The headset goes first: it draws with the view's renderer.
  ~StartedOutputs() override {
    xr.reset();
    view.reset();
  }
  std::unique_ptr<ViewOutput> view;
  std::unique_ptr<OpenXrRuntime> xr;
};

}  // namespace

bool StartOutputs(const OutputRequest& request, std::unique_ptr<Outputs>& out, std::vector<std::string>& notes,
                  std::string& error) {
  auto outputs = std::make_unique<StartedOutputs>();
  // A headset shows the game through the view's renderer: --xr alone opens it hidden.
  if (request.view || request.xr) {
    ViewSettings vs;
    vs.window = request.window;
    vs.sideBySide = request.sideBySide;
    vs.captureFolder = request.captureFolder;
    vs.captureEvery = request.captureEvery;
    vs.renderScale = request.renderScale;
    vs.samples = request.samples;
    vs.renderer.meshFolder = request.assetsFolder / "meshes";
    vs.renderer.materialTable = request.assetsFolder / "render" / "materials.json";
    std::string why;
    switch (ViewOutput::Start(vs, outputs->view, why)) {
      case ViewOutput::StartResult::Started:
        break;
      case ViewOutput::StartResult::Unavailable:
        notes.push_back(request.view ? "nothing is drawn, the run goes on headless: " + why
                                     : "the headset gets no eye images (no GL view): " + why);
        outputs->view.reset();
        break;
      case ViewOutput::StartResult::Failed:
        error = "the renderer cannot start: " + why;
        return false;
    }
  }
  // Sound on the sound device, or with screenshots into a wave file beside them, mixed in game
  // time. No device is one line and a silent run.
  if (request.audio) {
    SoundSettings ss;
    ss.clipFolder = request.assetsFolder;
    if (!request.captureFolder.empty()) ss.waveFile = request.captureFolder / "sound.wav";
    std::string why;
    if (StartSound(ss, why) == SoundStart::Silent) notes.push_back("no sound, the run goes on silent: " + why);
  }
  // Without a runtime or a headset the simulated one stays.
  if (request.xr) {
    std::string why;
    XrEyeDrawing drawing;
    if (outputs->view) {
      drawing.renderer = &outputs->view->sharedRenderer();
      drawing.samples = request.samples;
    }
    outputs->xr = OpenXrRuntime::Start(why, outputs->view ? &drawing : nullptr);
    if (outputs->xr) outputs->xr->Install();
    else notes.push_back("no headset, the simulated one stays: " + why);
  }
  out = std::move(outputs);
  return true;
}

}  // namespace platform

extern "C" bool broom_start_outputs(const platform::OutputRequest& request, std::unique_ptr<platform::Outputs>& out,
                                    std::vector<std::string>& notes, std::string& error) {
  return platform::StartOutputs(request, out, notes, error);
}

static_assert(std::is_same_v<decltype(&broom_start_outputs), platform::StartOutputsFunction>,
              "the executable calls the entry point through this type");
