// Shared fixture of the view engine's tests: the module started for the test
// program's own instance and every engine warning collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qd_handle.h"
#include "qd_view.h"
#include "win32.h"

class QdViewTest : public ::testing::Test {
 public:
  // The warnings since the test began.
  static std::vector<std::string> &warnings();

 protected:
  void SetUp() override;
  // A 100 x 100 windowless view with scale 1 and view (0, 0) at pixel
  // (50, 50).
  qd_handle_type *unitView();
  void TearDown() override;
  // A windowless view released at the end of the test.
  qd_handle_type *windowless(int width, int height);

 private:
  std::vector<qd_handle_type *> handles_;
};

const COLORREF kQdWhite = RGB(255, 255, 255);

// A test with a hidden popup parent window for view windows.
class QdParentWindowTest : public QdViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND parent_ = nullptr;
};

// A white 100 x 100 bitmap selected into a memory DC.
class QdBitmap {
 public:
  QdBitmap();
  ~QdBitmap();
  QdBitmap(const QdBitmap &) = delete;
  QdBitmap &operator=(const QdBitmap &) = delete;
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Appends a node (z 0) to a model.
void qdAppendNode(gm_model *model, short kind, short attr, double x, double y);
// Adds the model as an object at the origin whose picture is the model
// itself (as the regeneration of a plan view leaves a line picture); the id.
int qdAddPicture(qd_handle_type *handle, const gm_model *model);
