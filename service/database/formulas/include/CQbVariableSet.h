// CQbVariableSet: a small ordered set of named variables for the formula
// evaluator (CQbFnc). Each variable is a number or a short text (a symbol) and
// either holds a value ("set") or not.
//
// Contract
// - Names and texts hold at most 10 characters; longer ones are cut when
//   stored. Names are stored upper-case and compared whole, folding only the
//   letters a to z, so a name given longer than 10 characters never matches.
//   The first item of a name counts.
// - The set owns its items; copies get their own. Nothing throws: failures
//   show as results (-1, false, the empty text).
// - Reading results: 1 a value was given, 0 the variable has no value, -1 no
//   such variable, a bad argument or the wrong type.
// - Out of memory while growing leaves the set empty.
// - Numbers are read from texts with either a comma or a full stop as the
//   decimal separator; the text forms use the ANSI code page.
#pragma once

#include "KelvZanExport.h"

#include <stddef.h>

class CChBuffer;
class CWsz;

#pragma pack(push, 4)

class KZS_API CQbVariableSet {
 public:
  // Longest name or text, without its terminator.
  enum { maxTextLen = 10 };

  // A variable's value: a number, or a symbol's text with its terminator.
  union valueType {
    double number;
    char text[maxTextLen + 1];
  };

  // One variable, in the order of creation.
  struct item {
    char name[maxTextLen + 1];  // upper-case, terminated
    char type;                  // 0 number, 1 symbol
    char set;                   // 1 when the value is valid
    valueType value;            // not read while not set
  };

  CQbVariableSet();
  CQbVariableSet(const CQbVariableSet& other);
  CQbVariableSet& operator=(const CQbVariableSet& other);
  ~CQbVariableSet();

  void copyFrom(const CQbVariableSet& other);
  void reset();

  int count() const;
  const char* nameAt(int i) const;      // the empty text for a bad index
  int indexOf(const char* name) const;  // -1 when absent

  // Setting values; a variable that does not exist is created at the end.
  void setNmb(const char* name, bool set, double x);
  void setSmb(const char* name, bool set, const char* text);
  void setSmb(const wchar_t* name, bool set, const wchar_t* text);
  void setSmb(const char* name, int value);

  // Existing variables only.
  void updateValue(const char* name, const char* text);
  void updateValue(const wchar_t* name, const wchar_t* text);
  void updateValue(const char* name, int value);
  void resetValue(const char* name);
  bool delVariableAt(int i);
  bool delVariable(const char* name);

  // Reading values.
  int getNmbAt(int i, double& x) const;
  int getNmb(const char* name, double& x) const;
  int getSmbAt(int i, char* out, int size) const;
  int getSmb(const char* name, char* out, int size) const;
  int getSmbAt(int i, CChBuffer& out) const;
  int getSmb(const char* name, CChBuffer& out) const;
  // The value as text: a symbol's text, or a number without decimals.
  int getValueAt(int i, char* out, int size) const;
  int getValue(const char* name, char* out, int size) const;
  int getValueAt(int i, CChBuffer& out) const;
  int getValue(const char* name, CChBuffer& out) const;
  int typeAt(int i) const;
  int typeOf(const char* name) const;
  int getDataAt(int i, char& type, bool& set, valueType& value) const;
  int getDataOf(const char* name, char& type, bool& set, valueType& value) const;

  // Text form NAME=VALUE, items joined by the separator.
  void writeTo(CChBuffer& out, char separator) const;
  void writeTo(CWsz& out, wchar_t separator) const;
  // Empties the set and reads every item as a symbol; true when the text was
  // read to its end. On false the items read before stay.
  bool parseFrom(const wchar_t* text, wchar_t separator);

 protected:
  // Appends an item: 0, or -2 when the set cannot grow.
  int add(const char* name, char type, bool set, double number, const char* text);

 private:
  const item* itemAt(int i) const;
  item* itemAt(int i);

  short m_count;
  item* m_items;
};

static_assert(sizeof(CQbVariableSet::valueType) == 12, "value: double or 11-byte text");
static_assert(offsetof(CQbVariableSet::item, type) == 11, "item layout");
static_assert(offsetof(CQbVariableSet::item, set) == 12, "item layout");
static_assert(offsetof(CQbVariableSet::item, value) == 16, "item layout");
static_assert(sizeof(CQbVariableSet::item) == 28, "item layout");
static_assert(sizeof(CQbVariableSet) == 4 + sizeof(void*), "count then items");

#pragma pack(pop)
