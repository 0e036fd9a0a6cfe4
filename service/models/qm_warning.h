// Messages of the parametric models: the two warning switches (the models'
// own, for boxes titled "Pemlox", and the formula evaluator's) and the one
// place that shows a box. Both switches are off after loading; the model
// interface's warning-mode function sets them together.
#pragma once

struct HWND__;
typedef HWND__* HWND;

void qm_set_model_warning(short on);
bool qm_model_warnings_on();
// The mode as it was last set.
short qm_model_warning_mode();
void qm_set_fnc_warning(short on);
bool qm_fnc_warnings_on();

// A task-modal box titled "Pemlox" without owner, only while the models'
// warning switch is on.
void qm_model_message(const char* text);

// Shows a task-modal box. Tests set a sink that records the caption and text
// instead of opening a window; null restores the box. Answers the previous.
typedef void (*qm_message_sink)(HWND owner, const char* caption, const char* text);
qm_message_sink qm_set_message_sink(qm_message_sink sink);
void qm_show_message(HWND owner, const char* caption, const char* text);
