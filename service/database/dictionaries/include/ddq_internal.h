// The dictionary layer's operations on QbDictionary (qb_dictionary_internal.h):
// data types and charsets (ddq_types.cpp), the password transform
// (ddq_password.cpp), reading and writing .ddq files (ddq_file.cpp) and
// symbol look-ups (ddq_symbols.cpp). For the layers above; not exported.
#pragma once

#include <cstdint>

#include "ddq_format.h"
#include "qb_dictionary_internal.h"
#include "qb_engine.h"

// Data type of an attribute id: ids up to 999 are data types, larger ids
// carry it in id % 1000 (a user type is the id itself); negative ids count by
// their magnitude. For the ranges without a type (50-99, 900-999) warning 101
// is shown (in warning mode) and the id's magnitude is answered.
int qb_att_datatype(int attId);

// Item size of a data type in a dictionary (dictionary may be null for the
// built-in types); 0 when the type has no size (warning 101 in warning mode).
int qb_datatype_size(const QbDictionary* dict, int dataType);

// 0 added, 1 already present with that size, -28 present with another size
// (reported), -2 out of memory (reported; the list is emptied).
short qb_register_user_type(QbDictionary& dict, short typeId, short itemSize);

// Adds a charset for an attribute unless it has one already; 0 or -2.
short qb_add_charset(QbDictionary& dict, short attId, int32_t charset);

// The charset of an attribute in a dictionary (null: none), 0 when none.
int32_t qb_attribute_charset(const QbDictionary* dict, int attId);

// Code page of a charset id (0 = the system's ANSI code page).
unsigned qb_charset_codepage(int32_t charset);

// The engine's fixed transform of the 10 password bytes, in place. False
// when the system's hash could not be had: the bytes are then all 0xFF, and
// the caller neither stores them nor lets them match.
bool qb_scramble_password(unsigned char bytes[DDQ_PASSWORD_SIZE]);
// Tests make the hash fail (true) or work again; answers the previous setting.
bool qb_fail_password_hash_for_test(bool fail);

// The reader: a new dictionary handle, or -7, -1, -27, -2.
ddqhandle qb_open_dictionary_file(const wchar_t* path, short mode, const char* password);

// The writer: 0, or -1 (the old file is kept whenever the write fails).
short qb_save_dictionary_file(const QbDictionary& dict, const wchar_t* path);

// Symbol look-ups; the out texts hold 23 characters.
short qb_attsymbol_to_id(const QbDictionary& dict, const char* symbol);
void qb_attid_to_symbol(const QbDictionary& dict, int attId, char* out);
void qb_classid_to_symbol(const QbDictionary& dict, const char* classId, char* out);
char* qb_classsymbol_to_id(const QbDictionary& dict, const char* symbol, char* out);
