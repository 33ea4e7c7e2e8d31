/*
 * Turns cell names into file names and judges whether each can be written here and on Windows, and
 * whether two cells would end up in one file. A cell is first added, which records its file name
 * and files the cell under a key that ignores case and trailing dots and blanks. Judging a cell
 * then combines the faults of its own name with the other cells under the same key. Since that
 * lookup sees only what was added before, add every cell before judging the first.
 */
#include "CellFileNames.h"

#include <cstdio>

namespace {

// A code point of text from at, or the byte itself (as a code point of its value) when no valid
// UTF-8 sequence starts there; at moves past what was read.
unsigned decode(const std::string &text, std::size_t &at) {
  // The caller keeps at below text.size(). The unsigned type matters: a negative char would break
  // the range test and the shifts below.
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
  // ASCII, a stray continuation byte and a sequence cut off by the end of the text all take this
  // way, one byte at a time.
  if (length <= 1 || at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return lead;
  }
  // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
  // C3 89 that gives 3, and the next byte makes it (3 << 6) | 9 = 0xC9.
  unsigned point = lead & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next >> 6) != 0x2) {
      // Only the lead is consumed, so the bytes after it are decoded afresh and none is lost.
      ++at;
      return lead;
    }
    point = (point << 6) | (next & 0x3Fu);
  }
  at += static_cast<std::size_t>(length);
  return point;
}

void encode(unsigned point, std::string &out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The lower case of the scripts whose letters file names most often hold; other code points stay.
unsigned toLower(unsigned c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  // Capitals and small letters alternate here, but which of them is even changes between the
  // ranges: 0x141 goes to 0x142, 0x14A to 0x14B. 0x138 and 0x149 have no capital beside them and
  // stay outside; 0x130 is left alone because its neighbour 0x131 is not its small form.
  const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((evenUpper && c % 2 == 0 && c != 0x130) || (oddUpper && c % 2 == 1)) return c + 1;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c == 0x3C2) return 0x3C3;  // final sigma: one upper case with sigma
  // The accented Greek capitals lie at uneven distances from their small letters, hence the
  // separate offsets.
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;  // fullwidth Latin
  return c;
}

std::string foldCase(const std::string &text) {
  std::string folded;
  // There is no step in the loop header because decode moves at forward by at least one byte. An
  // invalid byte from 0x80 up comes out as two bytes, so the result serves for comparing, not as a
  // name to write.
  for (std::size_t at = 0; at < text.size();) encode(toLower(decode(text, at)), folded);
  return folded;
}

std::string dropTrailingDotsAndBlanks(std::string name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  return name;
}

// The device a name stands for on Windows, whatever its extension and case ("CON.txt" is CON),
// or empty.
std::string reservedDevice(const std::string &name) {
  // Without a dot, find gives npos and the whole name is the stem. Blanks before the dot go too,
  // so "con .txt" is still CON.
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  std::string upper;
  // Only ASCII letters change, so the UTF-8 bytes of the superscripts reach the comparison below
  // intact.
  for (char c : stem) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
  for (const char *device : {"CON", "PRN", "AUX", "NUL"}) {
    if (upper == device) return upper;
  }
  // The size test comes first: "COM" alone is no device, and "COM10" fails below because its
  // number has two digits.
  if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0))
    return std::string();
  const std::string number = upper.substr(3);
  // The digits 1 to 9, and the superscripts 1, 2 and 3 Windows takes for them.
  if ((number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
      number == "\xC2\xB2" || number == "\xC2\xB3") {
    return upper;
  }
  return std::string();
}

CellFileNames::Fault fault(CellFileNames::Reach reach, const std::string &reason) {
  return {reach, reason};
}

}  // namespace

// A slash in a cell name would otherwise split the path. "a/b" becomes "a_b", the same as a cell
// really called "a_b", and add files both under one key.
std::string CellFileNames::spell(const std::string &cellName) {
  std::string spelled = cellName;
  for (char &c : spelled) {
    if (c == '/') c = '_';
  }
  return spelled;
}

std::string CellFileNames::show(const std::string &name) {
  std::string shown;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // Room for a backslash, x, two hex digits and the terminating null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

// The first fault found wins, so those that hold everywhere are tested before those of Windows
// alone; otherwise a name with both could pass as a mere warning.
CellFileNames::Fault CellFileNames::judge(const std::string &fileName) {
  const std::string quoted = "\"" + show(fileName) + "\"";
  if (fileName.empty()) return fault(Reach::Everywhere, "an empty name is no file name");
  if (fileName == ".") return fault(Reach::Everywhere, "\".\" names the output directory itself");
  if (fileName == "..") return fault(Reach::Everywhere, "\"..\" names the directory above");
  if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos) {
    return fault(Reach::Everywhere, quoted + " holds a directory separator");
  }
  const std::string device = reservedDevice(fileName);
  if (!device.empty()) {
    return fault(Reach::Windows, quoted + " is a reserved name on Windows (the device " + device +
                                     ", whatever the extension)");
  }
  for (char c : fileName) {
    if (std::string("<>:\"|?*").find(c) != std::string::npos) {
      return fault(Reach::Windows,
                   quoted + " holds '" + c + "', which Windows does not allow in a file name");
    }
  }
  for (char c : fileName) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      return fault(Reach::Windows, quoted + " holds a control character (" +
                                       show(std::string(1, c)) +
                                       "), which Windows does not allow in a file name");
    }
  }
  if (fileName.back() == '.') {
    return fault(Reach::Windows, quoted + " ends in a dot, which Windows drops from a file name");
  }
  if (fileName.back() == ' ') {
    return fault(Reach::Windows, quoted + " ends in a blank, which Windows drops from a file name");
  }
  return Fault();
}

// A fault that reaches only Windows blocks the cell there, while elsewhere judgeCell turns it into
// a warning.
bool CellFileNames::isRefusedHere(const Fault &found) {
#if defined(_WIN32)
  return found.reach != Reach::None;
#else
  return found.reach == Reach::Everywhere;
#endif
}

std::string CellFileNames::getMeetingKey(const std::string &fileName) {
  return foldCase(dropTrailingDotsAndBlanks(fileName));
}

void CellFileNames::add(const std::string &cellName, const std::string &ending) {
  const std::string fileName = spell(cellName) + ending;
  // Recorded even for a name refused below, so that fileNameOf can still answer for it. The check
  // takes the name without its ending, because ".." plus an ending would look like an ordinary
  // file name.
  fileNames[cellName] = fileName;
  // A name that is no file name anywhere gets no file to share.
  if (judge(spell(cellName)).reach == Reach::Everywhere) return;
  byKey[getMeetingKey(fileName)].insert(cellName);
}

std::string CellFileNames::fileNameOf(const std::string &cellName) const {
  const auto found = fileNames.find(cellName);
  // A cell that was never added gets its spelled name, without any ending.
  return found != fileNames.end() ? found->second : spell(cellName);
}

std::vector<std::string> CellFileNames::getMeeting(const std::string &cellName) const {
  std::vector<std::string> others;
  const auto found = byKey.find(getMeetingKey(fileNameOf(cellName)));
  if (found == byKey.end()) return others;
  for (const std::string &other : found->second) {
    if (other != cellName) others.push_back(other);
  }
  return others;
}

std::string CellFileNames::describeMeeting(const std::string &cellName) const {
  const std::vector<std::string> others = getMeeting(cellName);
  if (others.empty()) return std::string();
  // What tells the names apart: their case, their trailing dots and blanks, or both.
  const std::string own = fileNameOf(cellName);
  bool byCase = false;
  bool byEnding = false;
  std::string names = "\"" + show(cellName) + "\"";
  for (std::size_t i = 0; i < others.size(); ++i) {
    const std::string other = fileNameOf(others[i]);
    // Each test removes one kind of difference and looks for what remains. "Amp" and "amp" still
    // differ without trailing dots, so case is the cause; "amp." and "amp" still differ when
    // folded, so the ending is.
    if (dropTrailingDotsAndBlanks(other) != dropTrailingDotsAndBlanks(own)) byCase = true;
    if (foldCase(other) != foldCase(own)) byEnding = true;
    names += (i + 1 == others.size() ? " and \"" : ", \"") + show(others[i]) + "\"";
  }
  std::string where = "where case is ignored (Windows, macOS)";
  if (byEnding) {
    where = byCase ? "on Windows, which ignores case and drops trailing dots and blanks"
                   : "on Windows, which drops trailing dots and blanks";
  }
  return kind + " " + names + " would share one file name " + where;
}

CellFileNames::Verdict CellFileNames::judgeCell(const std::string &cellName) const {
  Verdict verdict;
  // An empty name, "." or "..", is no name to put an ending on either.
  Fault found = judge(spell(cellName));
  // Windows faults are judged on the full name, since the ending can cure them: "amp." with
  // ".json" no longer ends in a dot.
  if (found.reach != Reach::Everywhere) found = judge(fileNameOf(cellName));
  const std::string meeting = found.reach == Reach::Everywhere ? "" : describeMeeting(cellName);
  // A meeting refuses the cell on every platform, even where the file system could keep the names
  // apart, and it goes before a fault of Windows alone.
  if (!meeting.empty()) {
    // The cell itself is added to the others: one other gives "both", two give "all 3".
    const std::size_t count = getMeeting(cellName).size() + 1;
    verdict.refusal = meeting + ": " +
                      (count == 2 ? std::string("both") : "all " + std::to_string(count)) +
                      " are refused";
  } else if (isRefusedHere(found)) {
    verdict.refusal = found.reason;
  } else if (found.reach != Reach::None) {
    verdict.warning = found.reason + ": written here, but not on Windows";
  }
  return verdict;
}
