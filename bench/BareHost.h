// The floor on the host side: the host objects an import makes, added through TqLibDMPI with no
// reading or translation in front, and a walk over them that visits everything and does nothing.
#pragma once

#include "WorkloadGenerator.h"

class TqCell;
class TqLibDMPI;

class BareHost {
 public:
  // Host units per vendor grid step: the host's grid size, one unit per step in the workloads.
  BareHost();

  // The component as a cell of the current library of dmpi, with its symbols, ports, properties,
  // graphics and electrical part. Returns the ports added.
  long addComponent(TqLibDMPI &dmpi, const WorkloadGenerator::Component &component) const;
  // Every object of the cell visited once by a visitor that does nothing.
  static long walkCell(TqCell &cell);

 private:
  int host(double value) const;
  int scale;
};
