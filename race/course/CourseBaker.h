#pragma once
// Bakes a race map document with the course graph's own baking operations: the pass points'
// fields from their object names, their distances to the goal (names and fields), the
// branch marks of section ends, and a check of the map's route weights. The course tools
// run it over the generated map documents; tests run it to show the stored documents are
// baked.
#include <string>
#include <vector>

class CourseBaker {
 public:
  struct Result {
    bool ok = false;
    // The baked document text (the input's objects with the baked pass point names and
    // fields), in the course documents' layout.
    std::string document;
    std::vector<std::string> messages;
  };

  // Bakes one document. The route-weight assets it names are read from the assets folder.
  static Result BakeDocument(const std::string& sceneName, const std::string& documentText);
  // The layout of course documents: two-space indents, short arrays and small objects on
  // one line, a final newline.
  static std::string Layout(const std::string& jsonText);
};
