// Function pointer types and the table of bound addresses of the vendor symbol library.
#pragma once

#include "DdpEntryPoints.h"

#define ORVEX_DDP_POINTER_TYPE(use, result, name, params) typedef result(*name##_fn) params;
ORVEX_DDP_ENTRY_POINTS(ORVEX_DDP_POINTER_TYPE)
#undef ORVEX_DDP_POINTER_TYPE

// One address per entry point, null for a name the library lacks.
struct DdpEntryPointTable {
#define ORVEX_DDP_TABLE_SLOT(use, result, name, params) name##_fn name;
  ORVEX_DDP_ENTRY_POINTS(ORVEX_DDP_TABLE_SLOT)
#undef ORVEX_DDP_TABLE_SLOT
};

// The entry point names in binding order.
inline const char *const kDdpEntryPointNames[] = {
#define ORVEX_DDP_NAME(use, result, name, params) #name,
    ORVEX_DDP_ENTRY_POINTS(ORVEX_DDP_NAME)
#undef ORVEX_DDP_NAME
};

inline constexpr int kDdpEntryPointCount =
    static_cast<int>(sizeof(kDdpEntryPointNames) / sizeof(kDdpEntryPointNames[0]));
static_assert(kDdpEntryPointCount == 169, "the symbol library binds 169 names");
