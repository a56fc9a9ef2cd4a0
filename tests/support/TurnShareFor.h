#pragma once
// The share of the event loop's turns that yielding work may use, set for
// one test and put back to the program's own when the test ends.

#include "model/turnShare.h"

namespace testsupport {

class TurnShareFor {
public:
  explicit TurnShareFor(qint64 ns) { turnshare::setShareNs(ns); }
  ~TurnShareFor() { turnshare::setShareNs(-1); }
  TurnShareFor(const TurnShareFor &) = delete;
  TurnShareFor &operator=(const TurnShareFor &) = delete;
};

} // namespace testsupport
