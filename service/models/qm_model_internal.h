// Inner functions of the model record shared by the models' files.
#pragma once

#include "qm_model.h"

// The view defaults: applied by init, every reset and before a header is
// read.
void qm_model_view_defaults(pemlox_datatype* model);
// Appends the default font style (1, "Arial", 100, black).
void qm_model_add_default_font_style(pemlox_datatype* model);
// A record that holds the identity.
bool qm_model_valid(const pemlox_datatype* model);
