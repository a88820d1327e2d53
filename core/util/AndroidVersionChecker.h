#pragma once
// Reads the application package's version from the platform's package information. This
// build has no Android bridge, so the package information is whatever the platform layer
// was given (none: 0 and the empty text).
#include <string>

#include "core/util/IVersionChecker.h"

class AndroidVersionChecker : public IVersionChecker {
 public:
  struct PackageInfo {
    int versionCode = 0;
    std::string versionName;
  };
  static void SetPackageInfo(PackageInfo info) { package_ = std::move(info); }

  std::string GetVersionName() override { return package_.versionName; }
  int GetVersionCode() override { return package_.versionCode; }

 private:
  static inline PackageInfo package_{};
};
