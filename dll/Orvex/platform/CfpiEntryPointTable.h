// Function pointer types and the table of bound addresses of the vendor catalog library.
#pragma once

#include "CfpiEntryPoints.h"

#define ORVEX_CFPI_POINTER_TYPE(use, result, name, params) typedef result(*name##_fn) params;
ORVEX_CFPI_ENTRY_POINTS(ORVEX_CFPI_POINTER_TYPE)
#undef ORVEX_CFPI_POINTER_TYPE

// One address per entry point, null for a name the library lacks.
struct CfpiEntryPointTable {
#define ORVEX_CFPI_TABLE_SLOT(use, result, name, params) name##_fn name;
  ORVEX_CFPI_ENTRY_POINTS(ORVEX_CFPI_TABLE_SLOT)
#undef ORVEX_CFPI_TABLE_SLOT
};

// The entry point names in binding order.
inline const char *const kCfpiEntryPointNames[] = {
#define ORVEX_CFPI_NAME(use, result, name, params) #name,
    ORVEX_CFPI_ENTRY_POINTS(ORVEX_CFPI_NAME)
#undef ORVEX_CFPI_NAME
};

inline constexpr int kCfpiEntryPointCount =
    static_cast<int>(sizeof(kCfpiEntryPointNames) / sizeof(kCfpiEntryPointNames[0]));
static_assert(kCfpiEntryPointCount == 59, "the catalog library binds 59 names");
