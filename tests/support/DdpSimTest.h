// A fixture over the stand-in symbol library: loaded, with its controls back to normal before and
// after every case, so that no injected fault outlives the case that set it.
#pragma once

#include <gtest/gtest.h>

#include "DdpSimControls.h"

class DdpSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.loaded());
    sim.reset();
  }
  void TearDown() override { sim.reset(); }

  DdpSimControls sim;
};
