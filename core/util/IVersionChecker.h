/*
 * Lets callers read a version name and code through one interface.
 */
#pragma once
#include <string>

class IVersionChecker {
 public:
  virtual ~IVersionChecker() = default;
  virtual std::string GetVersionName() = 0;
  virtual int GetVersionCode() = 0;
};
