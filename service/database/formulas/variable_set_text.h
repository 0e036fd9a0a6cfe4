// Text form of a variable set, shared by its buffer and string writers.
#pragma once

#include <string>

#include "CQbVariableSet.h"

// Each item as NAME=VALUE (the value text of getValueAt with 20 characters:
// nothing when not set or too long), items joined by the separator.
std::string qbVariableSetText(const CQbVariableSet& vars, char separator);
