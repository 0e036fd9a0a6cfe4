// CGmDxf: the kernel's ASCII DXF writer (drawing version AC1012, drawing
// code page ANSI_1252): the document frame, its tables, entities and whole
// gm_model node runs.
//
// Contract
// - Order of a document: createFile; the style set-up (createTextStyle,
//   setDefaultTextStyle, setDimTextStyle, setDimTextHeight,
//   setDimTextArrowLength, setViewDirections); headerSection;
//   beginTablesSection; beginLayerTable, addLayerTableRec per layer,
//   endLayerTable; endTablesSection; beginBlocksSection; registerBlock per
//   block; endBlockRegistration; per block beginBlockDefinition, its entities,
//   endBlockDefinition; endBlocksSection; beginEntitiesSection; model-space
//   entities; endEntitiesSection(true). The writer follows the calls; it does
//   not check their order.
// - Results: every writing operation answers 0, or -1 when no file is open
//   (nothing written), when a looked-up layer style or block is missing where
//   stated, or when the document has failed: a write error (a full disk) or
//   more handles than the six-character $HANDSEED field holds (FFFFFF).
// - The file: createFile writes into a temporary file beside the target,
//   which replaces the target only when the document is closed without error
//   (endEntitiesSection(true), closeFile, or the destructor). A failed
//   document is deleted and the target keeps what it held; closeFile and
//   endEntitiesSection(true) then answer -1. Lines end in CR LF (text mode).
// - Texts are 8-bit texts in code page 1252 and are written as given; file
//   paths are UTF-16. Names are cut to their fields: 40 characters for style
//   names, 80 for font files, 99 for layer and block names.
// - Handles are lower-case hexadecimal; the first record that takes one gets
//   1001. Owner 0 stands for model space (written as 1f).
// - Layers: an entity's layer is written only when it was registered
//   (compared without regard to ASCII case); any other name is written "0".
// - Colours are AutoCAD colour indexes; 256 (by layer) writes no group 62.
// - The object coordinate system of a normal is DXF's arbitrary-axis system:
//   x = (0,1,0) x n when |n.x| and |n.y| are both below 1/64, else
//   (0,0,1) x n; y = n x x. Planar entities (ARC, TEXT) take their points in
//   it; LINE, 3DFACE, SOLID, ELLIPSE, INSERT and vertices take world points.
// - A writer owns its file and its tables and cannot be copied.
#pragma once

#include <stdio.h>

#include "KelvZanExport.h"
#include "gm_types.h"

class KZS_API CGmDxf {
 public:
  // One text style: name and font file as written in the STYLE table; every
  // TEXT of the style gets group 41 = widthFactor and height x heightFactor.
  struct gmDxfStyleDefType {
    char name[41];
    char fontFile[81];
    int handle;
    float widthFactor;
    float heightFactor;
  };
  enum { MaxTextStyles = 20 };

  CGmDxf();
  ~CGmDxf();
  CGmDxf(const CGmDxf &) = delete;
  CGmDxf &operator=(const CGmDxf &) = delete;

  // ---- the document and its frame ----

  // Closes an open document, then starts a new one for path: 0, or the C
  // runtime's error code when the file beside it cannot be made.
  int createFile(const wchar_t *path);
  // Puts the written document in place of the target; 0, also when no file
  // is open; -1 when the document failed (it is then deleted).
  int closeFile();
  int headerSection(const double *extMin, const double *extMax, double ltScale);
  int beginTablesSection();
  int beginLayerTable();
  // A null or empty line type is written "CONTINUOUS".
  int addLayerTableRec(const char *name, const char *lineType, short colour, short id);
  // Adds layer "0" (colour 7) unless a layer of that name was registered.
  int endLayerTable();
  // -1 when 20 styles exist or name or font file is empty. Factors at or
  // below 0.005 become 1.0.
  int createTextStyle(const char *name, const char *fontFile, float widthFactor,
                      float heightFactor);
  int setDefaultTextStyle(const char *name);
  // Sets the width factor first; -1 when no style has that name.
  int setDimTextStyle(const char *name, double widthFactor);
  int setDimTextHeight(double height);
  int setDimTextArrowLength(double length);
  // The view system: y = upDirection, z = viewDirection (both normalised).
  void setViewDirections(const double *viewDirection, const double *upDirection);
  int endTablesSection();
  // The BLOCK_RECORD table head counts blockCount + 1 records.
  int beginBlocksSection(int blockCount);
  // The new block's handle, or -1 (nothing registered) when no file is open.
  long registerBlock(const char *name);
  int endBlockRegistration();
  // -1 (nothing written) when no block has that handle.
  int beginBlockDefinition(long blockHandle, double *basePoint, const char *layer);
  int endBlockDefinition(long blockHandle);
  int endBlocksSection();
  int beginEntitiesSection();
  // Ends ENTITIES, writes OBJECTS and EOF, fills in $HANDSEED and, when
  // asked, closes the document as closeFile does.
  int endEntitiesSection(bool closeFile);
  // prefix + "_YYYYMMDDhhmmss_" (local time of the first call) + a counter
  // from 1. 0; -1 with only the counter's digits in out when it does not fit.
  int createBlockName(const char *prefix, char *out, int size);

  // ---- entities (each takes one new handle) ----

  int line(long owner, const char *layer, const double *p1, const double *p2, short colour);
  // Angles in radians, written in degrees. The centre is a world point; it
  // is written in the object coordinate system of the normal.
  int arc(long owner, const char *layer, const double *centre, const double *normal, double radius,
          double startAngle, double endAngle, short colour);
  // A full ELLIPSE of ratio 1.
  int circle(long owner, const char *layer, const double *centre, const double *normal,
             double radius, short colour);
  // majorAxis: the end of the major axis relative to the centre.
  int ellipse(long owner, const char *layer, const double *centre, const double *normal,
              const double *majorAxis, double ratio, double startParameter, double endParameter,
              short colour);
  // Alignment code of gm_text.h (bit 32: turned over when it reads upside
  // down in the view). A null or empty text writes nothing and answers 0.
  int text(long owner, const char *layer, const char *style, const double *position,
           const double *direction, const double *normal, float height, short alignment,
           const char *text);
  // Edge flags 1, 2, 4, 8 hide the edges starting at p1, p2, p3, p4.
  int face3d(long owner, const char *layer, const double *p1, const double *p2, const double *p3,
             const double *p4, int edgeFlags, short colour);
  // Corners in outline order; written p1, p2, p4, p3 as SOLID wants them.
  int solid2d(long owner, const char *layer, const double *p1, const double *p2, const double *p3,
              const double *p4, short colour);
  // Rotation in radians. -1 (nothing written) when no block has that handle.
  int insert(long owner, const char *layer, long blockHandle, const double *insertionPoint,
             const double *normal, double rotation, short colour);
  // The POLYLINE's handle, -1 on failure.
  long beginPolyLine(long owner, const char *layer, int flags, short colour);
  int polyLineVertex(long polyline, const double *point, short colour);
  long beginPolyMesh(long owner, const char *layer, int m, int n, int closedN, int closedM,
                     short colour);
  int polyMeshVertex(long polyline, const double *point, short colour);
  int endPolyLine(long polyline, short colour);
  int endPolyMesh(long polyline, short colour);

  // Every node run of the model as entities. layerMode 0: layer (or "0"),
  // 1: the registered layer named by each 1996 node's id. colourMode 0 by
  // layer, 1 by block, 2 colourValue, 3 the nearest index of each 1990
  // node. flags bit 1: SOLID instead of 3DFACE. Runs shorter than their
  // kind or counts demand are skipped node by node.
  int writeGmModel(long owner, const char *layer, short layerMode, short colourValue,
                   short colourMode, short flags, const gm_model *model);

  // ---- colours and the object coordinate system ----

  // RGB 0-255 of a colour index; a negative index gives white.
  static void acadColorToRgb(int index, short *red, short *green, short *blue);
  // The index 1-255 with the smallest largest component difference; ties
  // keep the lower index.
  static short nearestAcadColor(short red, short green, short blue);
  static void acadLocalCsAxis(const double *normal, double *xAxis, double *yAxis);
  // The point in the object coordinate system of the normal ((0,0,1) when
  // null), the unit normal, and the direction's rotation in degrees.
  static void acadLocalPosition(const double *point, const double *direction, const double *normal,
                                double *localPoint, double *unitNormal, double &angleDeg);
  static double acad2dRotationAngleDeg(const double *direction, const double *normal);

 protected:
  struct LayerRecord {
    char name[100];
    short id;
  };
  struct BlockRecord {
    long handle;
    char name[100];
  };

  long nextHandle();
  int registerLayer(const char *name, short id);
  // 1 with out = name when registered; 0 with out = "0" when not; 1 with
  // out = "0" for a null or empty name.
  int checkLayer(const char *name, char *out, int size);
  int hasLayer(const char *name);
  void findLayer(char *out, int size, short id);
  int registerBlockId(const char *name, long handle);
  int getBlkname(long handle, char *out, int size);
  int createStandardTextStyle();
  gmDxfStyleDefType *getTextStylePointer(const char *name);

  FILE *m_file;
  int m_nextHandle;
  LayerRecord *m_layers;
  int m_layerCount;
  BlockRecord *m_blocks;
  int m_blockCount;
  fpos_t m_handseedPos;
  char m_defaultTextStyle[41];
  gmDxfStyleDefType m_textStyles[MaxTextStyles];
  int m_textStyleCount;
  char m_dimTextStyle[41];
  double m_dimTextHeight;
  double m_dimArrowLength;
  double m_dimTextWidthFactor;
  gm_cs m_viewCs;
  int m_blockNameCounter;
  char m_blockNameStamp[80];

 private:
  // The document's files: the target and the temporary file being written.
  wchar_t *m_targetPath;
  wchar_t *m_tempPath;
  bool m_handseedSaved;
  bool m_failed;

  // Output helpers (gm_dxf_file.cpp). Each answers 0, or -1 once the
  // document has failed.
  int status();
  void put(const char *format, ...);
  void groups(const char *list);
  void real(int code, double value);
  void point(int code, const double *p);
  void handleGroup(int code, long handle);
  int discard();
  int commit();
  // The head of every entity record but VERTEX and SEQEND.
  void entityHead(const char *entity, long handle, long owner, const char *layer, short colour,
                  bool withColour);
  void vertex(long polyline, const double *point, short colour, bool mesh);
  // The model walk (gm_dxf_model.cpp).
  int modelRun(long owner, const char *layer, short colour, bool solids, const gm_model *model,
               int m);
  void textLines(long owner, const char *layer, const gm_model *model, int m, int pieces);
  int dimension(long owner, const char *layer, short colour, bool solids, const gm_model *model,
                int *index);
};
