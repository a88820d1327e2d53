/*
 * Searches hierarchies, formats race times and does small lookups. The child searches flatten all
 * descendants with GetChildren and then scan that list in order, so the starting object itself is
 * not considered. The time texts first pass through ShowableSeconds, are then split with integer
 * arithmetic, and get their padding from TwoDigits.
 */
#include "core/util/Util.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/render/Renderer.h"

using namespace engine;

const std::array<std::string, 26> Util::alphabetArray = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                         "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                         "s", "t", "u", "v", "w", "x", "y", "z"};

std::string& Util::StringBuilderPool() {
  // Built once on first use; later calls empty the same string, so a reference from an earlier
  // call sees its text vanish.
  static std::string sb = [] {
    std::string s;
    s.reserve(1000);
    return s;
  }();
  sb.clear();
  return sb;
}

// Appends without emptying the list, which lets the recursion fill one vector; callers wanting
// only this object's descendants must pass an empty one.
void Util::GetChildren(GameObject* obj, std::vector<GameObject*>& into) {
  if (!obj) return;
  for (Transform* c : obj->transform()->children()) {
    into.push_back(c->gameObject());
    GetChildren(c->gameObject(), into);
  }
}

GameObject* Util::GetObjectInAllChildren(GameObject* obj, const std::string& name) {
  std::vector<GameObject*> all;
  GetChildren(obj, all);
  for (GameObject* g : all)
    if (g->name() == name) return g;
  return nullptr;
}

std::vector<GameObject*> Util::GetObjectArrayInAllChildren(GameObject* obj, const std::string& name) {
  std::vector<GameObject*> all, out;
  GetChildren(obj, all);
  for (GameObject* g : all)
    if (g->name() == name) out.push_back(g);
  return out;
}

GameObject* Util::GetObjectWithARendererInAllChildrenBy(GameObject* obj) {
  std::vector<GameObject*> all;
  GetChildren(obj, all);
  for (GameObject* g : all)
    if (g->GetComponent<Renderer>()) return g;
  return nullptr;
}

void Util::ToDisableObject(const std::string& name) {
  if (GameObject* g = GameObject::Find(name)) g->SetActive(false);
}

std::vector<Ref<GameObject>> Util::GetObjectsFindWithTag(const std::string& tag) {
  std::vector<Ref<GameObject>> out;
  ForEachObjectInScenes(true, [&](GameObject* g) {
    if (g->CompareTag(tag)) out.emplace_back(g);
    return true;
  });
  return out;
}

namespace {

// floor(s * 100) with s taken as a decimal of 7 significant digits, as the time display
// always did it (12.29 gives 1229, where binary arithmetic would give 1228).
long long HundredthsOf(float s) {
  // The text of an infinity or NaN has no exponent to parse below.
  if (!std::isfinite(s)) return 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(s));  // d.dddddde±XX
  std::string text(buf);
  bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  long long mantissa = 0;
  // Skips the decimal point, so 1.229000 is collected as 1229000.
  for (char c : text.substr(0, text.find('e')))
    if (c >= '0' && c <= '9') mantissa = mantissa * 10 + (c - '0');
  int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  // The mantissa carries six decimals, hence the -6; the +2 turns seconds into hundredths. 12.29
  // prints as 1.229000e+01, so shift is 1 - 6 + 2 = -3 and 1229000 / 1000 gives 1229.
  int shift = exponent - 6 + 2;  // value * 100 = mantissa * 10^shift
  long long result;
  bool exact = true;
  if (shift >= 0) {
    result = mantissa;
    for (int i = 0; i < shift && result < (1LL << 50); ++i) result *= 10;
  } else {
    long long div = 1;
    // The bound stops div at 10^16, before it can overflow; a seven-digit mantissa divided by that
    // is already 0, so tiny times still come out right.
    for (int i = 0; i < -shift && div < (1LL << 50); ++i) div *= 10;
    result = mantissa / div;
    exact = mantissa % div == 0;
  }
  // Integer division dropped the remainder, so an inexact negative goes one lower: -0.125 gives 12
  // with a remainder, then -13.
  if (negative) result = exact ? -result : -result - 1;  // floor towards minus infinity
  return result;
}

// Drops the sign and keeps the last two digits, so -5 gives "05".
std::string TwoDigits(long long v) {
  v = std::llabs(v) % 100;
  char buf[4] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10), 0, 0};
  return buf;
}

// A time the clock can show: a value that is not a number reads as zero, one beyond the
// clock's range as its end (the conversions below would otherwise overflow). Both warn, since
// a race time like that is a fault upstream.
float ShowableSeconds(float seconds, const char* op) {
  // At this limit the hundredths reach only 1e14, well within long long.
  constexpr float kLimit = 1e12f;
  if (std::isnan(seconds)) {
    Debug::LogWarning(std::string("Util.") + op + ": the time is not a number; shown as zero");
    return 0.0f;
  }
  if (std::fabs(seconds) > kLimit) {
    Debug::LogWarning(std::string("Util.") + op + ": the time " + std::to_string(seconds) +
                      " is beyond the clock; shown at its end");
    return seconds > 0 ? kLimit : -kLimit;
  }
  return seconds;
}

}  // namespace

std::string Util::SecondsToMMSSWithMillisecond(float seconds) {
  seconds = ShowableSeconds(seconds, "SecondsToMMSSWithMillisecond");
  long long whole = static_cast<long long>(seconds);  // toward zero
  long long hundredths = HundredthsOf(seconds) % 100;
  // 83.456 has 83 whole seconds and 45 hundredths, 8345 in total, which splits into 1 minute, 23
  // seconds and 45: "01:23.45".
  long long totalCentis = whole * 100 + hundredths;
  long long minutes = (totalCentis / 6000) % 60;
  long long secs = (totalCentis / 100) % 60;
  long long centis = totalCentis % 100;
  return TwoDigits(minutes) + ":" + TwoDigits(secs) + "." + TwoDigits(centis);
}

// The fraction is cut, not rounded: 75.9 gives "01:15".
std::string Util::SecondsToMMSSNoMillisecond(float seconds) {
  seconds = ShowableSeconds(seconds, "SecondsToMMSSNoMillisecond");
  long long whole = static_cast<long long>(seconds);
  return TwoDigits((whole / 60) % 60) + ":" + TwoDigits(whole % 60);
}

std::string Util::AddOrdinal(int n) {
  std::string digits = std::to_string(n);
  if (n <= 0) return digits;
  int lastTwo = n % 100;
  // These take "th" although their last digit would choose otherwise. Testing two digits covers
  // 111 as well, while 21 falls through to "21st".
  if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13) return digits + "th";
  switch (n % 10) {
    case 1: return digits + "st";
    case 2: return digits + "nd";
    case 3: return digits + "rd";
    default: return digits + "th";
  }
}

// Compares the whole text, so a capital or a longer text gets 9999.
int Util::Alphabet2Int(const std::string& text) {
  for (size_t i = 0; i < alphabetArray.size(); ++i)
    if (alphabetArray[i] == text) return static_cast<int>(i);
  return 9999;
}

bool Util::IsPositionInRight(GameObject* obj, Vector3 worldPosition) {
  Vector3 dir = worldPosition - obj->transform()->position();
  // Undoing the object's rotation measures x along its own right axis; a point exactly on the
  // dividing plane gives 0 and counts as not right.
  Vector3 local = Quaternion::Inverse(obj->transform()->rotation()) * dir;
  return local.x > 0;
}
