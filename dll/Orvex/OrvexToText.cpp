/*
 * Writes what the parser reads from one vendor component as a plain-text report, with a heading
 * wherever the kind of item changes. A constructor settles the path and opens the file, init turns
 * a recorded refusal or a failed open into a status, read drives the process calls, and close puts
 * the finished file in place. The process calls add rows to a memory buffer that goes to the file
 * writer in blocks. A failed read abandons the report instead of committing it. Copies share one
 * report but keep their own current section.
 */
#include "OrvexToText.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "WinLoader.h"  // windows.h
#include <aclapi.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ClassIdentity.h"
#include "KxStatus.h"
#include "OrvexReportNumber.h"
#include "OrvexStatus.h"
#include "SafeFileWriter.h"
#include "SystemError.h"

namespace {

using Rec = OrvexDatatype;

// Every style has its case, so that a new one is a compiler warning; a code without a style has no
// label, and its column is left out.
const char *lineStyleLabel(std::int32_t style) {
  switch (static_cast<Rec::LineStyle>(style)) {
    case Rec::LineStyle::Solid: return "Solid Line";
    case Rec::LineStyle::ShortDash: return "Short-dash line";
    case Rec::LineStyle::LongDash: return "Long-dash line";
    case Rec::LineStyle::Center: return "Center line";
    case Rec::LineStyle::Phantom: return "Phantom line";
    case Rec::LineStyle::Dotted: return "Dotted line";
    case Rec::LineStyle::Custom: return "Custom line";
  }
  // Callers test for null before printing, since a null pointer must not reach a %s.
  return nullptr;
}

// Unlike a line style, a code outside the list still gets a word, so displayProp can pass the
// result straight to %s and its column is filled.
const char *justificationLabel(int justification) {
  switch (static_cast<Rec::Justification>(justification)) {
    case Rec::Justification::TopLeft: return "top left";
    case Rec::Justification::TopCenter: return "top center";
    case Rec::Justification::TopRight: return "top right";
    case Rec::Justification::CenterLeft: return "center left";
    case Rec::Justification::CenterCenter: return "center center";
    case Rec::Justification::CenterRight: return "center right";
    case Rec::Justification::BottomLeft: return "bottom left";
    case Rec::Justification::BottomCenter: return "bottom center";
    case Rec::Justification::BottomRight: return "bottom right";
  }
  return "unknown";
}

// The report has always named every style but the square a circle.
const char *dotStyleLabel(std::int32_t style) {
  return static_cast<Rec::DotStyle>(style) == Rec::DotStyle::Square ? "Square" : "Circle";
}

const char *flagLabel(std::int32_t flag) { return flag != 0 ? "yes" : "no"; }

// Holds a count taken from a record to 0..capacity, so that a loop over the record's array stays
// within it: with a capacity of 10, -3 gives 0 and 12 gives 10.
int clampCount(std::int32_t count, int capacity) {
  if (count < 0) return 0;
  return count > capacity ? capacity : static_cast<int>(count);
}

#if defined(_WIN32)
// True when owner is the process user's own SID or, failing that, a group enabled in the caller's
// token. A query that fails counts as no match, so the answer falls to refusal.
bool isCurrentUser(PSID owner) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD size = 0;
  // The first call has no buffer and only yields the size needed; the second fills a buffer of
  // that size. A size still at 0 means the query failed, and the test below then skips the buffer.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  bool same = size > 0 && GetTokenInformation(token, TokenUser, &buffer[0], size, &size) &&
              EqualSid(owner, reinterpret_cast<TOKEN_USER *>(&buffer[0])->User.Sid);
  CloseHandle(token);
  BOOL member = FALSE;
  // With a null token the check uses the calling thread's own identity. It is made only when the
  // direct comparison found nothing.
  if (!same && CheckTokenMembership(nullptr, owner, &member)) same = member != FALSE;
  return same;
}
#endif

// These titles are the keys switchSection compares, not the text it prints: the heading line is
// passed separately with its own line breaks, so a changed title has to be changed in both places.
const char *const kPinTitle = "--- Pin Information ---";
const char *const kPropertyTitle = "--- Property Information ---";
const char *const kArcTitle = "--- Arc Information ---";
const char *const kLineTitle = "--- Line Information ---";
const char *const kPolylineTitle = "--- Polyline Information ---";
const char *const kPolygonTitle = "--- Polygon Information ---";
const char *const kRectangleTitle = "--- Rectangle Information ---";
const char *const kTextTitle = "--- Text Information ---";
const char *const kDotTitle = "--- Dot Information ---";
const char *const kCircleTitle = "--- Circle Information ---";

}  // namespace

// There is no status to report to here, so a refused path is only recorded and init tells it
// later. Until then reportFile stays null, which makes the process calls and close do nothing.
OrvexToText::OrvexToText(KxString *containerPath, KxString *cellName)
    : OrvexParser(containerPath, cellName, nullptr, nullptr), currentSection{} {
  const KxString path = getDefaultReportPath();
  const char *number = nullptr;
  std::string reason;
  if (!mayWriteDefaultReport(path.c_str(), number, reason)) {
    // A refusal sets a message number, so a non-empty refusalNumber is what init takes as the sign
    // of one. The reason may stay empty, as it does for a file of another owner.
    refusalNumber = number;
    refusalPath = path.c_str();
    refusalReason = reason;
    return;
  }
  openReport(path.c_str(), true);
}

OrvexToText::OrvexToText(KxString *containerPath, KxString *cellName, const char *reportPath)
    : OrvexParser(containerPath, cellName, nullptr, nullptr), currentSection{} {
  // A path the caller chose skips the checks made for the default one. A null or empty path opens
  // nothing, and init then fails.
  openReport(reportPath, false);
}

// The parser part is never copied (it owns its reader): a copy is a parser without a container
// that writes to the same file from the same section on.
OrvexToText::OrvexToText(const OrvexToText &other)
    : OrvexParser(),
      reportFile(other.reportFile),
      currentSection{},
      refusalNumber(other.refusalNumber),
      refusalPath(other.refusalPath),
      refusalReason(other.refusalReason) {
  // The copied section name keeps the copy from repeating a heading the shared file already has.
  // From here on each object tracks its section alone, while abandoning or closing the report
  // through one affects the other.
  std::memcpy(currentSection, other.currentSection, sizeof(currentSection));
}

// The parser part keeps its own state; only the report side is taken over. The report held before
// is released, and if this was its last holder, its destructor puts it in place.
OrvexToText &OrvexToText::operator=(const OrvexToText &other) {
  if (this != &other) {
    reportFile = other.reportFile;
    std::memcpy(currentSection, other.currentSection, sizeof(currentSection));
    refusalNumber = other.refusalNumber;
    refusalPath = other.refusalPath;
    refusalReason = other.refusalReason;
  }
  return *this;
}

OrvexToText::~OrvexToText() = default;

ORVEX_CLASS_IDENTITY(OrvexToText, OrvexParser)

KxString OrvexToText::getDefaultReportPath() {
#if defined(_WIN32)
  return KxString("c:\\temp\\obj_rep_new.txt");
#else
  const char *directory = std::getenv("TMPDIR");
  // A variable that is set but empty counts as unset; otherwise the report would land in the root
  // directory. With TMPDIR=/var/tmp the path is /var/tmp/obj_rep_new.txt.
  if (directory == nullptr || *directory == '\0') directory = "/tmp";
  return KxString::formatted("%s/obj_rep_new.txt", directory);
#endif
}

// The open report, held by a shared pointer: its destructor runs when the last OrvexToText using
// it is gone, not with the first copy.
struct OrvexToText::ReportFile {
  explicit ReportFile(const char *path) : writer(path, SafeFileWriter::TargetLink::Replace) {}
  // A report nobody closed is still put in place, as its file used to be complete at the end;
  // one whose read failed is not.
  ~ReportFile() {
    // The flush comes first because the last rows are usually still in pending; if it fails,
    // nothing is committed.
    if (!abandoned && flush()) writer.commit();
  }
  // A report that failed is no report: the earlier file stays as it was.
  void abandon() {
    abandoned = true;
    // Rows still waiting are dropped as well, so that no later flush can write them.
    pending.clear();
    writer.discard();
  }
  // Nothing pending counts as success without a write. The buffer is emptied whether or not the
  // write succeeded, so a block is not sent twice.
  bool flush() {
    const bool ok = pending.empty() || writer.write(pending);
    pending.clear();
    return ok;
  }

  SafeFileWriter writer;
  std::string pending;  // written in blocks, not a system call per field
  bool abandoned = false;
};

void OrvexToText::openReport(const char *path, bool sharedDirectory) {
  if (path == nullptr || *path == '\0') return;
  reportFile = std::make_shared<ReportFile>(path);
  // A link planted at the name is replaced, never followed. The default name lies in a shared
  // directory: a new file there is private whatever the umask; one at a path the user chose
  // follows the umask like any file the user makes.
  if (sharedDirectory) reportFile->writer.makePrivate();
  // The outcome is not examined here: isReportOpen asks the writer, and init reports the writer's
  // reason.
  reportFile->writer.open();
}

bool OrvexToText::isReportOpen() const { return reportFile != nullptr && reportFile->writer.isOpen(); }

// Needs a reportFile, which it does not test: the process methods return early through
// isReportOpen before they print.
void OrvexToText::print(const char *format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // The length is that of the whole text even when the buffer was too short, and negative on a
  // formatting error, which adds nothing.
  if (length < 0) return;
  std::string &pending = reportFile->pending;
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    pending.append(buffer, static_cast<std::size_t>(length));
  } else {
    // A length of 1023 still fits the buffer with its terminator; 1500 takes this way, with 1501
    // bytes. The first pass has used up the argument list, so it is started again.
    std::vector<char> longer(static_cast<std::size_t>(length) + 1);
    va_start(args, format);
    std::vsnprintf(longer.data(), longer.size(), format, args);
    va_end(args);
    pending.append(longer.data(), static_cast<std::size_t>(length));
  }
  // Rows gather until 65536 bytes or more are waiting; what remains below that is written by close
  // or by the destructor.
  if (pending.size() >= 64 * 1024) reportFile->flush();
}

// The counterpart of print for floating-point values, formatted by OrvexReportNumber instead of
// the C library. Callers pass one value for each conversion in the format, in the same order.
void OrvexToText::printNumbers(const char *format, std::initializer_list<double> values) {
  std::string &pending = reportFile->pending;
  OrvexReportNumber::appendFormat(pending, format, values.begin(), static_cast<int>(values.size()));
  if (pending.size() >= 64 * 1024) reportFile->flush();
}

KxStatus *OrvexToText::reportFailure(KxStatus *status, const ReportFile &file) {
  return OrvexStatus::fail(status, "391", file.writer.getTarget().c_str(),
                           file.writer.reason().c_str());
}

// True when nothing exists at the path or when what is there is a file the user may replace. On
// refusal number is set, and reason too when there is a detail to tell; on true both are left
// untouched.
bool OrvexToText::mayWriteDefaultReport(const char *path, const char *&number,
                                        std::string &reason) {
#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    // A missing file is the normal first run. A missing directory passes as well and shows up when
    // the writer tries to open the file.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
    number = "398";
    reason = SystemError::reasonOf(static_cast<int>(code));
    return false;
  }
  if ((attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    number = "397";
    // The link flag is tested first because a directory junction carries both flags and is to be
    // called a link.
    reason = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "a link" : "a directory";
    return false;
  }
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD got = GetNamedSecurityInfoA(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                          nullptr, nullptr, nullptr, &descriptor);
  if (got != ERROR_SUCCESS) {
    number = "398";
    reason = SystemError::reasonOf(static_cast<int>(got));
    return false;
  }
  // The user's own, or a group the user acts as (an administrator's files belong to the
  // Administrators group).
  const bool own = isCurrentUser(owner);
  // The owner points into the descriptor, so the descriptor may be freed only after the
  // comparison.
  LocalFree(descriptor);
  if (!own) {
    number = "395";
    return false;
  }
  return true;
#else
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and describe the file at its end, and the
  // link test below could not work.
  if (::lstat(path, &info) != 0) {
    if (errno == ENOENT) return true;
    number = "398";
    reason = SystemError::reasonOf(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    number = "397";
    reason = S_ISLNK(info.st_mode)   ? "a symbolic link"
             : S_ISDIR(info.st_mode) ? "a directory"
                                     : "a special file";
    return false;
  }
  // The effective user is compared, since that is the identity new files are created under.
  if (info.st_uid != ::geteuid()) {
    number = "395";
    return false;
  }
  // Any right for group or others refuses the file: 0644 leaves 044 under this mask and is
  // refused, 0600 leaves 0 and passes. The reason shows the mode as four octal digits.
  if ((info.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    number = "396";
    reason = mode;
    return false;
  }
  return true;
#endif
}

// A refused default path gives a warning with its reason and then the bare failure mark. A writer
// that could not open gives message 391 instead, and a constructor without a path gives the mark
// alone.
KxStatus *OrvexToText::init(KxStatus *status) {
  if (!refusalNumber.empty()) {
    OrvexStatus::warn(status, refusalNumber.c_str(), refusalPath.c_str(),
                      refusalReason.empty() ? nullptr : refusalReason.c_str());
  }
  if (!isReportOpen()) {
    if (refusalNumber.empty() && reportFile != nullptr) return reportFailure(status, *reportFile);
    return OrvexStatus::fail(status);
  }
  return status;
}

KxStatus *OrvexToText::read(KxStatus *status) {
  // Stands in for a null status, so that a failed read is noticed even when the caller does not
  // listen. The caller's own pointer is returned, never the address of this local.
  KxStatus scratch;
  KxStatus *const seen = status != nullptr ? status : &scratch;
  OrvexParser::read(seen);
  // Seen here, not only at close: a report nobody closes must not be put in place either.
  if (!seen->isSuccess(1) && reportFile != nullptr) reportFile->abandon();
  return status;
}

KxStatus *OrvexToText::close(KxStatus *status) {
  if (!isReportOpen()) return status;
  if (status != nullptr && !status->isSuccess(1)) {
    // A failure already on the status, from whatever step, means the content cannot be relied on,
    // so nothing is committed.
    reportFile->abandon();
    return status;
  }
  // The commit runs after a failed write as well: it drops the unfinished temporary at once.
  const bool flushed = reportFile->flush();
  // The commit stands on the left of && so that it runs whatever the flush gave; the other way
  // round a failed flush would skip it.
  const bool ok = reportFile->writer.commit() && flushed;
  if (!ok) reportFailure(status, *reportFile);
  return status;
}

// Cells and symbols leave no row and do not reset the section, so when one symbol ends and the
// next begins with the same kind of item, the rows run on under one heading.
void OrvexToText::processCell(const char *) {}
void OrvexToText::processLibrary(TqLibrary *) {}
void OrvexToText::processSymbol(const char *, const char *) {}

// Prints the heading only when the kind of item changes, and returns true then so that the caller
// adds its column titles. Pin, pin, line, pin gives three headings. A title has to fit
// currentSection whole: a cut one would never compare equal, and its heading would be repeated for
// every item.
bool OrvexToText::switchSection(const char *title, const char *titleLine) {
  if (std::strcmp(currentSection, title) == 0) return false;
  print("%s", titleLine);
  std::strncpy(currentSection, title, sizeof(currentSection) - 1);
  // strncpy writes no terminator when the title fills the space it is given.
  currentSection[sizeof(currentSection) - 1] = '\0';
  return true;
}

// Ends the row, unlike displayPolygonAttrs, which leaves it open for what the caller adds.
void OrvexToText::displayPolyLineAttrs(const Rec::MgcDDPPolylineInfo &attrs) {
  print("%20d ", static_cast<int>(attrs.lineWidth));
  // Without a label the color moves left by the 20 characters of this column.
  if (const char *style = lineStyleLabel(attrs.lineStyle)) print("%20s", style);
  print(" %10d\n", static_cast<int>(attrs.color));
}

void OrvexToText::displayPolygonAttrs(const Rec::MgcDDPPolygonInfo &attrs) {
  print("%20d ", static_cast<int>(attrs.lineWidth));
  if (const char *style = lineStyleLabel(attrs.lineStyle)) print("%20s", style);
  print(" %10d ", static_cast<int>(attrs.color));
}

// The titles follow the order in which displayProp writes its fields; a column added to one needs
// its counterpart in the other.
void OrvexToText::displayPropHeading() {
  print("%20s %20s %10s %10s %10s %10s %15s %20s %20s %-30s %10s\n",
               "Property", "Value", "Hidden", "Fixed", "Mirrored", "Rotation", "Justification",
               "Character Height", "Justification Point", "Extent", "Color");
}

// Values appear as the vendor record holds them, with no scaling or moved anchor as in the import
// to the host library.
void OrvexToText::displayProp(const Rec::MgcDDPPropertyInfo &property) {
  print("%20s ", property.name);
  print("%20s ", property.value);
  print("%10s ", flagLabel(property.hidden));
  print("%10s ", flagLabel(property.fixed));
  print("%10s ", flagLabel(property.mirrored));
  print("%10d ", static_cast<int>(property.rotation));
  print("%15s ", justificationLabel(property.justification));
  printNumbers("%20.3f ", {property.charHeight});
  printNumbers("(%8.3f, %8.3f)", {property.x, property.y});
  printNumbers("(%-5.3f, %-5.3f, %-5.3f, %-5.3f)",
               {property.extent[0], property.extent[1], property.extent[2], property.extent[3]});
  print("%10d \n", static_cast<int>(property.color));
}

void OrvexToText::processSymbolPin(Rec::MgcDDPPinCompleteInfo &pin) {
  if (!isReportOpen()) return;
  if (switchSection(kPinTitle, "\n\n--- Pin Information ---\n")) {
    print("%-20s %-20s \n", "Pin Handle", "Pin Location");
  }
  print("%-20s ", pin.pin.handle);
  printNumbers("(%-8.3f, %-8.3f)\n", {pin.pin.x, pin.pin.y});
  print("%s", "Attached Properties:\n");
  // Repeated for every pin, while the pin titles above appear once per section. The attached
  // properties do not go through switchSection, so the next pin still counts as the same section.
  displayPropHeading();
  // A null list ends the pin here whatever numProps says; the titles are already written by then.
  if (pin.props == nullptr) return;
  const int count = clampCount(pin.numProps, Rec::MaxPinProps);
  for (int i = 0; i < count; ++i) displayProp(pin.props[i]);
}

void OrvexToText::processSymbolProp(Rec::MgcDDPPropertyInfo &property) {
  if (!isReportOpen()) return;
  if (switchSection(kPropertyTitle, "\n--- Property Information ---\n")) displayPropHeading();
  displayProp(property);
}

void OrvexToText::processSymbolGfxArc(Rec::MgcDDPArcInfo &arc, Rec::MgcDDPPolylineInfo &attrs) {
  if (!isReportOpen()) return;
  if (switchSection(kArcTitle, "\n--- Arc Information ---\n")) {
    print("%45s %20s %20s %20s %10s\n", "Arc Points", "Arc Center Point", "Pixel Width",
                 "Line Style", "Color");
  }
  printNumbers("(%-5.3f,%-5.3f) (%-5.3f, %-5.3f) (%-5.3f, %-5.3f) ",
               {arc.x1, arc.y1, arc.x2, arc.y2, arc.x3, arc.y3});
  // The center is taken from the record, not worked out from the three points.
  printNumbers("(%-5.3f,%-5.3f) ", {arc.centerX, arc.centerY});
  displayPolyLineAttrs(attrs);
}

void OrvexToText::processSymbolGfxLine(Rec::MgcDDPLocationT &start, Rec::MgcDDPLocationT &end,
                                       Rec::MgcDDPPolylineInfo &attrs) {
  if (!isReportOpen()) return;
  if (switchSection(kLineTitle, "\n--- Line Information ---\n")) {
    print("%30s %20s %20s %10s\n", "Line End Points", "Pixel Width", "Line Style",
                 "Color");
  }
  printNumbers("(%-5.3f, %-5.3f), (%-5.3f, %-5.3f) ", {start.x, start.y, end.x, end.y});
  displayPolyLineAttrs(attrs);
}

void OrvexToText::processSymbolGfxPolyLine(Rec::MgcDDPPointInfo &points,
                                           Rec::MgcDDPPolylineInfo &attrs) {
  if (!isReportOpen()) return;
  if (switchSection(kPolylineTitle, "\n--- Polyline Information ---\n")) {
    print("%20s %20s %10s %20s\n", "Pixel Width", "Line Style", "Color", "Points Info");
  }
  // This call ends its line, so the points stand on the line below; a polygon's points follow on
  // the same line as its attributes.
  displayPolyLineAttrs(attrs);
  const int count = clampCount(points.numPoints, Rec::MaxPoints);
  for (int i = 0; i < count; ++i) {
    printNumbers("(%-5.3f, %-5.3f) ", {points.points[i].x, points.points[i].y});
  }
  // Closes the line of points; with a count of 0 it leaves a blank line.
  print("%s", "\n");
}

void OrvexToText::processSymbolGfxPolygon(Rec::MgcDDPPointInfo &points,
                                          Rec::MgcDDPPolygonInfo &attrs) {
  if (!isReportOpen()) return;
  if (switchSection(kPolygonTitle, "\n--- Polygon Information ---\n")) {
    print("%20s %20s %10s %20s\n", "Pixel Width", "Line Style", "Color", "Points Info");
  }
  displayPolygonAttrs(attrs);
  const int count = clampCount(points.numPoints, Rec::MaxPoints);
  for (int i = 0; i < count; ++i) {
    printNumbers("(%-5.3f, %-5.3f) ", {points.points[i].x, points.points[i].y});
  }
  print("%s", "\n");
}

void OrvexToText::processSymbolGfxRectangle(Rec::MgcDDPRectInfo &rect) {
  if (!isReportOpen()) return;
  if (switchSection(kRectangleTitle, "\n--- Rectangle Information ---\n")) {
    print("%20s %20s %10s %20s\n", "Pixel Width", "Line Style", "Color",
                 "Corner Points");
  }
  // The rectangle carries its line attributes in its own record, so they are written here rather
  // than by displayPolygonAttrs.
  print("%20d ", static_cast<int>(rect.lineWidth));
  if (const char *style = lineStyleLabel(rect.lineStyle)) print("%20s", style);
  print("%10d ", static_cast<int>(rect.color));
  printNumbers("(%-5.3f,%-5.3f) (%-5.3f,%-5.3f)\n", {rect.x1, rect.y1, rect.x2, rect.y2});
}

void OrvexToText::processSymbolGfxText(Rec::MgcDDPTextInfo &text) {
  if (!isReportOpen()) return;
  if (switchSection(kTextTitle, "\n--- Text Information ---\n")) {
    print("%50s %10s %10s %15s %15s %30s %10s\n", "Text string", "Mirrored", "Rotation",
                 "Char Height", "Justify Point", "Extent", "Color");
  }
  print("%50s ", text.text);
  print("%10s ", flagLabel(text.mirrored));
  print("%10d ", static_cast<int>(text.rotation));
  printNumbers("%15.3f ", {text.charHeight});
  printNumbers("(%4.3f, %4.3f) ", {text.x, text.y});
  printNumbers("(%4.3f, %4.3f, %4.3f, %4.3f) ",
               {text.extent[0], text.extent[1], text.extent[2], text.extent[3]});
  print("%10d\n", static_cast<int>(text.color));
}

void OrvexToText::processSymbolGfxDot(Rec::MgcDDPLocationT &location, Rec::MgcDDPDotInfoT &dot) {
  if (!isReportOpen()) return;
  if (switchSection(kDotTitle, "\n--- Dot Information ---\n")) {
    print("%20s %20s %20s %20s\n", "Dot Location", "Dot style", "Dot radius",
                 "Dots on rips");
  }
  printNumbers("(%-8.3f, %-8.3f) ", {location.x, location.y});
  print("%20s ", dotStyleLabel(dot.style));
  printNumbers(" %-20.3f ", {dot.radius});
  print("%20s ", dot.dotsOnRips != 0 ? "yes\n" : "no\n");
}

void OrvexToText::processSymbolGfxCircle(Rec::MgcDDPCircleInfo &circle,
                                         Rec::MgcDDPPolygonInfo &attrs) {
  if (!isReportOpen()) return;
  if (switchSection(kCircleTitle, "\n--- Circle Information ---\n")) {
    print("%20s %10s %20s %20s %10s\n", "Center Point", "radius", "Pixel Width",
                 "Line Style", "Color");
  }
  printNumbers("(%-5.3f, %-5.3f) ", {circle.centerX, circle.centerY});
  printNumbers("%10.3f ", {circle.radius});
  displayPolygonAttrs(attrs);
  // displayPolygonAttrs leaves the row open, and a circle has no points to follow, so the row ends
  // here.
  print("%s", "\n");
}
