/*
 * Turns the current pose of a model into a worksheet line and appends it to a file.
 * CopyCharacterPose collects the bones, ExportCSVData has Line build the text, converts it and
 * writes it. The checks on model, name and encoding all come before the file is opened, since
 * opening for append would already create a missing file.
 */
#include "debug/pose/HumanoidMotionExporter.h"

#include <iconv.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(HumanoidMotionExporter)

namespace pose {
namespace {
// Converts the whole text with a single iconv call; an unknown encoding, an invalid character or
// leftover input gives nullopt instead of partial text.
std::optional<std::string> Convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // iconv takes a pointer to non-const input, so it works on a copy.
  std::vector<char> in(text.begin(), text.end());
  // Room for four output bytes per input byte plus 8, so 10 bytes of input get 48.
  std::string out(text.size() * 4 + 8, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  // outLeft counts the bytes iconv did not fill; cutting them off removes the zero padding.
  out.resize(out.size() - outLeft);
  return out;
}
}  // namespace

std::optional<std::string> ToShiftJis(const std::string& utf8) { return Convert(utf8, "SHIFT_JIS", "UTF-8"); }
std::optional<std::string> FromShiftJis(const std::string& sjis) { return Convert(sjis, "UTF-8", "SHIFT_JIS"); }
}  // namespace pose

namespace {
void Error(const std::string& what) { engine::Debug::LogError("HumanoidMotionExporter: " + what); }
}  // namespace

void HumanoidMotionExporter::Fields(engine::Archive& ar) {
  ar("CharacterModel", CharacterModel);
  ar("ID_NUMBER", ID_NUMBER);
  ar("motionName", motionName);
}

bool HumanoidMotionExporter::CopyCharacterPose() {
  anim = engine::Ref<engine::Animator>(CharacterModel ? CharacterModel->GetComponent<engine::Animator>() : nullptr);
  if (!anim) {
    Error("the character model has no animator; nothing is written");
    return false;
  }
  // Clears the bones of an earlier model, so a failed search cannot leave a mix of two.
  bones = {};
  for (size_t i = 0; i < pose::kBoneCount; ++i) {
    engine::Transform* t = anim->GetBoneTransform(pose::Bones()[i].bone);
    if (!t) {
      Error(std::string("the model has no bone ") + pose::Bones()[i].cell + "; nothing is written");
      return false;
    }
    bones[i] = engine::Ref<engine::Transform>(t);
  }
  return ExportCSVData();
}

std::optional<std::string> HumanoidMotionExporter::Line() const {
  // A "," or a line break would move every cell after it out of its column.
  if (motionName.find_first_of(",\r\n") != std::string::npos) {
    Error("the pose name \"" + motionName + "\" holds a \",\" or a line break; nothing is written");
    return std::nullopt;
  }
  std::string line = std::to_string(ID_NUMBER) + "," + motionName;
  for (size_t i = 0; i < pose::kBoneCount; ++i) {
    engine::Transform* t = bones[i].get();
    if (!t) {
      Error(std::string("no bone ") + pose::Bones()[i].cell + "; nothing is written");
      return std::nullopt;
    }
    line += "," + pose::FormatCell(t->localRotation(), t->localPosition());
  }
  return line;
}

// Works on the bones already found; called before CopyCharacterPose, it stops in Line at the first
// empty bone.
bool HumanoidMotionExporter::ExportCSVData() {
  std::optional<std::string> line = Line();
  if (!line) return false;
  std::optional<std::string> encoded = pose::ToShiftJis(*line + "\n");
  if (!encoded) {
    Error("the pose name \"" + motionName + "\" has a character Shift_JIS cannot write; nothing is written");
    return false;
  }
  if (exportPath.empty()) {
    Error("no export file");
    return false;
  }
  // A folder that cannot be created is not reported here; the stream then fails to open and the
  // check after close catches it.
  std::error_code ec;
  if (exportPath.has_parent_path()) std::filesystem::create_directories(exportPath.parent_path(), ec);
  // Binary mode keeps the line break as the single byte that was encoded.
  std::ofstream out(exportPath, std::ios::binary | std::ios::app);
  out.write(encoded->data(), static_cast<std::streamsize>(encoded->size()));
  // Closing flushes the buffered bytes, so the stream is tested only afterwards to catch a late
  // write error too.
  out.close();
  if (!out) {
    Error("cannot write " + exportPath.string());
    return false;
  }
  engine::Debug::Log("HumanoidMotionExporter: pose " + std::to_string(ID_NUMBER) + " written to " + exportPath.string());
  return true;
}
