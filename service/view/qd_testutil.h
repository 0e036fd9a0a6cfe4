// Shared fixture of the view engine's tests: the module started for the test
// program's own instance and every engine warning collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qd_handle.h"
#include "qd_view.h"

class QdViewTest : public ::testing::Test {
 public:
  // The warnings since the test began.
  static std::vector<std::string> &warnings();

 protected:
  void SetUp() override;
  void TearDown() override;
  // A windowless view released at the end of the test.
  qd_handle_type *windowless(int width, int height);

 private:
  std::vector<qd_handle_type *> handles_;
};
