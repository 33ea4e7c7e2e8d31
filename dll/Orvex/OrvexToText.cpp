#include "OrvexToText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include "WinLoader.h"  // windows.h
#include <aclapi.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "KxMessage.h"
#include "KxStatus.h"

namespace {

using Rec = OrvexDatatype;

const char *lineStyleLabel(std::int32_t style) {
  switch (style) {
    case 0: return "Solid Line";
    case 1: return "Short-dash line";
    case 2: return "Long-dash line";
    case 3: return "Center line";
    case 4: return "Phantom line";
    case 5: return "Dotted line";
    case 999: return "Custom line";
    default: return nullptr;
  }
}

const char *justificationLabel(int justification) {
  static const char *const labels[] = {"top left",    "top center",    "top right",
                                       "center left", "center center", "center right",
                                       "bottom left", "bottom center", "bottom right"};
  return justification >= 0 && justification <= 8 ? labels[justification] : "unknown";
}

const char *flagLabel(std::int32_t flag) { return flag != 0 ? "yes" : "no"; }

int clampCount(std::int32_t count, int capacity) {
  if (count < 0) return 0;
  return count > capacity ? capacity : static_cast<int>(count);
}

#if defined(_WIN32)
std::string windowsReason(DWORD code) {
  char text[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(code) : reason;
}

bool isCurrentUser(PSID owner) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  bool same = size > 0 && GetTokenInformation(token, TokenUser, &buffer[0], size, &size) &&
              EqualSid(owner, reinterpret_cast<TOKEN_USER *>(&buffer[0])->User.Sid);
  CloseHandle(token);
  BOOL member = FALSE;
  if (!same && CheckTokenMembership(nullptr, owner, &member)) same = member != FALSE;
  return same;
}
#endif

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

OrvexToText::OrvexToText(KxString *containerPath, KxString *cellName)
    : OrvexParser(containerPath, cellName, nullptr, nullptr), currentSection{} {
  const KxString path = getDefaultReportPath();
  const char *number = nullptr;
  std::string reason;
  if (!mayWriteDefaultReport(path.c_str(), number, reason)) {
    refusalNumber = number;
    refusalPath = path.c_str();
    refusalReason = reason;
    return;
  }
  openReport(path.c_str());
}

OrvexToText::OrvexToText(KxString *containerPath, KxString *cellName, const char *reportPath)
    : OrvexParser(containerPath, cellName, nullptr, nullptr), currentSection{} {
  openReport(reportPath);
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
  std::memcpy(currentSection, other.currentSection, sizeof(currentSection));
}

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

KxString *OrvexToText::getClassName() const {
  // One per process, released at exit.
  static KxString name("OrvexToText");
  return &name;
}

bool OrvexToText::isKindOf(const char *className) const {
  if (className != nullptr && OrvexToText::getClassName()->equals(className)) return true;
  return OrvexParser::isKindOf(className);
}

KxString OrvexToText::getDefaultReportPath() {
#if defined(_WIN32)
  return KxString("c:\\temp\\obj_rep_new.txt");
#else
  const char *directory = std::getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0') directory = "/tmp";
  return KxString::formatted("%s/obj_rep_new.txt", directory);
#endif
}

void OrvexToText::openReport(const char *path) {
  if (path == nullptr || *path == '\0') return;
  std::FILE *file = nullptr;
#if defined(_WIN32)
  file = std::fopen(path, "w+b");
#else
  // The default name is fixed and lies in a shared directory: never follow a link planted there,
  // and keep what is made private.
  const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  file = ::fdopen(fd, "w+b");
  if (file == nullptr) {
    ::close(fd);
    return;
  }
#endif
  if (file != nullptr) reportFile.reset(file, [](std::FILE *f) { std::fclose(f); });
}

bool OrvexToText::mayWriteDefaultReport(const char *path, const char *&number,
                                        std::string &reason) {
#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
    number = "398";
    reason = windowsReason(code);
    return false;
  }
  if ((attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    number = "397";
    reason = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "a link" : "a directory";
    return false;
  }
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD got = GetNamedSecurityInfoA(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                          nullptr, nullptr, nullptr, &descriptor);
  if (got != ERROR_SUCCESS) {
    number = "398";
    reason = windowsReason(got);
    return false;
  }
  // The user's own, or a group the user acts as (an administrator's files belong to the
  // Administrators group).
  const bool own = isCurrentUser(owner);
  LocalFree(descriptor);
  if (!own) {
    number = "395";
    return false;
  }
  return true;
#else
  struct stat info {};
  if (::lstat(path, &info) != 0) {
    if (errno == ENOENT) return true;
    number = "398";
    reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    number = "397";
    reason = S_ISLNK(info.st_mode)   ? "a symbolic link"
             : S_ISDIR(info.st_mode) ? "a directory"
                                     : "a special file";
    return false;
  }
  if (info.st_uid != ::geteuid()) {
    number = "395";
    return false;
  }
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

KxStatus *OrvexToText::init(KxStatus *status) {
  if (status == nullptr) return status;
  if (!refusalNumber.empty()) {
    status->addMessage(new KxMessage("qlx", refusalNumber.c_str(), refusalPath.c_str(),
                                     refusalReason.empty() ? nullptr : refusalReason.c_str(),
                                     nullptr));
  }
  if (reportFile == nullptr) return status->markFailure();
  return status;
}

KxStatus *OrvexToText::close(KxStatus *status) { return status; }

void OrvexToText::processCell(const char *) {}
void OrvexToText::processLibrary(TqLibrary *) {}
void OrvexToText::processSymbol(const char *, const char *) {}

bool OrvexToText::switchSection(const char *title, const char *titleLine) {
  if (std::strcmp(currentSection, title) == 0) return false;
  std::fputs(titleLine, reportFile.get());
  std::strncpy(currentSection, title, sizeof(currentSection) - 1);
  currentSection[sizeof(currentSection) - 1] = '\0';
  return true;
}

void OrvexToText::displayPolyLineAttrs(const Rec::MgcDDPPolylineInfo &attrs) {
  std::FILE *f = reportFile.get();
  std::fprintf(f, "%20d ", static_cast<int>(attrs.lineWidth));
  if (const char *style = lineStyleLabel(attrs.lineStyle)) std::fprintf(f, "%20s", style);
  std::fprintf(f, " %10d\n", static_cast<int>(attrs.color));
}

void OrvexToText::displayPolygonAttrs(const Rec::MgcDDPPolygonInfo &attrs) {
  std::FILE *f = reportFile.get();
  std::fprintf(f, "%20d ", static_cast<int>(attrs.lineWidth));
  if (const char *style = lineStyleLabel(attrs.lineStyle)) std::fprintf(f, "%20s", style);
  std::fprintf(f, " %10d ", static_cast<int>(attrs.color));
}

void OrvexToText::displayPropHeading() {
  std::fprintf(reportFile.get(), "%20s %20s %10s %10s %10s %10s %15s %20s %20s %-30s %10s\n",
               "Property", "Value", "Hidden", "Fixed", "Mirrored", "Rotation", "Justification",
               "Character Height", "Justification Point", "Extent", "Color");
}

void OrvexToText::displayProp(const Rec::MgcDDPPropertyInfo &p) {
  std::FILE *f = reportFile.get();
  std::fprintf(f, "%20s ", p.name);
  std::fprintf(f, "%20s ", p.value);
  std::fprintf(f, "%10s ", flagLabel(p.hidden));
  std::fprintf(f, "%10s ", flagLabel(p.fixed));
  std::fprintf(f, "%10s ", flagLabel(p.mirrored));
  std::fprintf(f, "%10d ", static_cast<int>(p.rotation));
  std::fprintf(f, "%15s ", justificationLabel(p.justification));
  std::fprintf(f, "%20.3f ", p.charHeight);
  std::fprintf(f, "(%8.3f, %8.3f)", p.x, p.y);
  std::fprintf(f, "(%-5.3f, %-5.3f, %-5.3f, %-5.3f)", p.extent[0], p.extent[1], p.extent[2],
               p.extent[3]);
  std::fprintf(f, "%10d \n", static_cast<int>(p.color));
}

void OrvexToText::processSymbolPin(Rec::MgcDDPPinCompleteInfo &pin) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kPinTitle, "\n\n--- Pin Information ---\n")) {
    std::fprintf(f, "%-20s %-20s \n", "Pin Handle", "Pin Location");
  }
  std::fprintf(f, "%-20s ", pin.pin.handle);
  std::fprintf(f, "(%-8.3f, %-8.3f)\n", pin.pin.x, pin.pin.y);
  std::fputs("Attached Properties:\n", f);
  displayPropHeading();
  if (pin.props == nullptr) return;
  const int count = clampCount(pin.numProps, Rec::MaxPinProps);
  for (int i = 0; i < count; ++i) displayProp(pin.props[i]);
}

void OrvexToText::processSymbolProp(Rec::MgcDDPPropertyInfo &property) {
  if (reportFile == nullptr) return;
  if (switchSection(kPropertyTitle, "\n--- Property Information ---\n")) displayPropHeading();
  displayProp(property);
}

void OrvexToText::processSymbolGfxArc(Rec::MgcDDPArcInfo &arc, Rec::MgcDDPPolylineInfo &attrs) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kArcTitle, "\n--- Arc Information ---\n")) {
    std::fprintf(f, "%45s %20s %20s %20s %10s\n", "Arc Points", "Arc Center Point", "Pixel Width",
                 "Line Style", "Color");
  }
  std::fprintf(f, "(%-5.3f,%-5.3f) (%-5.3f, %-5.3f) (%-5.3f, %-5.3f) ", arc.x1, arc.y1, arc.x2,
               arc.y2, arc.x3, arc.y3);
  std::fprintf(f, "(%-5.3f,%-5.3f) ", arc.centerX, arc.centerY);
  displayPolyLineAttrs(attrs);
}

void OrvexToText::processSymbolGfxLine(Rec::MgcDDPLocationT &start, Rec::MgcDDPLocationT &end,
                                       Rec::MgcDDPPolylineInfo &attrs) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kLineTitle, "\n--- Line Information ---\n")) {
    std::fprintf(f, "%30s %20s %20s %10s\n", "Line End Points", "Pixel Width", "Line Style",
                 "Color");
  }
  std::fprintf(f, "(%-5.3f, %-5.3f), (%-5.3f, %-5.3f) ", start.x, start.y, end.x, end.y);
  displayPolyLineAttrs(attrs);
}

void OrvexToText::processSymbolGfxPolyLine(Rec::MgcDDPPointInfo &points,
                                           Rec::MgcDDPPolylineInfo &attrs) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kPolylineTitle, "\n--- Polyline Information ---\n")) {
    std::fprintf(f, "%20s %20s %10s %20s\n", "Pixel Width", "Line Style", "Color", "Points Info");
  }
  displayPolyLineAttrs(attrs);
  const int count = clampCount(points.numPoints, Rec::MaxPoints);
  for (int i = 0; i < count; ++i) {
    std::fprintf(f, "(%-5.3f, %-5.3f) ", points.points[i].x, points.points[i].y);
  }
  std::fputs("\n", f);
}

void OrvexToText::processSymbolGfxPolygon(Rec::MgcDDPPointInfo &points,
                                          Rec::MgcDDPPolygonInfo &attrs) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kPolygonTitle, "\n--- Polygon Information ---\n")) {
    std::fprintf(f, "%20s %20s %10s %20s\n", "Pixel Width", "Line Style", "Color", "Points Info");
  }
  displayPolygonAttrs(attrs);
  const int count = clampCount(points.numPoints, Rec::MaxPoints);
  for (int i = 0; i < count; ++i) {
    std::fprintf(f, "(%-5.3f, %-5.3f) ", points.points[i].x, points.points[i].y);
  }
  std::fputs("\n", f);
}

void OrvexToText::processSymbolGfxRectangle(Rec::MgcDDPRectInfo &rect) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kRectangleTitle, "\n--- Rectangle Information ---\n")) {
    std::fprintf(f, "%20s %20s %10s %20s\n", "Pixel Width", "Line Style", "Color",
                 "Corner Points");
  }
  std::fprintf(f, "%20d ", static_cast<int>(rect.lineWidth));
  if (const char *style = lineStyleLabel(rect.lineStyle)) std::fprintf(f, "%20s", style);
  std::fprintf(f, "%10d ", static_cast<int>(rect.color));
  std::fprintf(f, "(%-5.3f,%-5.3f) (%-5.3f,%-5.3f)\n", rect.x1, rect.y1, rect.x2, rect.y2);
}

void OrvexToText::processSymbolGfxText(Rec::MgcDDPTextInfo &text) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kTextTitle, "\n--- Text Information ---\n")) {
    std::fprintf(f, "%50s %10s %10s %15s %15s %30s %10s\n", "Text string", "Mirrored", "Rotation",
                 "Char Height", "Justify Point", "Extent", "Color");
  }
  std::fprintf(f, "%50s ", text.text);
  std::fprintf(f, "%10s ", flagLabel(text.mirrored));
  std::fprintf(f, "%10d ", static_cast<int>(text.rotation));
  std::fprintf(f, "%15.3f ", text.charHeight);
  std::fprintf(f, "(%4.3f, %4.3f) ", text.x, text.y);
  std::fprintf(f, "(%4.3f, %4.3f, %4.3f, %4.3f) ", text.extent[0], text.extent[1], text.extent[2],
               text.extent[3]);
  std::fprintf(f, "%10d\n", static_cast<int>(text.color));
}

void OrvexToText::processSymbolGfxDot(Rec::MgcDDPLocationT &location, Rec::MgcDDPDotInfoT &dot) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kDotTitle, "\n--- Dot Information ---\n")) {
    std::fprintf(f, "%20s %20s %20s %20s\n", "Dot Location", "Dot style", "Dot radius",
                 "Dots on rips");
  }
  std::fprintf(f, "(%-8.3f, %-8.3f) ", location.x, location.y);
  std::fprintf(f, "%20s ", dot.style == 0 ? "Square" : "Circle");
  std::fprintf(f, " %-20.3f ", dot.radius);
  std::fprintf(f, "%20s ", dot.dotsOnRips != 0 ? "yes\n" : "no\n");
}

void OrvexToText::processSymbolGfxCircle(Rec::MgcDDPCircleInfo &circle,
                                         Rec::MgcDDPPolygonInfo &attrs) {
  if (reportFile == nullptr) return;
  std::FILE *f = reportFile.get();
  if (switchSection(kCircleTitle, "\n--- Circle Information ---\n")) {
    std::fprintf(f, "%20s %10s %20s %20s %10s\n", "Center Point", "radius", "Pixel Width",
                 "Line Style", "Color");
  }
  std::fprintf(f, "(%-5.3f, %-5.3f) ", circle.centerX, circle.centerY);
  std::fprintf(f, "%10.3f ", circle.radius);
  displayPolygonAttrs(attrs);
  std::fputs("\n", f);
}
