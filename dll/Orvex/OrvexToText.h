// The text report: the parser driver writing every pin, property and graphic of a component as
// formatted rows of a plain-text file, items of one kind in a row grouped under one section title.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "OrvexParser.h"

class ORVEX_API OrvexToText : public OrvexParser {
 public:
  // Reports to the default file: "c:\temp\obj_rep_new.txt" on Windows, elsewhere
  // obj_rep_new.txt in $TMPDIR (else /tmp).
  OrvexToText(KxString *containerPath, KxString *cellName);
  // Reports to reportPath.
  OrvexToText(KxString *containerPath, KxString *cellName, const char *reportPath);
  // Copies share the report file; it is put in place by close, else when the last copy goes.
  OrvexToText(const OrvexToText &other);
  OrvexToText &operator=(const OrvexToText &other);
  ~OrvexToText() override;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

  // Marks status failed when the report file could not be opened (with qlx 391 and the reason).
  KxStatus *init(KxStatus *status) override;
  // The parser's read; a read that fails (a symbol file the library refuses, a vendor library
  // that cannot be loaded) abandons the report: its file is not written, an earlier one stays.
  KxStatus *read(KxStatus *status) override;
  // Puts the report file in place (until then an earlier file stays as it was) when status
  // holds no failure, else abandons it; when it cannot be written, adds qlx 391 with the reason
  // and marks status failed. Copies write nothing after it.
  KxStatus *close(KxStatus *status) override;

  bool isReportOpen() const;
  // The file the default constructor reports to.
  static KxString getDefaultReportPath();

 protected:
  void processCell(const char *cellName) override;
  void processLibrary(TqLibrary *library) override;
  void processSymbol(const char *label, const char *mentorName) override;
  void processSymbolPin(OrvexDatatype::MgcDDPPinCompleteInfo &pin) override;
  void processSymbolProp(OrvexDatatype::MgcDDPPropertyInfo &property) override;
  void processSymbolGfxArc(OrvexDatatype::MgcDDPArcInfo &arc,
                           OrvexDatatype::MgcDDPPolylineInfo &attrs) override;
  void processSymbolGfxLine(OrvexDatatype::MgcDDPLocationT &start,
                            OrvexDatatype::MgcDDPLocationT &end,
                            OrvexDatatype::MgcDDPPolylineInfo &attrs) override;
  void processSymbolGfxPolyLine(OrvexDatatype::MgcDDPPointInfo &points,
                                OrvexDatatype::MgcDDPPolylineInfo &attrs) override;
  void processSymbolGfxPolygon(OrvexDatatype::MgcDDPPointInfo &points,
                               OrvexDatatype::MgcDDPPolygonInfo &attrs) override;
  void processSymbolGfxRectangle(OrvexDatatype::MgcDDPRectInfo &rect) override;
  void processSymbolGfxText(OrvexDatatype::MgcDDPTextInfo &text) override;
  void processSymbolGfxDot(OrvexDatatype::MgcDDPLocationT &location,
                           OrvexDatatype::MgcDDPDotInfoT &dot) override;
  void processSymbolGfxCircle(OrvexDatatype::MgcDDPCircleInfo &circle,
                              OrvexDatatype::MgcDDPPolygonInfo &attrs) override;

 private:
  // Writes titleLine when the section changes; true then, and the caller writes its heading.
  bool switchSection(const char *title, const char *titleLine);
  void displayPolyLineAttrs(const OrvexDatatype::MgcDDPPolylineInfo &attrs);
  void displayPolygonAttrs(const OrvexDatatype::MgcDDPPolygonInfo &attrs);
  void displayProp(const OrvexDatatype::MgcDDPPropertyInfo &property);
  void displayPropHeading();
  // sharedDirectory: the default name, whose new file is private whatever the umask.
  void openReport(const char *path, bool sharedDirectory);
  // Formats into the report file; a failure to write it is told at close.
  void print(const char *format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // Formats a row's numbers ("%<width>.3f", "%-<width>.3f" and text) into the report file as the
  // C library would, in a fraction of its time.
  void printNumbers(const char *format, std::initializer_list<double> values);
  // The report's file as the safe file write makes it, and the text not yet written to it.
  struct ReportFile;
  static KxStatus *reportFailure(KxStatus *status, const ReportFile &file);
  // Whether the default file, at a name anyone can know in a shared directory, may be written
  // into: absent, or a regular file of this user that no one else can read or write. When not,
  // sets the number of the message saying why and its argument.
  static bool mayWriteDefaultReport(const char *path, const char *&number, std::string &reason);

  std::shared_ptr<ReportFile> reportFile;
  char currentSection[100];
  // The message init reports when the default file was refused; empty when it was not.
  std::string refusalNumber;
  std::string refusalPath;
  std::string refusalReason;
};
