#include "OrvexParser.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "ClassIdentity.h"
#include "KxFile.h"
#include "KxFileInputStream.h"
#include "KxObject.h"
#include "KxStatus.h"
#include "KxStringTokenizer.h"
#include "OrvexCatalogReader.h"
#include "OrvexReader.h"
#include "OrvexRules.h"
#include "OrvexStatus.h"

namespace {

using Rec = OrvexDatatype;

// Owned members of the exported classes are unique pointers: their layout stays a pointer's.
static_assert(sizeof(std::unique_ptr<OrvexReader>) == sizeof(OrvexReader *),
              "an owning pointer has the size of a plain one");

// The base callbacks' trace goes to the host's message sink, never to the console: the library
// prints nothing, and a host that wants the lines installs a sink.
void showTrace(const KxString &line) {
  KxObject::addAndShowMessage("qlx", "418", line.c_str(), nullptr);
}

// The map file is read as text in the host stream's plain mode.
constexpr int kPlainRead = 0;

// The fields a line of each kind holds, its keyword the first (docs/map-file.md, "Lines").
constexpr int kPinLineFields = 4;
constexpr int kPowerLineFields = 3;

// The fields of a map line as its callbacks split it: quotes deleted, fields at runs of blanks.
// Counted in place: every PIN line of a large map file passes here.
int countFields(const KxString &line) {
  int fields = 0;
  bool inField = false;
  for (const char *c = line.c_str(); *c != '\0'; ++c) {
    if (*c == '"') continue;
    const bool blank = *c == ' ';
    if (!blank && !inField) ++fields;
    inField = !blank;
  }
  return fields;
}

// Why a path that exists cannot be read as a map file, or null when it is a regular file. A
// directory opens on some systems and reads as no line at all; a pipe or a device would block or
// never end.
const char *whyNotAMapFile(const KxString &path) {
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(std::filesystem::u8path(path.c_str()), error);
  if (error || std::filesystem::is_regular_file(status)) return nullptr;
  if (std::filesystem::is_directory(status)) return "it is a directory";
  return "it is not a regular file";
}

}  // namespace

OrvexParser::OrvexParser()
    : reader(),
      selectedSymbols(true, true, false),
      symbolCount(0),
      readStatus(nullptr) {}

OrvexParser::OrvexParser(KxString *containerPath, KxString *cellName, KxString *mapFilePath,
                         KxString *selection)
    : reader(),
      selectedSymbols(true, true, false),
      symbolCount(0),
      readStatus(nullptr) {
  if (containerPath != nullptr && !containerPath->isEmpty()) {
    reader = std::make_unique<OrvexReader>(containerPath);
    container = *containerPath;
  }
  if (cellName != nullptr) cell = *cellName;
  if (mapFilePath != nullptr) mapFile = *mapFilePath;
  if (selection != nullptr) symbolSelection = *selection;
  if (!symbolSelection.isEmpty()) getSymbolListFromSymbolNames(symbolSelection, selectedSymbols);
}

OrvexParser::~OrvexParser() = default;

ORVEX_CLASS_IDENTITY(OrvexParser, KxParser)

const char *OrvexParser::getPropValSeparator() { return ","; }

// Splits the names at commas and adds a newly allocated string for each: "A,B" adds "A" and "B".
void OrvexParser::getSymbolListFromSymbolNames(const KxString &names, KxListOb &list) {
  KxStringTokenizer tokens(KxString(names), getPropValSeparator(), true, false);
  KxString name;
  while (tokens.nextToken(name)) list.add(new KxString(name));
}

KxStatus *OrvexParser::init(KxStatus *status) { return status; }

KxStatus *OrvexParser::close(KxStatus *status) { return status; }

// Returns the caller's own pointer, even when it is null; in that case the messages end up in
// scratch and are lost with it.
KxStatus *OrvexParser::read(KxStatus *status) {
  KxStatus scratch;  // the read asks the status whether a symbol's set-up went through
  KxStatus *const given = status;
  if (status == nullptr) status = &scratch;
  // Valid only during the pass. Both ways out clear it, because it may point to scratch, which
  // dies with this call.
  readStatus = status;

  processCell(cell.c_str());
  if (reader != nullptr) {
    // Without a working symbol library the pass ends here, and the map file is not read either.
    if (!reader->isDDPInitialized()) {
      OrvexStatus::fail(status);
      readStatus = nullptr;
      return given;
    }
    readSymbols(status);
  }
  // Also reached when readSymbols has failed: its result is not looked at, and the failure stays
  // on status.
  readMap(status);
  readStatus = nullptr;
  return given;
}

KxStatus *OrvexParser::readSymbols(KxStatus *status) {
  if (!reader->initSymbolIter(status)) return OrvexStatus::fail(status);

  while (const char *mentorName = reader->getNextSymbol(status)) {
    KxString name(mentorName);
    // A symbol left out of the selection has been opened all the same.
    if (!symbolSelection.isEmpty() && selectedSymbols.find(&name) == nullptr) continue;

    KxString label;
    label.format("sym_%d", static_cast<int>(symbolCount + 1));
    ++symbolCount;
    processSymbol(label.c_str(), name.c_str());

    reader->initSymbolEntityIter(status);
    if (!status->isSuccess(1)) continue;

    const Rec::MgcDDPGridInfoT grid = reader->getSymbolGridInfo(status);
    const Rec::MgcDDPCoordInfoT coord = reader->getSymbolCoordInfo(status);
    setSymbolSetupInfo(grid, coord);
    setSymbolExtent(reader->getSymbolExtent());
    setSymbolOrigin(reader->getSymbolOrigin());

    if (reader->initSymbolPropIter(status)) {
      while (reader->getNextSymbolPropRef(status) != nullptr) {
        Rec::MgcDDPPropertyInfo property = reader->getSymbolPropInfo(status);
        processSymbolProp(property);
      }
    }

    skippedItems = 0;
    while (Rec::MgcDDPReference *item = reader->getNextSymbolEntityRef(status)) {
      const int type = reader->getDDPRefType(*item);
      if (type == static_cast<int>(Rec::RefType::Pin)) {
        readPin(status);
      } else if (type == static_cast<int>(Rec::RefType::Graphics)) {
        readGraphics(status);
      } else {
        skipItem(type);
      }
    }
    processSymbolEnd();
  }
  reader->flushSymbolIter(status);
  return status;
}

// Gathers the pin and its properties first, because the hook receives them together in a single
// call.
void OrvexParser::readPin(KxStatus *status) {
  Rec::MgcDDPPinCompleteInfo complete;
  complete.pin = reader->getPinInfo(status);
  complete.props = nullptr;
  complete.numProps = 0;
  Rec::MgcDDPPropertyInfo *props = nullptr;
  if (reader->initPinPropIter(status)) {
    // On the heap because of its size: 1028 records of about three kilobytes take some 3 MB, too
    // much for many stacks.
    props = new (std::nothrow) Rec::MgcDDPPropertyInfo[Rec::MaxPinProps];
    // Without the memory the pin is not handed on at all; the failure is marked and the caller
    // goes on to the next entity.
    if (props == nullptr) {
      OrvexStatus::fail(status);
      return;
    }
    complete.props = props;
    while (reader->getNextPinPropRef(status) != nullptr) {
      // Tested after the next property has been found, so a pin with exactly 1028 properties gives
      // no warning; the 1029th does.
      if (complete.numProps == Rec::MaxPinProps) {
        // Keep what fits and go on with the rest of the component.
        KxString kept = KxString::fromInt(Rec::MaxPinProps);
        OrvexStatus::warn(status, "379", complete.pin.handle, kept.c_str());
        break;
      }
      // Made in its slot: a record is three kilobytes, and assigning it would copy it once more.
      new (&props[complete.numProps]) Rec::MgcDDPPropertyInfo(reader->getPinPropInfo(status));
      ++complete.numProps;
    }
  }
  // If the property iterator did not start, the hook gets null props with numProps 0.
  processSymbolPin(complete);
  // Freed as soon as the hook returns, so a hook that wants to keep properties has to copy them.
  delete[] props;
}

void OrvexParser::readGraphics(KxStatus *status) {
  if (!reader->initSymbolGraphicsIter(status)) return;
  while (Rec::MgcDDPGfxReference *graphic = reader->getNextSymbolGraphicsRef(status)) {
    // Every kind of the records has its case and no default, so that the compiler names a kind
    // added to the records without one here.
    switch (static_cast<Rec::GraphicType>(reader->getSymbolGraphicsType(*graphic))) {
      case Rec::GraphicType::Arc: {
        Rec::MgcDDPArcInfo arc = reader->getArcInfo(status);
        Rec::MgcDDPPolylineInfo attrs = reader->getAttributes();
        processSymbolGfxArc(arc, attrs);
        continue;
      }
      case Rec::GraphicType::Line: {
        Rec::MgcDDPLocationT start{};
        Rec::MgcDDPLocationT end{};
        reader->getLineInfo(status, start, end);
        Rec::MgcDDPPolylineInfo attrs = reader->getAttributes();
        processSymbolGfxLine(start, end, attrs);
        continue;
      }
      case Rec::GraphicType::PolyLine: {
        Rec::MgcDDPPointInfo points = reader->getPolyLineInfo(status);
        Rec::MgcDDPPolylineInfo attrs = reader->getAttributes();
        processSymbolGfxPolyLine(points, attrs);
        continue;
      }
      case Rec::GraphicType::Polygon: {
        Rec::MgcDDPPointInfo points = reader->getPolygonInfo(status);
        Rec::MgcDDPPolygonInfo attrs = reader->getPolygonAttributes();
        processSymbolGfxPolygon(points, attrs);
        continue;
      }
      case Rec::GraphicType::Rectangle: {
        Rec::MgcDDPRectInfo rect = reader->getRectangleInfo(status);
        processSymbolGfxRectangle(rect);
        continue;
      }
      case Rec::GraphicType::Text: {
        Rec::MgcDDPTextInfo text = reader->getTextInfo(status);
        processSymbolGfxText(text);
        continue;
      }
      case Rec::GraphicType::Dot: {
        Rec::MgcDDPDotInfoT dot{};
        Rec::MgcDDPLocationT location = reader->getDotInfo(status, dot);
        processSymbolGfxDot(location, dot);
        continue;
      }
      case Rec::GraphicType::Circle: {
        Rec::MgcDDPCircleInfo circle = reader->getCircleInfo(status);
        Rec::MgcDDPPolygonInfo attrs = reader->getPolygonAttributes();
        processSymbolGfxCircle(circle, attrs);
        continue;
      }
    }
    // Only a code the records do not know comes here: the graphic is skipped.
    skipItem(reader->getSymbolGraphicsType(*graphic));
  }
}

void OrvexParser::skipItem(int type) {
  if (skippedItems++ == 0) firstSkippedType = type;
}

void OrvexParser::checkFieldCount(KxStatus *status, const KxString &line, bool pinLine) {
  bool &told = pinLine ? extraPinFieldsTold : extraPowerFieldsTold;
  if (told) return;
  if (countFields(line) <= (pinLine ? kPinLineFields : kPowerLineFields)) return;
  told = true;
  OrvexStatus::warn(status, "410", openMapPath.c_str(), KxString::fromInt(mapLinesRead).c_str(),
                    pinLine ? "PIN" : "POWER or NC");
}

KxStatus *OrvexParser::readMap(KxStatus *status) {
  KxString path;
  if (!mapFile.isEmpty()) {
    path = mapFile;
  } else if (container.isEmpty()) {
    return OrvexStatus::fail(status);
  } else {
    path.format("%s/%s.map", container.c_str(), cell.c_str());
  }
  if (!container.isEmpty() && KxFile::access(path.c_str(), KxFile::Exists) == -1) return status;
  // Something is there, by the default name or given: it must be a file to read, or the part
  // would come out empty without a word.
  if (const char *reason = whyNotAMapFile(path))
    return OrvexStatus::fail(status, "412", path.c_str(), reason);

  KxFileInputStream in(path.c_str(), kPlainRead);
  in.open(status);
  // A file that cannot be opened has put its message and the failure mark on status already.
  if (!in.isOpen()) return status;

  openMapPath = path;
  mapLinesRead = 0;
  extraPinFieldsTold = false;
  extraPowerFieldsTold = false;
  processMapFileStart();
  KxString line;
  while (in.readLine(line)) {
    ++mapLinesRead;
    // A line that is no text would reach the host's names and the saved library as it is.
    if (!OrvexRules::isCleanText(line)) {
      OrvexStatus::warn(status, "385", path.c_str(), KxString::fromInt(mapLinesRead).c_str());
      continue;
    }
    // A tab is a blank, as a map file written by hand has them.
    line.replaceAll("\t", " ");
    KxStringTokenizer tokens(line, " ", true, false);
    KxString keyword;
    if (!tokens.nextToken(keyword) || keyword.equals("#")) continue;
    if (keyword.equalsNoCase("SYMBOL")) {
      processMapFileSymbolLine(line);
    } else if (keyword.equalsNoCase("PIN")) {
      checkFieldCount(status, line, true);
      processMapFilePinLine(line);
    } else if (keyword.equalsNoCase("PINSET")) {
      processMapFilePinsetLine(line);
    } else if (keyword.equalsNoCase("POWER") || keyword.equalsNoCase("NC")) {
      checkFieldCount(status, line, false);
      processMapFilePowerLine(line);
    }
  }
  processMapFileEnd();
  in.close();
  return status;
}

void OrvexParser::processCell(const char *cellName) {
  showTrace(KxString::formatted("Name of Cell: %s", cellName != nullptr ? cellName : ""));
}

// The library object offers no name to the system, so the line carries a placeholder.
void OrvexParser::processLibrary(TqLibrary *) {
  showTrace(KxString::formatted("Name of Library: %s", "(unnamed)"));
}

void OrvexParser::processSymbol(const char *label, const char *mentorName) {
  showTrace(KxString::formatted("Name of Symbol: %s, Mentor Symbol Name: %s ",
                                label != nullptr ? label : "",
                                mentorName != nullptr ? mentorName : ""));
}

void OrvexParser::processSymbolEnd() {}
void OrvexParser::setSymbolExtent(const Rec::MgcDDPExtentT &) {}
void OrvexParser::setSymbolOrigin(const Rec::MgcDDPLocationT &) {}
void OrvexParser::setSymbolSetupInfo(const Rec::MgcDDPGridInfoT &, const Rec::MgcDDPCoordInfoT &) {}
// The records come by non-const reference to the driver's own locals, so a hook may alter them
// without touching the reader; they are gone once the driver moves on.
void OrvexParser::processSymbolPin(Rec::MgcDDPPinCompleteInfo &) {}
void OrvexParser::processSymbolProp(Rec::MgcDDPPropertyInfo &) {}
void OrvexParser::processSymbolGfxArc(Rec::MgcDDPArcInfo &, Rec::MgcDDPPolylineInfo &) {}
void OrvexParser::processSymbolGfxLine(Rec::MgcDDPLocationT &, Rec::MgcDDPLocationT &,
                                       Rec::MgcDDPPolylineInfo &) {}
void OrvexParser::processSymbolGfxPolyLine(Rec::MgcDDPPointInfo &, Rec::MgcDDPPolylineInfo &) {}
void OrvexParser::processSymbolGfxPolygon(Rec::MgcDDPPointInfo &, Rec::MgcDDPPolygonInfo &) {}
void OrvexParser::processSymbolGfxRectangle(Rec::MgcDDPRectInfo &) {}
void OrvexParser::processSymbolGfxText(Rec::MgcDDPTextInfo &) {}
void OrvexParser::processSymbolGfxDot(Rec::MgcDDPLocationT &, Rec::MgcDDPDotInfoT &) {}
void OrvexParser::processSymbolGfxCircle(Rec::MgcDDPCircleInfo &, Rec::MgcDDPPolygonInfo &) {}
void OrvexParser::processMapFileStart() {}
void OrvexParser::processMapFileSymbolLine(KxString &) {}
void OrvexParser::processMapFilePinLine(KxString &) {}
void OrvexParser::processMapFilePinsetLine(KxString &) {}
void OrvexParser::processMapFilePowerLine(KxString &) {}
void OrvexParser::processMapFileEnd() {}

// Needs neither container nor reader. The table comes back in every case, so success can be told
// only from status, and a caller passing null cannot tell.
KxTableEx *OrvexParser::readCatalog(KxStatus *status, KxTableEx *table,
                                    const KxString &catalogPath, const unsigned long &pathType,
                                    const unsigned long &openOption) {
  KxStatus scratch;  // the reader's start is judged on it
  if (status == nullptr) status = &scratch;
  OrvexCatalogReader catalogReader(status, catalogPath, pathType, openOption);
  // Constructing the reader has already bound and started the libraries. If that failed, or status
  // came in failed, the table is left as it was given.
  if (status->isSuccess(1)) catalogReader.readCatalog(table, status);
  return table;
}
