/*
 * Test helpers that turn nodes, points, models and coordinate systems into short texts, build
 * nodes, change the point tolerance and run the shared fixtures. GmKernelTest resets the kernel
 * module before and after each test. It sends kernel warnings into one static list, which each
 * SetUp empties. GmModelTest also frees its two models, and gmExpectWrites runs each writer on a
 * new empty model.
 */
#include "gm_testutil.h"

#include <stdio.h>

#include <cmath>

#include "gm_model.h"
#include "gm_settings.h"

namespace {

std::string numText(double v) {
  char buf[40];
  // -0.0 compares equal to 0.0, so the ternary turns it into +0 and it prints as "0". %.15g keeps
  // 15 significant digits, so 0.1+0.2 prints as 0.3.
  snprintf(buf, sizeof buf, "%.15g", v == 0.0 ? 0.0 : v);
  return buf;
}

std::string triple(double x, double y, double z) {
  return "(" + numText(x) + "," + numText(y) + "," + numText(z) + ")";
}

// A function-local static, built on first use and shared by every test; SetUp clears it.
std::vector<std::string> &capturedWarnings() {
  static std::vector<std::string> w;
  return w;
}

void captureWarning(const char *text) { capturedWarnings().push_back(text); }

}  // namespace

std::string gmNodeText(const gm_node &n) {
  return std::to_string(n.kind) + "/" + std::to_string(n.attr) + " " + triple(n.x, n.y, n.z);
}

std::string gmNodeBytes(const gm_node &n, int from, int count) {
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&n);
  std::string s;
  // Stops at the end of the node, so a range that runs past sizeof n is cut short.
  for (int i = from; i < from + count && i < static_cast<int>(sizeof n); ++i) {
    char buf[4];
    snprintf(buf, sizeof buf, "%02X", bytes[i]);
    if (!s.empty()) s += " ";
    s += buf;
  }
  return s;
}

std::string gmModelTextRounded(const gm_model &m) {
  // Rounds to 9 decimals: 6.12323399573677e-17 becomes 0. A value like -1e-12 rounds to -0, which
  // numText prints as 0.
  auto r = [](double v) { return std::round(v * 1e9) / 1e9; };
  std::string s;
  for (int i = 0; i < m.count; ++i) {
    const gm_node &n = m.nodes[i];
    if (i) s += "; ";
    s += gmNodeText(gmNode(n.kind, n.attr, r(n.x), r(n.y), r(n.z)));
  }
  return s;
}

std::string gmPointText(const gm_point &p) { return triple(p.x, p.y, p.z); }

std::string gmModelText(const gm_model &m) {
  std::string s;
  for (int i = 0; i < m.count; ++i) {
    if (i) s += "; ";
    s += gmNodeText(m.nodes[i]);
  }
  return s;
}

std::string gmPointsText(const gm_point *pts, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + gmPointText(pts[i]);
  return s;
}

std::string gmCsText(const gm_cs &cs) {
  std::string s;
  const char *names[] = {"x", "y", "z", "o"};
  for (int c = 0; c < 4; ++c)
    s += std::string(names[c]) + triple(cs.m[0][c], cs.m[1][c], cs.m[2][c]) + " ";
  s += "w(" + numText(cs.m[3][0]) + "," + numText(cs.m[3][1]) + "," + numText(cs.m[3][2]) + "," +
       numText(cs.m[3][3]) + ")";
  return s;
}

gm_node gmNode(short kind, short attr, double x, double y, double z) {
  gm_node n;
  n.kind = kind;
  n.attr = attr;
  n.x = x;
  n.y = y;
  n.z = z;
  return n;
}

void setPointTolerance(double t) {
  gm_tolerances tol;
  // Reads every tolerance first, so that writing them back changes only equpoint.
  gm_tolerances_get(&tol);
  tol.equpoint = t;
  gm_tolerances_set(&tol);
}

void GmKernelTest::SetUp() {
  Gm::initRuvekModule();
  warnings().clear();
  gm_set_warning_callback_fnc(captureWarning);
}

void GmKernelTest::TearDown() { Gm::initRuvekModule(); }

std::vector<std::string> &GmKernelTest::warnings() { return capturedWarnings(); }

void GmModelTest::TearDown() {
  gm_model_release(&src);
  gm_model_release(&out);
  GmKernelTest::TearDown();
}

void GmModelTest::load(const std::vector<gm_node> &nodes) {
  gm_model_release(&src);
  gm_model_release(&out);
  // Results of appends are not checked here.
  for (const gm_node &n : nodes) gm_model_append_node(&src, &n);
}

void gmExpectWrites(const std::vector<GmWriteCase> &cases) {
  for (const GmWriteCase &c : cases) {
    gm_model m = {};
    EXPECT_EQ(c.write(&m), c.code) << c.what;
    EXPECT_EQ(gmModelTextRounded(m), c.dump) << c.what;
    gm_model_release(&m);
  }
}
