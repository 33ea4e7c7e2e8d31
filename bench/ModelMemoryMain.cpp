// Where the memory of an import goes, per pin, in a process of its own: the heap the import holds
// afterwards, split into the host model (given back when the model is released) and what the
// symbol library stand-in keeps (its open symbol and its strings); the objects the model makes
// for a pin, added on their own through TqLibDMPI step by step as the import adds them; and the
// allocations made on the way. Heap bytes are the C library's count of the heap in use (chunk
// sizes, its own overhead included); allocations are the calls of operator new in the process.
//   orvex_bench_memory [WORKLOAD]      (default pins10000; one symbol of N pins)
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BenchJobs.h"
#include "KxListOb.h"
#include "KxString.h"
#include "KxStringPair.h"
#include "KxType.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqLibDMPI.h"
#include "TqPortMapAssociation.h"
#include "TqPortMapEnd.h"
#include "TqPortMapReference.h"
#include "TqPortReference.h"
#include "TqProperty.h"
#include "WorkloadGenerator.h"

namespace {

long allocations = 0;
long releases = 0;

struct Heap {
  double bytes;
  long made;
  long live;
};

Heap now() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const double bytes = static_cast<double>(mallinfo2().uordblks);
#else
  const double bytes = 0.0;
#endif
  return {bytes, allocations, allocations - releases};
}

// Heap bytes and live allocations that came (or, read backwards, went) between from and to.
void row(const char *what, const Heap &from, const Heap &to, long pins) {
  const double n = static_cast<double>(pins);
  std::printf("  %-58s %8.0f %8.1f\n", what, (to.bytes - from.bytes) / n,
              static_cast<double>(to.live - from.live) / n);
}

const Domain kDisplay = 4;

}  // namespace

// Every allocation of the process is counted here, those of the host and the stand-ins included.
namespace {
void *allocate(std::size_t size) {
  ++allocations;
  return std::malloc(size != 0 ? size : 1);
}
void release(void *block) {
  if (block != nullptr) ++releases;
  std::free(block);
}
}  // namespace

#define ORVEX_BENCH_VISIBLE __attribute__((visibility("default")))
ORVEX_BENCH_VISIBLE void *operator new(std::size_t size) {
  if (void *block = allocate(size)) return block;
  throw std::bad_alloc();
}
ORVEX_BENCH_VISIBLE void *operator new[](std::size_t size) {
  if (void *block = allocate(size)) return block;
  throw std::bad_alloc();
}
ORVEX_BENCH_VISIBLE void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  return allocate(size);
}
ORVEX_BENCH_VISIBLE void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  return allocate(size);
}
ORVEX_BENCH_VISIBLE void operator delete(void *block) noexcept { release(block); }
ORVEX_BENCH_VISIBLE void operator delete[](void *block) noexcept { release(block); }
ORVEX_BENCH_VISIBLE void operator delete(void *block, std::size_t) noexcept { release(block); }
ORVEX_BENCH_VISIBLE void operator delete[](void *block, std::size_t) noexcept { release(block); }

int main(int argc, char **argv) {
  const BenchJobs::Workload *workload = BenchJobs::findWorkload(argc > 1 ? argv[1] : "pins10000");
  if (workload == nullptr || workload->shape.components != 1 || workload->shape.symbols != 1) {
    std::fprintf(stderr, "usage: %s [WORKLOAD of one symbol, e.g. pins10000]\n", argv[0]);
    return 2;
  }
  BenchJobs jobs = BenchJobs::fromEnvironment();
  if (jobs.prepare(*workload).empty()) {
    std::fprintf(stderr, "cannot generate %s: %s\n", workload->name, jobs.getError().c_str());
    return 1;
  }
  const long pins = workload->shape.pinsPerSymbol;
  std::printf("%-60s %8s %8s\n", ("per pin of " + std::string(workload->name) + ", " +
                                    std::to_string(pins) + " pins on one symbol")
                                       .c_str(),
              "bytes", "blocks");

  // The import, its model kept, then the model released.
  const Heap start = now();
  auto dmpi = std::make_unique<TqLibDMPI>();
  const Heap empty = now();
  if (jobs.runImport(*workload, *dmpi) < 0) {
    std::fprintf(stderr, "import failed: %s\n", jobs.getError().c_str());
    return 1;
  }
  const Heap imported = now();
  dmpi.reset();
  const Heap released = now();
  row("heap the import holds afterwards", empty, imported, pins);
  row("  the host model, given back with it", released, imported, pins);
  row("  kept by the symbol library stand-in (its open symbol)", start, released, pins);
  std::printf("  %-58s %8s %8.1f\n", "allocations made during the import", "",
              static_cast<double>(imported.made - empty.made) / static_cast<double>(pins));

  // The model's objects of a pin, on their own, in the import's order and with its values.
  const WorkloadGenerator::Component component =
      WorkloadGenerator(workload->shape).makeComponent(0);
  const WorkloadGenerator::Symbol &symbol = component.symbols.front();
  TqLibDMPI model;
  model.addLibrary("bench");
  model.setObjContext(TqLibDMPI::ContextLibrary, "bench");
  model.addCell(component.cell.c_str(), nullptr);
  model.setObjContext(TqLibDMPI::ContextCell, component.cell.c_str());
  model.addSymbol("sym_1", false, false, nullptr, 0);
  model.setObjContext(TqLibDMPI::ContextSymbol, "sym_1");
  std::printf("the host model's objects of a pin, added on their own:\n");
  std::vector<TqPort *> ports;
  ports.reserve(symbol.pins.size());
  const Heap reserved = now();
  for (const WorkloadGenerator::Pin &p : symbol.pins) {
    const int x = static_cast<int>(p.x * 25), y = static_cast<int>(p.y * 25);
    ports.push_back(model.addSymbolPort(p.props[0].value.c_str(), false, true, false, x, y, x, y,
                                        x, y, false, false, 0, 0, 0, 0, false, 25, 0, 0, kDisplay,
                                        nullptr, 0, "IN", nullptr));
  }
  const Heap withPorts = now();
  row("port, its display attribute and name index entries", reserved, withPorts, pins);
  for (std::size_t i = 0; i < symbol.pins.size(); ++i) {
    for (const WorkloadGenerator::Property &q : symbol.pins[i].props) {
      model.addDisplayProp(q.name.c_str(), q.value.c_str(), 0, 0, 0, 0, 0, 0, false, 25, 0, 0,
                           q.hidden == 0, 0, kDisplay, ports[i]);
    }
  }
  const Heap withProperties = now();
  const std::size_t propsPerPin = symbol.pins.empty() ? 0 : symbol.pins.front().props.size();
  const std::string propertiesRow =
      "its " + std::to_string(propsPerPin) + " displayed properties and their list";
  row(propertiesRow.c_str(), withPorts, withProperties, pins);
  model.setObjContext(TqLibDMPI::ContextCell, component.cell.c_str());
  model.addPartElec(component.cell.c_str(), nullptr, 0);
  model.setObjContext(TqLibDMPI::ContextPart, component.cell.c_str());
  const Heap beforeMaps = now();
  for (const WorkloadGenerator::Pin &p : symbol.pins) {
    KxStringPair group("PIN_GROUP", "1");
    KxListOb properties(false, false, false);
    properties.add(&group);
    model.addPortMap(0, p.props[0].value.c_str(), p.number.c_str(), 1, false, false, true, 0,
                     &properties, nullptr, 0, nullptr);
  }
  const Heap withMaps = now();
  row("port map of its PIN line, with its PIN_GROUP property", beforeMaps, withMaps, pins);

  std::printf("sizes of the objects (bytes): TqPortReference %zu, TqDisplayAttrSymbolPort %zu, "
              "TqProperty %zu, TqDisplayAttrProperty %zu, TqPortMapReference %zu, "
              "TqPortMapAssociation %zu, TqPortMapEnd %zu, KxListOb %zu, KxString %zu, KxType %zu\n",
              sizeof(TqPortReference), sizeof(TqDisplayAttrSymbolPort), sizeof(TqProperty),
              sizeof(TqDisplayAttrProperty), sizeof(TqPortMapReference),
              sizeof(TqPortMapAssociation), sizeof(TqPortMapEnd), sizeof(KxListOb),
              sizeof(KxString), sizeof(KxType));
  return 0;
}
