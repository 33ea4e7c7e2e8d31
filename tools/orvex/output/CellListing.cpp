/*
 * Gathers the listing of one cell, either from the cell itself or from JSON written earlier, and
 * gives it out as a line of text or as JSON. Reading a cell collects symbols, pin totals and part
 * names first, then works out the registration names and fills them into the symbols already
 * collected. Both outputs use only the collected fields, so a listing read back from JSON prints
 * without its cell.
 */
#include "CellListing.h"

#include <map>

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "KxString.h"
#include "OrvexUtils.h"
#include "TqCell.h"
#include "TqFunctionGroup.h"
#include "TqPartElectrical.h"
#include "TqProperty.h"
#include "TqSymbol.h"

namespace {

std::string textOf(const KxString *text) { return text != nullptr ? text->c_str() : ""; }

// An empty list becomes "-", so that each heading in the text line is followed by something.
std::string joined(const std::vector<std::string> &items) {
  if (items.empty()) return "-";
  std::string text;
  for (const std::string &item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

}  // namespace

CellListing::CellListing(TqCell &cell) : name(textOf(cell.getName())) {
  for (int s = 0; s < cell.getSymbolCount(); ++s) {
    const TqSymbol *symbol = cell.getSymbolAt(s);
    Symbol listed;
    listed.name = textOf(symbol->getName());
    if (const TqProperty *vendor = symbol->getProperty(OrvexUtils::getSymbolNameProperty())) {
      listed.vendorName = textOf(vendor->getValue());
    }
    listed.pins = symbol->getPortCount();
    pins += listed.pins;
    symbols.push_back(listed);
  }
  for (int p = 0; p < cell.getPartCount(); ++p)
    parts.push_back(textOf(cell.getPartAt(p)->getName()));
  // This must come after the symbol loop, because it fills in entries of symbols by their index in
  // the cell.
  readRegistrations(cell);
}

// Anything but an object leaves the listing empty.
CellListing::CellListing(const nlohmann::json &listed) {
  if (!listed.is_object()) return;
  const auto textAt = [](const nlohmann::json &object, const char *key) {
    const auto found = object.find(key);
    // Only strings are taken, so the null that toJson writes for a missing vendor name or
    // registration part reads back as empty.
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  name = textAt(listed, "cell");
  registrationPart = textAt(listed, "registration_part");
  pins = listed.value("pins", 0L);
  // toJson keeps registrations in an array apart from the symbols, so they are joined again here
  // by symbol name.
  std::map<std::string, std::string> registrations;
  for (const nlohmann::json &entry : listed.value("registration", nlohmann::json::array())) {
    registrations[textAt(entry, "symbol")] = textAt(entry, "name");
  }
  for (const nlohmann::json &entry : listed.value("symbols", nlohmann::json::array())) {
    Symbol symbol;
    symbol.name = textAt(entry, "name");
    symbol.vendorName = textAt(entry, "vendor_name");
    symbol.pins = entry.value("pins", 0L);
    // A symbol without an entry gets the empty string that operator[] creates.
    symbol.registration = registrations[symbol.name];
    symbols.push_back(symbol);
  }
  for (const nlohmann::json &part : listed.value("parts", nlohmann::json::array())) {
    if (part.is_string()) parts.push_back(part.get<std::string>());
  }
}

// As the export names them: the part named after the cell (the one an import makes and an export
// writes by default), else the first; a symbol takes "N[C]" of the first function group using it,
// N the group's place from 1 and C its count of functions.
void CellListing::readRegistrations(TqCell &cell) {
  TqPartElectrical *part = cell.findPart(name.c_str());
  if (part == nullptr && cell.getPartCount() > 0) part = cell.getPartAt(0);
  if (part == nullptr) return;
  registrationPart = textOf(part->getName());

  KxListOb groups(false, false, false);
  part->getFunctionGroupList(groups);
  KxArrayOb associated(true, false, false);
  part->getFnGrpAssSymbolsArray(associated, true, false);
  std::map<const TqSymbol *, std::string> registrations;
  for (int n = 1; n <= groups.size(); ++n) {
    const auto *group = static_cast<const TqFunctionGroup *>(groups.at(n - 1));
    const KxListOb *cluster = group != nullptr ? group->getCluster() : nullptr;
    // The first group with a cluster of four functions gives "1[4]"; a group without a cluster
    // counts 0.
    const std::string registration =
        std::to_string(n) + "[" + std::to_string(cluster != nullptr ? cluster->size() : 0) + "]";
    // The array runs parallel to the group list: entry n - 1 holds the symbols of group n.
    // Skipping a missing entry still advances n, so later groups keep their numbers.
    const auto *used = static_cast<const KxListOb *>(associated.getAt(n - 1));
    if (used == nullptr) continue;
    for (int s = 0; s < used->size(); ++s) {
      const auto *symbol = static_cast<const TqSymbol *>(used->at(s));
      // emplace leaves an existing entry alone, so a symbol used by groups 1 and 2 keeps the name
      // from group 1.
      if (symbol != nullptr) registrations.emplace(symbol, registration);
    }
  }
  for (int s = 0; s < cell.getSymbolCount(); ++s) {
    // The lookup is by address, so it relies on the cell and the part's groups referring to the
    // same symbol objects.
    const auto found = registrations.find(cell.getSymbolAt(s));
    if (found != registrations.end())
      symbols[static_cast<std::size_t>(s)].registration = found->second;
  }
}

std::string CellListing::toText() const {
  std::vector<std::string> named;
  std::vector<std::string> registered;
  for (const Symbol &symbol : symbols) {
    named.push_back(symbol.vendorName.empty() ? symbol.name
                                              : symbol.name + "=" + symbol.vendorName);
    // Symbols without a registration are left out, and when none has one the line ends in
    // "registration -".
    if (!symbol.registration.empty()) registered.push_back(symbol.name + "=" + symbol.registration);
  }
  return name + "  symbols " + joined(named) + "  pins " + std::to_string(pins) + "  parts " +
         joined(parts) + "  registration " + joined(registered);
}

// The ordered JSON type keeps the members in the order written here. Missing texts become null,
// and only registered symbols enter the registration array.
nlohmann::ordered_json CellListing::toJson() const {
  nlohmann::ordered_json listed = nlohmann::ordered_json::array();
  nlohmann::ordered_json registration = nlohmann::ordered_json::array();
  for (const Symbol &symbol : symbols) {
    listed.push_back(
        {{"name", symbol.name},
         {"vendor_name", symbol.vendorName.empty() ? nlohmann::ordered_json()
                                                   : nlohmann::ordered_json(symbol.vendorName)},
         {"pins", symbol.pins}});
    if (!symbol.registration.empty()) {
      registration.push_back({{"symbol", symbol.name}, {"name", symbol.registration}});
    }
  }
  return {
      {"cell", name},
      {"symbols", listed},
      {"pins", pins},
      {"parts", parts},
      {"registration", registration},
      {"registration_part", registrationPart.empty() ? nlohmann::ordered_json()
                                                     : nlohmann::ordered_json(registrationPart)}};
}
