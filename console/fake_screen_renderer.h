// A ScreenRenderer for tests: it draws nothing and counts what it was asked to do.
#pragma once

#include "console/screen_console.h"
#include "console/screen_model.h"

namespace dados {

// A ScreenRenderer that records what it was asked to do.
class FakeScreenRenderer : public ScreenRenderer {
 public:
  void draw(const ScreenModel&) override { ++draws_; }
  void beep() override { ++beeps_; }
  void release() override { ++releases_; }
  void reclaim() override { ++reclaims_; }

  int draws() const { return draws_; }
  int beeps() const { return beeps_; }
  int releases() const { return releases_; }
  int reclaims() const { return reclaims_; }

 private:
  int draws_ = 0;
  int beeps_ = 0;
  int releases_ = 0;
  int reclaims_ = 0;
};

}  // namespace dados
