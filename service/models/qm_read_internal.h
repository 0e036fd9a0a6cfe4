// The readers of the model-data records of a stream (everything but the
// header and the objects), one per record kind.
#pragma once

#include "qb_engine.h"
#include "qm_model.h"

struct HWND__;
typedef HWND__* HWND;

void qm_read_param(pemlox_datatype* model, qbhandle db, qbrecbuf record);
void qm_read_pen(pemlox_datatype* model, qbhandle db, qbrecbuf record, int id);
void qm_read_material(pemlox_datatype* model, qbhandle db, qbrecbuf record, int id);
void qm_read_variable(pemlox_datatype* model, qbhandle db, qbrecbuf record, int id);
void qm_read_block(pemlox_datatype* model, qbhandle db, qbrecbuf record, int id);
void qm_read_lamp(pemlox_datatype* model, qbhandle db, qbrecbuf record, int id);
void qm_read_font_style(pemlox_datatype* model, qbhandle db, qbrecbuf record, int id);

// A block drawing from its attachment in form 1 (16-byte items) or 0
// (28-byte nodes): the whole attachment must be 4 + item size x count
// bytes. False (the drawing left empty) otherwise.
bool qm_block_drawing(const unsigned char* bytes, long length, int form, gm_model* drawing);

// A new heap model read from an open database, which it closes: the model,
// or null with *error -3 (no database, no header), -4 or -2.
pemlox_datatype* qm_read_from_database(HWND parent, qbhandle db, short* error);
