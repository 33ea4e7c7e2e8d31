/*
 * Turns a library's cells into static HTML pages, built as strings and written through ToolPaths.
 * Each added cell is rendered at once into two forms: a JSON row kept for the index, and an HTML
 * section gathered in pendingSections until its page is full. finish() has to follow the last
 * addCell, because it writes the partly filled page and then the index, sorted by name. A cell's
 * position in adding order ties the forms together: the section's anchor, the page's number and
 * the card's link all come from it. A page that cannot be written adds its reason to failures and
 * does not stop the rest.
 */
#include "GalleryPage.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "KxListOb.h"
#include "KxString.h"
#include "NaturalNameOrder.h"
#include "OrvexUtils.h"
#include "PinNumbers.h"
#include "SvgRenderer.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqFunctionGroup.h"
#include "TqPartElectrical.h"
#include "TqSymbol.h"

using nlohmann::json;

namespace {

std::string escape(const std::string &text) { return SvgRenderer::escape(text); }

// Takes the first property with the symbol name property's name; without one the result is empty,
// which leaves the table cell blank and adds nothing to the filter's vendor names.
std::string vendorNameOf(const json &symbol) {
  for (const json &property : symbol.value("properties", json::array())) {
    if (property.value("name", "") == OrvexUtils::getSymbolNameProperty())
      return property.value("value", "");
  }
  return std::string();
}

// Escapes the items itself, so callers pass raw names and put the result into the HTML as it is;
// escaping it again would show the entities as text.
std::string joined(const std::vector<std::string> &items) {
  std::string text;
  for (const std::string &item : items) text += (text.empty() ? "" : ", ") + escape(item);
  return text;
}

// The index's cards, drawn from its data block a batch at a time: the next batch when the end
// of the list comes near the screen, so the page holds only what was scrolled to. The filter
// keeps the cells whose name, vendor names or pin names hold every word typed, in any case.
const char *const kIndexScript = R"JS(<script>
(function () {
  'use strict';
  var rows = JSON.parse(document.getElementById('cell-data').textContent);
  var perPage = Number(document.body.getAttribute('data-cells-per-page'));
  var list = document.getElementById('cells');
  var end = document.getElementById('end');
  var box = document.getElementById('filter');
  var shown = document.getElementById('shown');
  var batch = 60, matches = rows, next = 0, haystacks = null;
  function card(row) {
    var link = document.createElement('a');
    link.href = 'cells-' + (Math.floor(row[1] / perPage) + 1) + '.html#cell-' + row[1];
    if (row[2]) {
      var picture = document.createElement('img');
      picture.className = 'picture';
      picture.loading = 'lazy';
      picture.decoding = 'async';
      picture.src = row[2];
      picture.alt = 'picture of ' + row[0];
      link.appendChild(picture);
    } else {
      var failed = document.createElement('p');
      failed.className = 'failed';
      failed.textContent = 'no picture: ' + row[3];
      link.appendChild(failed);
    }
    var name = document.createElement('h2');
    name.textContent = row[0];
    link.appendChild(name);
    var vendor = document.createElement('p');
    vendor.className = 'vendor';
    vendor.textContent = row[4].split('\n').join(', ');
    var item = document.createElement('li');
    item.className = 'cell';
    item.appendChild(link);
    item.appendChild(vendor);
    return item;
  }
  function append() {
    var last = Math.min(next + batch, matches.length);
    var cards = document.createDocumentFragment();
    for (; next < last; ++next) cards.appendChild(card(matches[next]));
    list.appendChild(cards);
  }
  function show() {
    list.textContent = '';
    next = 0;
    append();
    shown.textContent = matches.length === rows.length
        ? rows.length + (rows.length === 1 ? ' cell' : ' cells')
        : matches.length + ' of ' + rows.length + ' cells';
  }
  function filter() {
    var words = box.value.toLowerCase().split(/\s+/).filter(Boolean);
    if (haystacks === null) {
      haystacks = rows.map(function (row) {
        return (row[0] + '\n' + row[4] + '\n' + row[5]).toLowerCase();
      });
    }
    matches = words.length === 0 ? rows : rows.filter(function (row, i) {
      return words.every(function (word) { return haystacks[i].indexOf(word) >= 0; });
    });
    show();
  }
  // Observing anew after each batch reports again whether the end is still in view.
  var watcher = new IntersectionObserver(function (entries) {
    if (!entries[0].isIntersecting || next >= matches.length) return;
    append();
    watcher.unobserve(end);
    watcher.observe(end);
  }, {rootMargin: '600px'});
  box.addEventListener('input', filter);
  box.addEventListener('change', filter);  // a value set without typing, as a clear
  if (box.value) filter(); else show();
  watcher.observe(end);
  requestAnimationFrame(function () {
    setTimeout(function () { performance.mark('gallery-first-screen'); }, 0);
  });
})();
</script>
)JS";

// The ids and classes here must match those written by the render functions and by the index
// script. A card's picture and the failure text that replaces it are both 10em high, so cards keep
// their height while pictures are still loading.
const char *const kStyle =
    "<style>\n"
    "body { font-family: sans-serif; margin: 1.5em; color: #1a1a1a; }\n"
    "section.cell { border-top: 1px solid #cccccc; padding: 0.5em 0 1em; }\n"
    "img.picture { display: block; max-width: 100%; margin: 0.5em 0; }\n"
    "ul#cells { list-style: none; padding: 0; display: grid; gap: 0.8em;\n"
    "  grid-template-columns: repeat(auto-fill, minmax(14em, 1fr)); }\n"
    "li.cell { border: 1px solid #cccccc; padding: 0.4em; overflow: hidden; }\n"
    "li.cell a { color: inherit; text-decoration: none; }\n"
    "li.cell img.picture { width: 100%; height: 10em; object-fit: contain; margin: 0; }\n"
    "li.cell p.failed { height: 10em; margin: 0; }\n"
    "li.cell h2 { font-size: 1em; margin: 0.3em 0 0; overflow-wrap: anywhere; }\n"
    "li.cell p.vendor { color: #444444; margin: 0; font-size: 0.9em; }\n"
    "input#filter { font-size: 1em; width: 20em; max-width: 100%; }\n"
    "table { border-collapse: collapse; margin: 0.5em 0; }\n"
    "th, td { text-align: left; vertical-align: top; padding: 0.15em 0.8em 0.15em 0; }\n"
    "th { color: #444444; font-weight: normal; border-bottom: 1px solid #cccccc; }\n"
    "td.count { text-align: right; }\n"
    "p.failed { color: #c0392b; }\n"
    "nav a { margin-right: 0.8em; }\n"
    "</style>\n";

// Takes the title raw and escapes it. Stops before the body element, because the index puts an
// attribute on its body and the cells pages do not.
std::string pageHead(const std::string &title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         escape(title) + "</title>\n" + kStyle + "</head>\n";
}

// JSON for a script element: < > & written as escapes, so no name can close the element or
// read as markup.
std::string scriptJson(const json &value) {
  // With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
  // default handler would throw and the cell's row would be lost.
  const std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  std::string safe;
  for (char c : text) {
    if (c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      safe += escaped;
    } else {
      safe += c;
    }
  }
  return safe;
}

}  // namespace

const char *const GalleryPage::kIndexName = "index.html";

GalleryPage::GalleryPage(std::string library, std::string file, std::string dir)
    : libraryName(std::move(library)), source(std::move(file)), directory(std::move(dir)) {}

void GalleryPage::addCell(const json &cell, const std::map<std::string, std::string> &registrations,
                          const std::string &picture, const std::string &failure) {
  // Drawn into text now: a cell's tree is let go before the next one is read, so the pages cost
  // one cells page's text and the index's rows, not the library's cells.
  const Entry entry{cell, registrations, picture, failure};
  // Taken before the push, so the first cell is 0. The row has to be in rows before writeCellsPage
  // runs, as that works out the page's name and range from rows.size().
  const std::size_t index = rows.size();
  rows.push_back({cell.value("name", ""), renderRow(entry, index)});
  pendingSections += renderEntry(entry, index);
  // With 100 cells to a page, the 100th cell writes cells-1.html and the 101st begins the text of
  // cells-2.html.
  if (rows.size() % kCellsPerPage == 0) writeCellsPage();
}

std::vector<std::string> GalleryPage::finish() {
  // Nothing is pending when no cell was added or when the count is an exact multiple of
  // kCellsPerPage, since addCell has then already written the last page.
  if (!pendingSections.empty()) writeCellsPage();
  indexWritten = writePage(kIndexName, renderIndex());
  return failures;
}

std::string GalleryPage::getIndexPath() const { return directory + "/" + kIndexName; }

// Cell 99 gives 99 / 100 + 1 = 1 and cell 100 gives 2. card() in the index script repeats this
// calculation and this name pattern for its links, so the two must change together.
std::string GalleryPage::getCellsPageName(std::size_t index) {
  return "cells-" + std::to_string(index / kCellsPerPage + 1) + ".html";
}

std::map<std::string, std::string> GalleryPage::getRegistrations(const TqCell &cell) {
  std::map<std::string, std::string> registrations;
  const KxString *cellName = cell.getName();
  TqPartElectrical *part = cellName != nullptr ? cell.findPart(cellName->c_str()) : nullptr;
  if (part == nullptr) return registrations;
  KxListOb groups(false, false, false);
  part->getFunctionGroupList(groups);
  // n counts from 1 because it is the number shown in the registration; the list itself is read
  // from 0.
  for (int n = 1; n <= groups.size(); ++n) {
    const TqFunctionGroup *group = static_cast<const TqFunctionGroup *>(groups.at(n - 1));
    // A group skipped here still uses up its number: if the second group has no symbol, the third
    // is still registered as 3.
    if (group == nullptr || group->getSymbol() == nullptr) continue;
    const KxString *symbolName = group->getSymbol()->getName();
    if (symbolName == nullptr) continue;
    // A group without a cluster counts as having no functions, so as second group it would give
    // "2[0]".
    const int functions = group->getCluster() != nullptr ? group->getCluster()->size() : 0;
    // emplace leaves an existing key alone. If groups 1 and 3 both name a symbol and group 1 has
    // four functions, the symbol keeps "1[4]".
    registrations.emplace(symbolName->c_str(),
                          std::to_string(n) + "[" + std::to_string(functions) + "]");
  }
  return registrations;
}

std::string GalleryPage::encodeFileName(const std::string &fileName) {
  std::string url;
  for (char c : fileName) {
    // Made unsigned before formatting: a negative char would be widened with its sign and print as
    // eight hex digits instead of two.
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      url += c;
    } else {
      // Holds the percent sign, two hex digits and the terminator. A space becomes %20, and a
      // percent sign in the name becomes %25, so it is not read as the start of an escape.
      char encoded[4];
      std::snprintf(encoded, sizeof encoded, "%%%02X", byte);
      url += encoded;
    }
  }
  return url;
}

// Builds the section with the picture or the reason for its absence, then the symbols table, then
// the parts table. The id has to stay "cell-" and the index, as the cards link to it.
std::string GalleryPage::renderEntry(const Entry &entry, std::size_t index) {
  const json &cell = entry.cell;
  const std::string name = cell.value("name", "");
  std::ostringstream html;
  html << "<section class=\"cell\" id=\"cell-" << index << "\">\n"
       << "<h2>" << escape(name) << "</h2>\n";
  if (!entry.picture.empty()) {
    // The encoded name holds only letters, digits, percent signs and -._~, so it can stand in the
    // attribute without HTML escaping.
    html << "<img class=\"picture\" loading=\"lazy\" src=\"" << encodeFileName(entry.picture)
         << "\" alt=\"picture of " << escape(name) << "\">\n";
  } else {
    html << "<p class=\"failed\">no picture: " << escape(entry.failure) << "</p>\n";
  }

  html << "<table class=\"symbols\">\n"
       << "<tr><th>symbol</th><th>vendor name</th><th>registration</th><th>pins</th>"
          "<th>pin names</th></tr>\n";
  // Built once from the whole cell and then asked for each port of each symbol.
  const PinNumbers pinNumbers(cell);
  for (const json &symbol : cell.value("symbols", json::array())) {
    const std::string host = symbol.value("name", "");
    std::vector<std::string> pins;
    // Each with every package pin it maps to: the picture may show a list shortened.
    for (const json &port : symbol.value("ports", json::array())) {
      // A port A with the number 5 is listed as "A (5)", one without numbers as plain "A". The
      // count column below counts ports, so a port mapped to several package pins adds one.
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
      // A set, because many port maps share a symbol index: four maps with the indexes 0, 0, 1 and
      // 1 make two functions but four pins. A map without an index counts as index 0.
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
      // The pin count covers both lists, so a part with four port maps and two global ones shows
      // 6.
      html << "<tr><td>" << escape(part.value("name", "")) << "</td><td class=\"count\">"
           << functions.size() << "</td><td class=\"count\">" << mapped.size() + global.size()
           << "</td><td>" << joined(mapped) << "</td><td>" << joined(global) << "</td></tr>\n";
    }
    html << "</table>\n";
  }
  html << "</section>\n";
  return html.str();
}

// Makes the array that the index script reads by position: name, index, picture, failure, vendor
// names, pin names. The names go in without HTML escaping, because the script sets them as text
// content.
std::string GalleryPage::renderRow(const Entry &entry, std::size_t index) {
  std::set<std::string> seen;
  std::string vendors;
  std::string pins;
  // One set serves both lists, with the kind put before the name to keep them apart: a vendor name
  // "A" is stored as "vA" and a pin "A" as "pA", so neither hides the other. The newline between
  // names matters to the script, which splits the vendor names on it; filter words hold no
  // whitespace, so none can match across two names.
  const auto add = [&seen](std::string &names, const std::string &name, char kind) {
    if (name.empty() || !seen.insert(kind + name).second) return;
    names += (names.empty() ? "" : "\n") + name;
  };
  for (const json &symbol : entry.cell.value("symbols", json::array())) {
    add(vendors, vendorNameOf(symbol), 'v');
    for (const json &port : symbol.value("ports", json::array()))
      add(pins, port.value("name", ""), 'p');
  }
  const std::string picture = entry.picture.empty() ? "" : encodeFileName(entry.picture);
  return scriptJson(json::array({entry.cell.value("name", ""), index, picture,
                                 entry.picture.empty() ? entry.failure : "", vendors, pins}));
}

std::string GalleryPage::renderCellsPage() const {
  const std::size_t last = rows.size();
  // Rounds down to the start of the page holding the last row: 250 rows give 249 / 100 * 100 + 1 =
  // 201, and 200 rows give 101. Needs at least one row, since last - 1 would wrap at zero; both
  // callers write only after a cell was added.
  const std::size_t first = (last - 1) / kCellsPerPage * kCellsPerPage + 1;
  const std::string title =
      "Library " + libraryName + ", cells " + std::to_string(first) + " to " + std::to_string(last);
  // The title and the library name are raw and escaped here, while pendingSections is finished
  // HTML and goes in as it is.
  return pageHead(title) + "<body>\n<p><a href=\"" + kIndexName + "\">every cell of library " +
         escape(libraryName) + "</a></p>\n<h1>" + escape(title) + "</h1>\n" + pendingSections +
         "</body>\n</html>\n";
}

void GalleryPage::writeCellsPage() {
  writePage(getCellsPageName(rows.size() - 1), renderCellsPage());
  // Cleared even if the page could not be written, so that its sections do not end up on the next
  // page.
  pendingSections.clear();
}

bool GalleryPage::writePage(const std::string &name, const std::string &html) {
  const std::string path = directory + "/" + name;
  // Only runtime errors are turned into a recorded failure; other exceptions pass on to the
  // caller. The HTML is rendered before this call, so errors from rendering are not caught here
  // either.
  try {
    ToolPaths::checkWritableFile(path);
    ToolPaths::writeFileAtomically(path, html);
    return true;
  } catch (const std::runtime_error &error) {  // ToolError or WriteError: this page only
    failures.push_back(error.what());
    return false;
  }
}

std::string GalleryPage::renderIndex() const {
  // Sorts pointers, so rows stays in adding order and no row's text is copied. Cells with equal
  // names keep their adding order through the stable sort.
  std::vector<const Row *> ordered;
  ordered.reserve(rows.size());
  for (const Row &row : rows) ordered.push_back(&row);
  const NaturalNameOrder order;
  std::stable_sort(ordered.begin(), ordered.end(), [&order](const Row *left, const Row *right) {
    return order(left->name, right->name);
  });
  std::ostringstream html;
  const std::string title = "Library " + libraryName;
  // The script reads the page size from this attribute to find the cells page that each card links
  // to.
  html << pageHead(title) << "<body data-cells-per-page=\"" << kCellsPerPage << "\">\n"
       << "<h1>" << escape(title) << "</h1>\n"
       << "<p>" << rows.size() << (rows.size() == 1 ? " cell" : " cells") << " of "
       << escape(source) << "</p>\n"
       << "<p><label>Filter <input id=\"filter\" type=\"search\" autocomplete=\"off\" "
          "placeholder=\"cell, vendor or pin name\"></label> <span id=\"shown\"></span></p>\n"
       << "<noscript><p>The cards and the filter need scripts; every cell's tables are on the "
          "pages below.</p></noscript>\n"
       << "<ul id=\"cells\"></ul>\n<div id=\"end\"></div>\n"
       << "<details><summary>Every cell's tables, " << kCellsPerPage
       << " cells to a page in the library's order</summary>\n<nav>\n";
  // For 250 cells the links read 1–100, 101–200 and 201–250; the minimum cuts off the last range.
  for (std::size_t first = 0; first < rows.size(); first += kCellsPerPage) {
    html << "<a href=\"" << getCellsPageName(first) << "\">" << first + 1 << "&ndash;"
         << std::min(first + kCellsPerPage, rows.size()) << "</a>\n";
  }
  html << "</nav>\n</details>\n<script type=\"application/json\" id=\"cell-data\">[";
  // Each row's data is already JSON and escaped for a script element, so commas and the brackets
  // around them are enough to make one array.
  for (std::size_t i = 0; i < ordered.size(); ++i)
    html << (i == 0 ? "\n" : ",\n") << ordered[i]->data;
  // The script looks up its elements and parses the data block as soon as it runs, so it has to
  // come after all of them.
  html << "\n]</script>\n" << kIndexScript << "</body>\n</html>\n";
  return html.str();
}
