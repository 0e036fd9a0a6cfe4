/*
 * An empty database test; it only has to compile and link against the session header.
 */
#include <gtest/gtest.h>
#include "hc_session.h"
TEST(Database, Placeholder) {}
