#pragma once
// What the result board needs of the hunt's three-digit kill counter, which lives with the
// ghost battle: the battle's counter component implements it, and the board finds it on the
// counter's object.
class HuntKillCountDisplay {
 public:
  virtual ~HuntKillCountDisplay() = default;
  virtual void SetNum(int number) = 0;
};
