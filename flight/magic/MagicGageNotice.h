#pragma once
// The race's voice and subtitle board (VoiceUIManager, built by the race subsystem) as the
// magic gauge announces a full gauge.
class MagicGageNotice {
 public:
  virtual ~MagicGageNotice() = default;
  virtual void NoticeMagicGageFull(int character) = 0;
};
