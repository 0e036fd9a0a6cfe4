// The model wrapper classes: the class face of the qm_ model interface.
// CPemlox owns one model handle; CPemloxStreamBuffer holds the bytes of one
// model stream; CPxdPen, CPxdMaterial, CPxdLamp and CPxd2dBitmap are value
// records that CPemlox fills from a model; CPxdTagArray is a list of short
// text tags.
//
// Contract
// - No class has virtual operations; nothing throws. Methods answer bool, or
//   a count with -1 when the wrapper holds no model. An empty wrapper (no
//   handle) and a handle whose identity is wrong (qm_model.h) both count as
//   no model, except where a method's comment says otherwise.
// - CPemlox owns its handle and frees it with qm_release. It is never
//   shared: the copy constructor makes an empty wrapper, assignment is
//   refused and leaves the target as it was; both say so in a "Pemlox" box
//   while the models' warning mode is on. A failed readFile or readStream
//   leaves the wrapper empty (the old model is released first).
// - Wide texts are converted to the ANSI code page before they are handed
//   on; CWsz results are converted back from it.
// - The value records are zeroed by their constructors and reset(), and
//   copied field by field. Their image pointers are borrowed from the model:
//   valid until it is read again or released.
// - CPemloxStreamBuffer is the database engine's CQbStreamBuffer (its
//   layout, copies and reset) with the reading of model files.
// - One thread at a time per object.
#pragma once

#include <wchar.h>

#include "KelvZanExport.h"
#include "qb_classes.h"
#include "qm_model.h"

struct HWND__;
typedef HWND__ *HWND;
class CGmModel;
class CGmPoint;
class CWsz;

#pragma pack(push, 4)

// The engine's stream buffer (length, then the data) that also reads a
// model file: construction, copies, reset and copyDataFrom are its own.
class KZS_API CPemloxStreamBuffer : public CQbStreamBuffer {
 public:
  // The stream of a model file (qm_read_to_streambufw); false (empty) when
  // none.
  bool readFile(HWND owner, const wchar_t *path);
  // The path in the ANSI code page; false for a null or empty path.
  bool readFile(HWND owner, const char *path);
  const unsigned char *data() const { return m_data; }
  long length() const { return m_length; }
};

class KZS_API CPxdTagArray {
 public:
  enum { TagSize = 10 };  // at most 9 characters and a zero
  CPxdTagArray();
  CPxdTagArray(const CPxdTagArray &other);
  ~CPxdTagArray();
  CPxdTagArray &operator=(const CPxdTagArray &other);

  void reset();
  // Empties, then appends the other's tags in order: false at the first
  // empty tag (those before it stay) or when growing fails (empty).
  bool copyFrom(const CPxdTagArray &other);
  // The tag; an empty text for an index outside the list, never null.
  const char *tagAt(int index) const;
  // Appends at most 9 characters; false for a null or empty text, or when
  // growing fails (the array is then empty).
  bool appendTag(const char *tag);
  int nmbOfTags() const { return m_count; }

  int m_count;
  char (*m_tags)[TagSize];
};

#pragma pack(pop)
#pragma pack(push, 1)

class KZS_API CPxdPen {
 public:
  CPxdPen();
  void reset();

  char m_name[80];  // at most 41 characters
  short m_lineCode;
  int m_lineCode2;
  unsigned char m_red, m_green, m_blue;  // the display colour
};

class KZS_API CPxdMaterial {
 public:
  CPxdMaterial();
  void reset();

  short m_number;
  char m_name[80];  // at most 19 characters
  unsigned char m_red, m_green, m_blue;
  short m_shininess;
  float m_textureScale[2];
  short m_textureSetting;
  const unsigned char *m_image;  // PNG or BMP file image, borrowed
  int m_imageLength;
};

class KZS_API CPxdLamp {
 public:
  CPxdLamp();
  void reset();

  short m_kind;
  float m_position[3];
  float m_colours[3][3];  // ambient first
};

class KZS_API CPxd2dBitmap {
 public:
  CPxd2dBitmap();
  void reset();

  int m_id;                      // the bitmap reference's object id
  const unsigned char *m_image;  // borrowed
  int m_imageLength;
};

#pragma pack(pop)
#pragma pack(push, 4)

class KZS_API CPemlox {
 public:
  enum materialMode { materialModeDefault = 0, materialModePlainColours = 1 };

  CPemlox();
  CPemlox(const CPemlox &other);
  ~CPemlox();
  CPemlox &operator=(const CPemlox &other);

  // ---- ownership and reading ----
  void reset();
  bool isEmpty() const { return m_handle == nullptr; }
  pemlox_datatype *qmHandle() const { return m_handle; }
  bool readFile(HWND owner, const char *path, short &error);
  bool readFile(HWND owner, const wchar_t *path, short &error);
  bool readStream(HWND owner, const unsigned char *bytes, long length, short &error);
  // False for a buffer shorter than 1 byte (error untouched).
  bool readStream(HWND owner, const CPemloxStreamBuffer &buffer, short &error);

  // ---- model settings ----
  short viewModes() const;
  bool getName(char *out) const;  // 80 bytes
  bool getName(wchar_t *out, int size) const;
  bool getDescription(char *out) const;  // 80 bytes
  bool getDescription(wchar_t *out, int size) const;
  // No handle: (0, 0, 1) and false; a wrong identity: false, point untouched.
  bool getDefaultViewPoint(CGmPoint &point) const;
  bool setDefaultViewPoint(const CGmPoint &point);
  // -1000, -1000, 1000, 1000 when there are none.
  bool getPlanLimits(double &xmin, double &ymin, double &xmax, double &ymax) const;
  bool getHiddenlineMode(int &mode) const;  // 2 and false when none
  bool getDimtextHeight(double &height) const;
  bool getDimtextNominalHeight(double &height) const;
  bool setDimtextNominalHeight(double height);
  bool getDimtextArrowLength(double &length) const;
  bool getDimtextArrowNominalLength(double &length) const;
  bool setDimtextArrowNominalLength(double length);
  bool setConnectionPointPen(short pen);
  bool setMaterialMode(CPemlox::materialMode mode);
  bool setDimtextMode(short mode);
  bool setDimtextPen(short pen);
  bool setDimtextColor(unsigned char r, unsigned char g, unsigned char b);
  // 16, 32 or 64 are stored; any other value is ignored (still true).
  bool setSolidResolution(short resolution);

  // ---- parameters ----
  int nmbOfParams() const;
  bool getParamNameAt(int index, char *out) const;  // 40 bytes
  bool getParamNameAt(int index, CWsz &out) const;
  bool getParamDescriptionAt(int index, char *out) const;  // 40 bytes
  bool getParamDescriptionAt(int index, CWsz &out) const;
  bool getParamValueAt(int index, double &value) const;
  bool getParamValueAt(int index, char *text) const;  // 11 bytes
  bool getParamValueAt(int index, CWsz &text) const;
  bool getParamValue(const char *name, double &value) const;
  bool getParamValue(const wchar_t *name, double &value) const;
  bool getParamValue(const char *name, char *text) const;  // 11 bytes
  bool getParamValue(const wchar_t *name, CWsz &text) const;
  bool setParamValue(const char *name, double value);
  bool setParamValue(const char *name, const char *value);
  bool setParamValue(const wchar_t *name, double value);
  bool setParamValue(const wchar_t *name, const wchar_t *value);
  // Items "name=value" between separators, at most 200; the first empty item
  // ends the list. False only without a handle.
  bool setParameterValues(const char *text, char separator);
  bool setParameterValues(const wchar_t *text, char separator);
  bool stepNextParamValue(const char *name);
  bool stepNextParamValue(const wchar_t *name);
  bool stepPrevParamValue(const char *name);
  bool stepPrevParamValue(const wchar_t *name);
  bool setParamDefaults();

  // ---- materials, lamps, pens, bitmaps ----
  int nmbOfMaterials() const;
  bool getMaterialAt(int index, CPxdMaterial &material) const;
  bool setMaterialColor(short number, unsigned char r, unsigned char g, unsigned char b);
  bool setMaterialShininess(short number, short shininess);
  bool setMaterialTransparency(short number, short transparency);
  int nmbOfLightSources() const;  // 0 for a wrong identity
  bool getGlobalAmbientLight(float &r, float &g, float &b) const;
  bool getLightSourceAt(int index, CPxdLamp &lamp) const;
  int nmbOfPenDefinitions() const;  // 0 for a wrong identity
  bool getPenDefinitionAt(int index, CPxdPen &pen) const;
  int nmbOf2dBitmaps() const;  // 0 for a wrong identity
  // The n-th bitmap reference in list order: its id, image and length.
  bool get2dBitmapAt(int n, CPxd2dBitmap &bitmap) const;

  // ---- text tags ----
  // The distinct tags of the model's tag text lines, in object order.
  bool getTextTags(CPxdTagArray &tags) const;
  // Every tag text line of that tag (case ignored) shows the text until the
  // next update; an empty text shows none.
  bool updateText(const char *tag, const wchar_t *text);

  // ---- evaluation, picture and export ----
  bool update();
  bool createPic(CGmModel &model);
  bool createPic(CGmModel &model, long textureBase, long bitmapBase);
  bool exportDxf(HWND owner, const char *path, const char *layer, short resolution, short flags);
  bool exportDxf(HWND owner, const wchar_t *path, const char *layer, short resolution, short flags);
  bool writeX3d(const wchar_t *folder, const wchar_t *name, bool page, int width, int height);

 private:
  bool valid() const;

  pemlox_datatype *m_handle;
};

#pragma pack(pop)
