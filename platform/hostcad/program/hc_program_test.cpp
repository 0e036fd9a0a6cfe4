#include <gtest/gtest.h>
TEST(HostProgram, Placeholder) {}
