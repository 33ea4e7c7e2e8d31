#include "GalleryPage.h"

#include <cstdio>
#include <set>
#include <sstream>
#include <utility>

#include "KxListOb.h"
#include "KxString.h"
#include "OrvexUtils.h"
#include "PinNumbers.h"
#include "SvgRenderer.h"
#include "TqCell.h"
#include "TqFunctionGroup.h"
#include "TqPartElectrical.h"
#include "TqSymbol.h"

using nlohmann::json;

namespace {

std::string escape(const std::string &text) { return SvgRenderer::escape(text); }

std::string vendorNameOf(const json &symbol) {
  for (const json &property : symbol.value("properties", json::array())) {
    if (property.value("name", "") == OrvexUtils::getSymbolNameProperty())
      return property.value("value", "");
  }
  return std::string();
}

std::string joined(const std::vector<std::string> &items) {
  std::string text;
  for (const std::string &item : items) text += (text.empty() ? "" : ", ") + escape(item);
  return text;
}

// The page reports, once every picture has fired load or error, how many loaded.
const char *const kLoadCounter =
    "<script>\n"
    "(function () {\n"
    "  var pictures = document.querySelectorAll('img.picture');\n"
    "  var loaded = 0, settled = 0;\n"
    "  function report() {\n"
    "    var line = document.createElement('p');\n"
    "    line.id = 'loaded';\n"
    "    line.textContent = loaded + ' of ' + pictures.length + ' pictures loaded';\n"
    "    document.getElementById('status').appendChild(line);\n"
    "  }\n"
    "  function settle(ok) {\n"
    "    if (ok) ++loaded;\n"
    "    if (++settled === pictures.length) report();\n"
    "  }\n"
    "  pictures.forEach(function (picture) {\n"
    "    if (picture.complete) {\n"
    "      settle(picture.naturalWidth > 0);\n"
    "    } else {\n"
    "      picture.addEventListener('load', function () { settle(true); });\n"
    "      picture.addEventListener('error', function () { settle(false); });\n"
    "    }\n"
    "  });\n"
    "  if (pictures.length === 0) report();\n"
    "})();\n"
    "</script>\n";

const char *const kStyle =
    "<style>\n"
    "body { font-family: sans-serif; margin: 1.5em; color: #1a1a1a; }\n"
    "section.cell { border-top: 1px solid #cccccc; padding: 0.5em 0 1em; }\n"
    "img.picture { display: block; max-width: 100%; margin: 0.5em 0; }\n"
    "table { border-collapse: collapse; margin: 0.5em 0; }\n"
    "th, td { text-align: left; vertical-align: top; padding: 0.15em 0.8em 0.15em 0; }\n"
    "th { color: #444444; font-weight: normal; border-bottom: 1px solid #cccccc; }\n"
    "td.count { text-align: right; }\n"
    "p.failed { color: #c0392b; }\n"
    "nav a { margin-right: 0.8em; }\n"
    "</style>\n";

}  // namespace

GalleryPage::GalleryPage(std::string library, std::string file)
    : libraryName(std::move(library)), source(std::move(file)) {}

void GalleryPage::addCell(const json &cell, const std::map<std::string, std::string> &registrations,
                          const std::string &picture, const std::string &failure) {
  // Drawn into the page's text now: a cell's tree is let go before the next one is read, so the
  // page costs its text, not the library's cells.
  const Entry entry{cell, registrations, picture, failure};
  entries.push_back({cell.value("name", ""), renderEntry(entry, entries.size())});
}

std::map<std::string, std::string> GalleryPage::getRegistrations(const TqCell &cell) {
  std::map<std::string, std::string> registrations;
  const KxString *cellName = cell.getName();
  TqPartElectrical *part = cellName != nullptr ? cell.findPart(cellName->c_str()) : nullptr;
  if (part == nullptr) return registrations;
  KxListOb groups(false, false, false);
  part->getFunctionGroupList(groups);
  for (int n = 1; n <= groups.size(); ++n) {
    const TqFunctionGroup *group = static_cast<const TqFunctionGroup *>(groups.at(n - 1));
    if (group == nullptr || group->getSymbol() == nullptr) continue;
    const KxString *symbolName = group->getSymbol()->getName();
    if (symbolName == nullptr) continue;
    const int functions = group->getCluster() != nullptr ? group->getCluster()->size() : 0;
    registrations.emplace(symbolName->c_str(),
                          std::to_string(n) + "[" + std::to_string(functions) + "]");
  }
  return registrations;
}

std::string GalleryPage::encodeFileName(const std::string &fileName) {
  std::string url;
  for (char c : fileName) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      url += c;
    } else {
      char encoded[4];
      std::snprintf(encoded, sizeof encoded, "%%%02X", byte);
      url += encoded;
    }
  }
  return url;
}

std::string GalleryPage::renderEntry(const Entry &entry, std::size_t index) {
  const json &cell = entry.cell;
  const std::string name = cell.value("name", "");
  std::ostringstream html;
  html << "<section class=\"cell\" id=\"cell-" << index << "\">\n"
       << "<h2>" << escape(name) << "</h2>\n";
  if (!entry.picture.empty()) {
    html << "<img class=\"picture\" src=\"" << encodeFileName(entry.picture)
         << "\" alt=\"picture of " << escape(name) << "\">\n";
  } else {
    html << "<p class=\"failed\">no picture: " << escape(entry.failure) << "</p>\n";
  }

  html << "<table class=\"symbols\">\n"
       << "<tr><th>symbol</th><th>vendor name</th><th>registration</th><th>pins</th>"
          "<th>pin names</th></tr>\n";
  const PinNumbers pinNumbers(cell);
  for (const json &symbol : cell.value("symbols", json::array())) {
    const std::string host = symbol.value("name", "");
    std::vector<std::string> pins;
    // Each with every package pin it maps to: the picture may show a list shortened.
    for (const json &port : symbol.value("ports", json::array())) {
      const std::string numbers = pinNumbers.of(port);
      pins.push_back(port.value("name", "") + (numbers.empty() ? "" : " (" + numbers + ")"));
    }
    const auto registration = entry.registrations.find(host);
    html << "<tr><td>" << escape(host) << "</td><td>" << escape(vendorNameOf(symbol)) << "</td><td>"
         << (registration != entry.registrations.end() ? escape(registration->second) : "")
         << "</td><td class=\"count\">" << pins.size() << "</td><td>" << joined(pins)
         << "</td></tr>\n";
  }
  html << "</table>\n";

  const json parts = cell.value("parts", json::array());
  if (parts.empty()) {
    html << "<p>no electrical part</p>\n";
  } else {
    html << "<table class=\"parts\">\n"
         << "<tr><th>part</th><th>functions</th><th>pins</th><th>port to pin</th>"
            "<th>global pins</th></tr>\n";
    for (const json &part : parts) {
      std::set<long long> functions;
      std::vector<std::string> mapped;
      for (const json &map : part.value("port_maps", json::array())) {
        functions.insert(map.value("symbol_index", 0LL));
        mapped.push_back(map.value("port", "") + " " + map.value("pin", ""));
      }
      std::vector<std::string> global;
      for (const json &map : part.value("global_port_maps", json::array())) {
        global.push_back(map.value("signal", "") + " " + map.value("pin", ""));
      }
      html << "<tr><td>" << escape(part.value("name", "")) << "</td><td class=\"count\">"
           << functions.size() << "</td><td class=\"count\">" << mapped.size() + global.size()
           << "</td><td>" << joined(mapped) << "</td><td>" << joined(global) << "</td></tr>\n";
    }
    html << "</table>\n";
  }
  html << "</section>\n";
  return html.str();
}

std::string GalleryPage::render() const {
  std::ostringstream html;
  const std::string title = "Library " + libraryName;
  html << "<!DOCTYPE html>\n"
       << "<html lang=\"en\">\n"
       << "<head>\n"
       << "<meta charset=\"utf-8\">\n"
       << "<title>" << escape(title) << "</title>\n"
       << kStyle << "</head>\n"
       << "<body>\n"
       << "<h1>" << escape(title) << "</h1>\n"
       << "<p>" << entries.size() << (entries.size() == 1 ? " cell" : " cells") << " of "
       << escape(source) << "</p>\n"
       << "<div id=\"status\"></div>\n";
  if (!entries.empty()) {
    html << "<nav>\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      html << "<a href=\"#cell-" << i << "\">" << escape(entries[i].name)
           << "</a>\n";
    }
    html << "</nav>\n";
  }
  for (const Shown &entry : entries) html << entry.html;
  html << kLoadCounter << "</body>\n</html>\n";
  return html.str();
}
