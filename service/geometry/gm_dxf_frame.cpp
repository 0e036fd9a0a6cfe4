// The fixed frame of a DXF document: HEADER, CLASSES, the tables, the model
// and paper space blocks, OBJECTS and the $HANDSEED back-patch. The texts are
// "code=value" groups joined by "|" and written two lines per group.
#include <stdio.h>

#include "CGmDxf.h"

namespace {

// Opens the HEADER section with its fixed variables. headerSection writes the extents, limits and
// line type scale straight after this text, so the text stops at the last group of $INSBASE.
const char kHeaderStart[] =
    "0=SECTION|2=HEADER|9=$ACADVER|1=AC1012|9=$DWGCODEPAGE|3=ANSI_1252|"
    "9=$INSBASE|10=0.0|20=0.0|30=0.0";

// The six-character place holder of $HANDSEED, filled in at the end.
const char kHandseedPlaceHolder[] = "  3999";

// The header variables that come before $TEXTSTYLE. headerSection writes $TEXTSTYLE itself from
// m_defaultTextStyle between this text and kHeaderAfter.
const char kHeaderBefore[] =
    "9=$ORTHOMODE|70=0|"
    "9=$REGENMODE|70=1|"
    "9=$FILLMODE|70=1|"
    "9=$QTEXTMODE|70=0|"
    "9=$MIRRTEXT|70=1|"
    "9=$DRAGMODE|70=2|"
    "9=$OSMODE|70=37|"
    "9=$ATTMODE|70=1|"
    "9=$TEXTSIZE|40=2.5|"
    "9=$TRACEWID|40=1.0";
// The header variables from $CLAYER up to $HANDLING. headerSection writes $HANDSEED directly after
// them, because the place holder's file position is recorded at that point.
const char kHeaderAfter[] =
    "9=$CLAYER|8=0|"
    "9=$CELTYPE|6=BYLAYER|"
    "9=$CECOLOR|62=256|"
    "9=$CELTSCALE|40=1.0|"
    "9=$DELOBJ|70=1|"
    "9=$DISPSILH|70=0|"
    "9=$DIMSCALE|40=1.0|"
    "9=$DIMASZ|40=2.5|"
    "9=$DIMEXO|40=0.625|"
    "9=$DIMDLI|40=3.75|"
    "9=$DIMRND|40=0.0|"
    "9=$DIMDLE|40=0.0|"
    "9=$DIMEXE|40=1.25|"
    "9=$DIMTP|40=0.0|"
    "9=$DIMTM|40=0.0|"
    "9=$DIMTXT|40=2.5|"
    "9=$DIMCEN|40=2.5|"
    "9=$DIMTSZ|40=0.0|"
    "9=$DIMTOL|70=0|"
    "9=$DIMLIM|70=0|"
    "9=$DIMTIH|70=0|"
    "9=$DIMTOH|70=0|"
    "9=$DIMSE1|70=0|"
    "9=$DIMSE2|70=0|"
    "9=$DIMTAD|70=1|"
    "9=$DIMZIN|70=8|"
    "9=$DIMBLK|1=|"
    "9=$DIMASO|70=1|"
    "9=$DIMSHO|70=1|"
    "9=$DIMPOST|1=|"
    "9=$DIMAPOST|1=|"
    "9=$DIMALT|70=0|"
    "9=$DIMALTD|70=3|"
    "9=$DIMALTF|40=0.03937007874016|"
    "9=$DIMLFAC|40=1.0|"
    "9=$DIMTOFL|70=1|"
    "9=$DIMTVP|40=0.0|"
    "9=$DIMTIX|70=0|"
    "9=$DIMSOXD|70=0|"
    "9=$DIMSAH|70=0|"
    "9=$DIMBLK1|1=|"
    "9=$DIMBLK2|1=|"
    "9=$DIMSTYLE|2=ISO-25|"
    "9=$DIMCLRD|70=0|"
    "9=$DIMCLRE|70=0|"
    "9=$DIMCLRT|70=0|"
    "9=$DIMTFAC|40=1.0|"
    "9=$DIMGAP|40=0.625|"
    "9=$DIMJUST|70=0|"
    "9=$DIMSD1|70=0|"
    "9=$DIMSD2|70=0|"
    "9=$DIMTOLJ|70=0|"
    "9=$DIMTZIN|70=8|"
    "9=$DIMALTZ|70=0|"
    "9=$DIMALTTZ|70=0|"
    "9=$DIMFIT|70=3|"
    "9=$DIMUPT|70=0|"
    "9=$DIMUNIT|70=2|"
    "9=$DIMDEC|70=2|"
    "9=$DIMTDEC|70=2|"
    "9=$DIMALTU|70=2|"
    "9=$DIMALTTD|70=3|"
    "9=$DIMTXSTY|7=STANDARD|"
    "9=$DIMAUNIT|70=0|"
    "9=$LUNITS|70=2|"
    "9=$LUPREC|70=4|"
    "9=$SKETCHINC|40=1.0|"
    "9=$FILLETRAD|40=10.0|"
    "9=$AUNITS|70=0|"
    "9=$AUPREC|70=0|"
    "9=$MENU|1=.|"
    "9=$ELEVATION|40=0.0|"
    "9=$PELEVATION|40=0.0|"
    "9=$THICKNESS|40=0.0|"
    "9=$LIMCHECK|70=0|"
    "9=$BLIPMODE|70=0|"
    "9=$CHAMFERA|40=10.0|"
    "9=$CHAMFERB|40=10.0|"
    "9=$CHAMFERC|40=20.0|"
    "9=$CHAMFERD|40=0.0|"
    "9=$SKPOLY|70=0|"
    "9=$TDCREATE|40=2451403.552662453|"
    "9=$TDUPDATE|40=2451403.552837477|"
    "9=$TDINDWG|40=0.0001756019|"
    "9=$TDUSRTIMER|40=0.0001754861|"
    "9=$USRTIMER|70=1|"
    "9=$ANGBASE|50=0.0|"
    "9=$ANGDIR|70=0|"
    "9=$PDMODE|70=0|"
    "9=$PDSIZE|40=0.0|"
    "9=$PLINEWID|40=0.0|"
    "9=$COORDS|70=2|"
    "9=$SPLFRAME|70=0|"
    "9=$SPLINETYPE|70=6|"
    "9=$SPLINESEGS|70=8|"
    "9=$ATTDIA|70=0|"
    "9=$ATTREQ|70=1|"
    "9=$HANDLING|70=4097";
// The rest of the header after $HANDSEED. Its final 0=ENDSEC closes the HEADER section that
// kHeaderStart opened.
const char kHeaderAfterSeed[] =
    "9=$SURFTAB1|70=6|"
    "9=$SURFTAB2|70=6|"
    "9=$SURFTYPE|70=6|"
    "9=$SURFU|70=6|"
    "9=$SURFV|70=6|"
    "9=$UCSNAME|2=|"
    "9=$UCSORG|10=0.0|20=0.0|30=0.0|"
    "9=$UCSXDIR|10=1.0|20=0.0|30=0.0|"
    "9=$UCSYDIR|10=0.0|20=1.0|30=0.0|"
    "9=$PUCSNAME|2=|"
    "9=$PUCSORG|10=0.0|20=0.0|30=0.0|"
    "9=$PUCSXDIR|10=1.0|20=0.0|30=0.0|"
    "9=$PUCSYDIR|10=0.0|20=1.0|30=0.0|"
    "9=$USERI1|70=0|"
    "9=$USERI2|70=0|"
    "9=$USERI3|70=0|"
    "9=$USERI4|70=0|"
    "9=$USERI5|70=0|"
    "9=$USERR1|40=0.0|"
    "9=$USERR2|40=0.0|"
    "9=$USERR3|40=0.0|"
    "9=$USERR4|40=0.0|"
    "9=$USERR5|40=0.0|"
    "9=$WORLDVIEW|70=1|"
    "9=$SHADEDGE|70=3|"
    "9=$SHADEDIF|70=70|"
    "9=$TILEMODE|70=1|"
    "9=$MAXACTVP|70=64|"
    "9=$PINSBASE|10=0.0|20=0.0|30=0.0|"
    "9=$PLIMCHECK|70=0|"
    "9=$PEXTMIN|10=1.000000000000000E+20|20=1.000000000000000E+20|30=1.000000000000000E+20|"
    "9=$PEXTMAX|10=-1.000000000000000E+20|20=-1.000000000000000E+20|30=-1.000000000000000E+20|"
    "9=$PLIMMIN|10=0.0|20=0.0|"
    "9=$PLIMMAX|10=420.0|20=297.0|"
    "9=$UNITMODE|70=0|"
    "9=$VISRETAIN|70=1|"
    "9=$PLINEGEN|70=0|"
    "9=$PSLTSCALE|70=1|"
    "9=$TREEDEPTH|70=3020|"
    "9=$PICKSTYLE|70=1|"
    "9=$CMLSTYLE|2=STANDARD|"
    "9=$CMLJUST|70=0|"
    "9=$CMLSCALE|40=20.0|"
    "9=$SAVEIMAGES|70=1|"
    "0=ENDSEC";

// Writes the whole CLASSES section, then opens TABLES and writes the complete VPORT and LTYPE
// tables. It leaves TABLES open so that beginLayerTable can follow.
const char kClassesAndFirstTables[] =
    "0=SECTION|2=CLASSES|"
    "0=CLASS|1=ACDBDICTIONARYWDFLT|2=AcDbDictionaryWithDefault|3=AutoCAD 2000|90=32768|280=0|281=0|"
    "0=CLASS|1=ACDBPLACEHOLDER|2=AcDbPlaceHolder|3=AutoCAD 2000|90=32768|280=0|281=0|"
    "0=CLASS|1=LAYOUT|2=AcDbLayout|3=AutoCAD 2000|90=32768|280=0|281=0|"
    "0=CLASS|1=LONG_TRANSACTION|2=AcDbLongTransaction|3=AutoCAD 2000|90=32768|280=0|281=0|"
    "0=CLASS|1=LWPOLYLINE|2=AcDbPolyline|3=AutoCAD 2000|90=32768|280=0|281=1|"
    "0=CLASS|1=HATCH|2=AcDbHatch|3=AutoCAD 2000|90=32768|280=0|281=1|"
    "0=CLASS|1=XRECORD|2=AcDbXrecord|3=AutoCAD 2000|90=32768|280=0|281=0|"
    "0=ENDSEC|"
    "0=SECTION|2=TABLES|"
    "0=TABLE|2=VPORT|5=8|330=0|100=AcDbSymbolTable|70=2|"
    "0=VPORT|5=40|330=8|100=AcDbSymbolTableRecord|100=AcDbViewportTableRecord|2=*ACTIVE|70=0|"
    "10=0.0|20=0.0|11=1.0|21=1.0|12=372.5731632106144|22=227.8572449501157|13=0.0|23=0.0|"
    "14=10.0|24=10.0|15=10.0|25=10.0|16=0.0|26=0.0|36=1.0|17=0.0|27=0.0|37=0.0|"
    "40=455.7144899002314|41=1.635116598079561|42=50.0|43=0.0|44=0.0|50=0.0|51=0.0|"
    "71=0|72=100|73=1|74=3|75=0|76=0|77=0|78=0|"
    "0=ENDTAB|"
    "0=TABLE|2=LTYPE|5=5|330=0|100=AcDbSymbolTable|70=1|"
    "0=LTYPE|5=14|330=5|100=AcDbSymbolTableRecord|100=AcDbLinetypeTableRecord|2=BYBLOCK|70=0|"
    "3=|72=65|73=0|40=0.0|"
    "0=LTYPE|5=15|330=5|100=AcDbSymbolTableRecord|100=AcDbLinetypeTableRecord|2=BYLAYER|70=0|"
    "3=|72=65|73=0|40=0.0|"
    "0=LTYPE|5=16|330=5|100=AcDbSymbolTableRecord|100=AcDbLinetypeTableRecord|2=CONTINUOUS|70=0|"
    "3=Solid line|72=65|73=0|40=0.0|"
    "0=ENDTAB";

// Opens the LAYER table without closing it. Its handle 2 is the owner that every record from
// addLayerTableRec names with 330=2, and endLayerTable writes the ENDTAB.
const char kLayerTableHead[] = "0=TABLE|2=LAYER|5=2|330=0|100=AcDbSymbolTable|70=1";

// The first 0=ENDTAB closes the STYLE table that endTablesSection opened. The VIEW, UCS, APPID and
// DIMSTYLE tables follow. TABLES stays open for the BLOCK_RECORD table from beginBlocksSection.
const char kTablesAfterStyles[] =
    "0=ENDTAB|"
    "0=TABLE|2=VIEW|5=6|330=0|100=AcDbSymbolTable|70=0|0=ENDTAB|"
    "0=TABLE|2=UCS|5=7|330=0|100=AcDbSymbolTable|70=0|0=ENDTAB|"
    "0=TABLE|2=APPID|5=9|330=0|100=AcDbSymbolTable|70=1|"
    "0=APPID|5=12|330=9|100=AcDbSymbolTableRecord|100=AcDbRegAppTableRecord|2=ACAD|70=0|"
    "0=ENDTAB|"
    "0=TABLE|2=DIMSTYLE|5=A|330=0|100=AcDbSymbolTable|70=1|"
    "0=DIMSTYLE|105=27|330=A|100=AcDbSymbolTableRecord|100=AcDbDimStyleTableRecord|2=ISO-25|70=0|"
    "3=|4=|5=|6=|7=|"
    "40=1.0|41=2.5|42=0.625|43=3.75|44=1.25|45=0.0|46=0.0|47=0.0|48=0.0|"
    "140=2.5|141=2.5|142=0.0|143=0.03937007874016|144=1.0|145=0.0|146=1.0|147=0.625|"
    "71=0|72=0|73=0|74=0|75=0|76=0|77=1|78=8|"
    "170=0|171=3|172=1|173=0|174=0|175=0|176=0|177=0|178=0|"
    "270=2|271=2|272=2|273=2|274=3|340=11|275=0|280=0|281=0|282=0|283=0|284=8|285=0|286=0|"
    "287=3|288=0|"
    "0=ENDTAB";

// Block records of the two spaces, with handles 1F and 1B and owner 1, the BLOCK_RECORD table.
// Their extension dictionaries 43 and 41 are written in kObjectsAndEnd.
const char kBlockRecordsOfSpaces[] =
    "0=BLOCK_RECORD|5=1F|102={ACAD_XDICTIONARY|360=43|102=}|330=1|100=AcDbSymbolTableRecord|"
    "100=AcDbBlockTableRecord|2=*MODEL_SPACE|"
    "0=BLOCK_RECORD|5=1B|102={ACAD_XDICTIONARY|360=41|102=}|330=1|100=AcDbSymbolTableRecord|"
    "100=AcDbBlockTableRecord|2=*PAPER_SPACE";

// Closes the BLOCK_RECORD table and the TABLES section, then opens BLOCKS with the two space
// blocks. Their 330 groups point back to the block records 1F and 1B, and block definitions
// written later follow these.
const char kBlocksOfSpaces[] =
    "0=ENDTAB|0=ENDSEC|0=SECTION|2=BLOCKS|"
    "0=BLOCK|5=20|330=1F|100=AcDbEntity|8=0|100=AcDbBlockBegin|2=*MODEL_SPACE|70=0|"
    "10=0.0|20=0.0|30=0.0|3=*MODEL_SPACE|1=|"
    "0=ENDBLK|5=21|330=1F|100=AcDbEntity|8=0|100=AcDbBlockEnd|"
    "0=BLOCK|5=1C|330=1B|100=AcDbEntity|67=1|8=0|100=AcDbBlockBegin|2=*PAPER_SPACE|70=0|"
    "10=0.0|20=0.0|30=0.0|3=*PAPER_SPACE|1=|"
    "0=ENDBLK|5=1D|330=1B|100=AcDbEntity|67=1|8=0|100=AcDbBlockEnd";

// The 0=ENDSEC closes the ENTITIES section from beginEntitiesSection. OBJECTS then holds the
// dictionaries and the XRECORDs whose 340 groups point back to 1F and 1B, and 0=EOF ends the
// document.
const char kObjectsAndEnd[] =
    "0=ENDSEC|0=SECTION|2=OBJECTS|"
    "0=DICTIONARY|5=C|330=0|100=AcDbDictionary|3=ACAD_GROUP|350=D|3=ACAD_LAYOUT|350=1A|"
    "3=ACAD_MLINESTYLE|350=17|3=ACAD_PLOTSETTINGS|350=19|1001=ACAD|1000=TREAT_AS_HARD|1070=0|"
    "0=DICTIONARY|5=43|330=1F|100=AcDbDictionary|3=ACAD_LAYOUTSELFREF|350=44|"
    "0=DICTIONARY|5=41|330=1B|100=AcDbDictionary|3=ACAD_LAYOUTSELFREF|350=42|"
    "0=DICTIONARY|5=D|102={ACAD_REACTORS|330=C|102=}|330=C|100=AcDbDictionary|"
    "1001=ACAD|1000=TREAT_AS_HARD|1070=0|"
    "0=DICTIONARY|5=1A|102={ACAD_REACTORS|330=C|102=}|330=C|100=AcDbDictionary|"
    "1001=ACAD|1000=TREAT_AS_HARD|1070=0|"
    "0=DICTIONARY|5=17|102={ACAD_REACTORS|330=C|102=}|330=C|100=AcDbDictionary|"
    "3=STANDARD|350=18|1001=ACAD|1000=TREAT_AS_HARD|1070=0|"
    "0=DICTIONARY|5=19|102={ACAD_REACTORS|330=C|102=}|330=C|100=AcDbDictionary|"
    "1001=ACAD|1000=TREAT_AS_HARD|1070=0|"
    "0=XRECORD|5=44|102={ACAD_REACTORS|330=43|102=}|330=43|100=AcDbXrecord|340=1F|"
    "0=XRECORD|5=42|102={ACAD_REACTORS|330=41|102=}|330=41|100=AcDbXrecord|340=1B|"
    "0=MLINESTYLE|5=18|102={ACAD_REACTORS|330=17|102=}|330=17|100=AcDbMlineStyle|2=STANDARD|"
    "70=0|3=|62=256|51=90.0|52=90.0|71=2|49=0.5|62=256|6=BYLAYER|49=-0.5|62=256|6=BYLAYER|"
    "0=ENDSEC|0=EOF";

}  // namespace

// Must run first after createFile. A null extent is written as the origin. $LIMMIN and $LIMMAX
// take only x and y from the extents, so extMax {420, 297, 5} gives limits 420 and 297.
int CGmDxf::headerSection(const double *extMin, const double *extMax, double ltScale) {
  // Without an open file nothing is written and the answer is -1; every writer below follows the
  // same rule.
  if (!m_file) return -1;
  static const double kZero[3] = {0, 0, 0};
  if (!extMin) extMin = kZero;
  if (!extMax) extMax = kZero;
  groups(kHeaderStart);
  groups("9=$EXTMIN");
  point(10, extMin);
  groups("9=$EXTMAX");
  point(10, extMax);
  groups("9=$LIMMIN");
  real(10, extMin[0]);
  real(20, extMin[1]);
  groups("9=$LIMMAX");
  real(10, extMax[0]);
  real(20, extMax[1]);
  groups("9=$LTSCALE");
  real(40, ltScale);
  groups(kHeaderBefore);
  // This value comes from a member rather than a constant list, so it is written with put. It goes
  // out unchanged, so a name holding "|" or "=" is not split.
  put("9\n$TEXTSTYLE\n7\n%s\n", m_defaultTextStyle);
  groups(kHeaderAfter);
  groups("9=$HANDSEED");
  // The position is taken after the group code line, so it points at the start of the
  // six-character value line that endEntitiesSection overwrites. If fgetpos fails, m_handseedSaved
  // stays false and the place holder remains in the file.
  put("5\n");
  m_handseedSaved = fgetpos(m_file, &m_handseedPos) == 0;
  put("%s\n", kHandseedPlaceHolder);
  groups(kHeaderAfterSeed);
  return status();
}

// Must follow headerSection and precede beginLayerTable, because the text leaves the TABLES
// section open.
int CGmDxf::beginTablesSection() {
  if (!m_file) return -1;
  groups(kClassesAndFirstTables);
  return status();
}

int CGmDxf::beginLayerTable() {
  if (!m_file) return -1;
  groups(kLayerTableHead);
  return status();
}

// The handle comes from nextHandle. A null name is written empty, and a null or empty line type
// becomes CONTINUOUS. The id is not written; it is only passed to registerLayer along with the
// name.
int CGmDxf::addLayerTableRec(const char *name, const char *lineType, short colour, short id) {
  if (!m_file) return -1;
  groups("0=LAYER");
  handleGroup(5, nextHandle());
  groups("330=2|100=AcDbSymbolTableRecord|100=AcDbLayerTableRecord");
  put("2\n%s\n70\n0\n62\n%d\n6\n%s\n", name ? name : "", colour,
      lineType && lineType[0] ? lineType : "CONTINUOUS");
  registerLayer(name, id);
  return status();
}

// If hasLayer reports no layer "0", a record for "0" with colour 7 and id 0 is added before the
// table is closed.
int CGmDxf::endLayerTable() {
  if (!m_file) return -1;
  if (!hasLayer("0")) addLayerTableRec("0", "CONTINUOUS", 7, 0);
  groups("0=ENDTAB");
  return status();
}

// Opens the STYLE table and writes one record per stored style, using the handle kept with that
// style instead of a new one. The table is closed by the first group of kTablesAfterStyles.
int CGmDxf::endTablesSection() {
  if (!m_file) return -1;
  groups("0=TABLE|2=STYLE|5=3|330=0|100=AcDbSymbolTable");
  put("70\n%d\n", m_textStyleCount);
  for (int i = 0; i < m_textStyleCount; ++i) {
    const gmDxfStyleDefType &style = m_textStyles[i];
    groups("0=STYLE");
    handleGroup(5, style.handle);
    groups("330=3|100=AcDbSymbolTableRecord|100=AcDbTextStyleTableRecord");
    put("2\n%s\n", style.name);
    groups("70=0|40=0.0|41=1.0|50=0.0|71=0|42=2.5");
    put("3\n%s\n4\n\n", style.fontFile);
  }
  groups(kTablesAfterStyles);
  return status();
}

// The table count written is blockCount + 1; for 3 blocks, 70 is 4. The two space records follow
// at once, and registerBlock appends to the same table.
int CGmDxf::beginBlocksSection(int blockCount) {
  if (!m_file) return -1;
  groups("0=TABLE|2=BLOCK_RECORD|5=1|330=0|100=AcDbSymbolTable");
  put("70\n%d\n", blockCount + 1);
  groups(kBlockRecordsOfSpaces);
  return status();
}

// The answer is the new record's handle, or -1 when there is no file or the stream has failed.
// registerBlockId keeps the name under that handle so that beginBlockDefinition can look it up
// later.
long CGmDxf::registerBlock(const char *name) {
  if (!m_file) return -1;
  const long handle = nextHandle();
  groups("0=BLOCK_RECORD");
  handleGroup(5, handle);
  groups("330=1|100=AcDbSymbolTableRecord|100=AcDbBlockTableRecord");
  put("2\n%s\n", name ? name : "");
  registerBlockId(name, handle);
  return status() == 0 ? handle : -1;
}

// Must come after the last registerBlock call, because it closes the BLOCK_RECORD table and the
// TABLES section.
int CGmDxf::endBlockRegistration() {
  if (!m_file) return -1;
  groups(kBlocksOfSpaces);
  return status();
}

// blockHandle must come from registerBlock; if getBlkname cannot give a name, the answer is -1
// before anything is written. A null base point is written as the origin, and the name goes out as
// both group 2 and group 3.
int CGmDxf::beginBlockDefinition(long blockHandle, double *basePoint, const char *layer) {
  if (!m_file) return -1;
  char name[100];
  if (getBlkname(blockHandle, name, sizeof name) != 0) return -1;
  char layerName[100];
  checkLayer(layer, layerName, sizeof layerName);
  static const double kOrigin[3] = {0, 0, 0};
  groups("0=BLOCK");
  handleGroup(5, nextHandle());
  handleGroup(330, blockHandle);
  put("100\nAcDbEntity\n8\n%s\n100\nAcDbBlockBegin\n2\n%s\n70\n0\n", layerName, name);
  point(10, basePoint ? basePoint : kOrigin);
  put("3\n%s\n1\n\n", name);
  return status();
}

// The ENDBLK record always names layer 0, whatever layer its BLOCK used. Its owner is the same
// block record handle.
int CGmDxf::endBlockDefinition(long blockHandle) {
  if (!m_file) return -1;
  groups("0=ENDBLK");
  handleGroup(5, nextHandle());
  handleGroup(330, blockHandle);
  groups("100=AcDbEntity|8=0|100=AcDbBlockEnd");
  return status();
}

// Closes BLOCKS; beginEntitiesSection opens the next section.
int CGmDxf::endBlocksSection() {
  if (!m_file) return -1;
  groups("0=ENDSEC");
  return status();
}

// Entities follow until endEntitiesSection, whose constant text starts with the ENDSEC for this
// section.
int CGmDxf::beginEntitiesSection() {
  if (!m_file) return -1;
  groups("0=SECTION|2=ENTITIES");
  return status();
}

// Writes OBJECTS and EOF, then fills in $HANDSEED. When closeFile is true, closeFile commits if no
// write failed and discards otherwise; a failed close turns the answer into -1.
int CGmDxf::endEntitiesSection(bool closeFile) {
  if (!m_file) return -1;
  groups(kObjectsAndEnd);
  // The seed is the handle after the last one used; it overwrites exactly
  // the six characters of the place holder.
  const long seed = nextHandle();
  // The flush pushes buffered text out before jumping back. Without a saved position, or if
  // flushing or seeking fails, the place holder stays as written.
  if (m_handseedSaved && fflush(m_file) == 0 && fsetpos(m_file, &m_handseedPos) == 0) {
    // "%6lx" right-aligns the hexadecimal seed in six characters, so a seed of 0x2A becomes "
    // 2a" and replaces the place holder exactly.
    put("%6lx", seed);
    fflush(m_file);
    // Moves back to the end so that any later output is appended instead of overwriting the
    // header.
    fseek(m_file, 0, SEEK_END);
  }
  const int result = status();
  if (!closeFile) return result;
  // Only runs when closing was asked for; a successful close keeps the status answer from before
  // the close.
  return this->closeFile() == 0 ? result : -1;
}
