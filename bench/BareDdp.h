// The floor on the vendor side: the stand-in symbol library driven through its entry points with
// no translation, reading what the parser reads and writing what the writer writes.
#pragma once

#include <string>

#include "DdpEntryPointTable.h"
#include "WinLoader.h"
#include "WorkloadGenerator.h"

class BareDdp {
 public:
  // Loads <home>/lib/mgc_ddp8_9.dll; the same copy the system binds, kept loaded while this lives.
  explicit BareDdp(const std::string &home);
  ~BareDdp();
  BareDdp(const BareDdp &) = delete;
  BareDdp &operator=(const BareDdp &) = delete;

  bool isLoaded() const { return module != nullptr; }
  // Every symbol of the component: extent, origin, set-up, symbol properties, each pin with its
  // properties, each graphic element. Returns the pins seen (a checksum of the walk).
  long readComponent(const std::string &dir);
  // The component's symbols written into dir, one call per pin, property and graphic.
  long writeComponent(const WorkloadGenerator::Component &component, const std::string &dir);
  const DdpEntryPointTable &table() const { return ddp; }

 private:
  void makeStorage();
  void releaseStorage();
  void readProperties(ddp__object *owner, ddp__property_info &property);
  void readGraphics(ddp__object *item, ddp__text_info &text);

  HMODULE module;
  DdpEntryPointTable ddp;
  ddp__string_array names;
  ddp__point_info points;
  ddp__property_info writeProperty;
  ddp__text_info writeText;
  ddp__pin_info pin;
  double sink;
};
