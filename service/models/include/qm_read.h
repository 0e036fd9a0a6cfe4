// Reading a parametric model from a TILSAOSTREAM model stream.
//
// Contract
// - qm_read_records reads the records of an open database (loaded from a
//   model stream) into an initialised model record: it resets the model
//   first, reads the header "00", the parameters, pens, materials,
//   variables, blocks, lamps, font styles and objects in key order, then
//   prepares the objects, builds the value table and removes objects whose
//   references cannot be resolved. Results: 0; -3 no header record (or no
//   model, no database); -4 a format version above 2013060 (the model is
//   reset again, empty). The read flag has no effect.
// - Streams are outside input: records of unknown classes, out-of-range
//   ids, out-of-order variables, nuts with a side count outside 5 to 20 and
//   malformed block drawings are skipped (a block keeps an empty drawing);
//   texts are cut to their fields.
// - qm_read_streambuf loads the bytes into a temporary database, reads a new
//   heap model (freed with qm_release) from it and closes the database:
//   the model, or null with *error -3 (the bytes are no stream, or no
//   header) or -4. On success the connection-point pen is 0 and the value
//   table holds the defaults; the model is not evaluated.
// - Messages (reference checks) go to task-modal boxes owned by parent,
//   only while the models' warning mode is on.
#pragma once

#include "KelvZanExport.h"
#include "qb_engine.h"
#include "qm_model.h"

struct HWND__;
typedef HWND__ *HWND;

enum { QM_READ_OK = 0, QM_READ_UNREADABLE = -3, QM_READ_TOO_NEW = -4 };
#define QM_FORMAT_VERSION_MAX 2013060

KZS_CAPI int qm_read_records(HWND parent, pemlox_datatype *model, qbhandle db, int read_flag);
KZS_CAPI pemlox_datatype *qm_read_streambuf(HWND parent, const void *bytes, long length,
                                            short *error);
