// Messages of the formula evaluator: shown in a message box only while the
// evaluator's own warning mode and the engine's warning mode are both on.
#pragma once

#include <string>

struct HWND__;
typedef HWND__* HWND;

// The box text: the first line cut to 90 characters, then, when the second
// line is given and not empty, "\r\n" and the second line cut to 90.
std::string fncMessageText(const char* first, const char* second);

// Shows the message when both warning modes are on.
void fncMessage(HWND owner, const char* first, const char* second = nullptr);

// Whether a message would be shown now.
bool fncWarningsOn();

// Where shown messages go: a task-modal box captioned "Pemlox Function
// Evaluator" unless another sink is set (tests record the text instead of
// opening a window). Answers the previous sink; null restores the box.
typedef void (*FncMessageSink)(HWND owner, const char* text);
FncMessageSink fncSetMessageSink(FncMessageSink sink);
