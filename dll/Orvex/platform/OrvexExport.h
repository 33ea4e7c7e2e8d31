// Export markers for the system library and for the host libraries it links against.
#pragma once

#if defined(_WIN32)
#define ORVEX_DECL_EXPORT __declspec(dllexport)
#define ORVEX_DECL_IMPORT __declspec(dllimport)
#else
#define ORVEX_DECL_EXPORT __attribute__((visibility("default")))
#define ORVEX_DECL_IMPORT __attribute__((visibility("default")))
#endif

// Classes of the system library (Orvex.dll).
#if defined(ORVEX_BUILDING_LIBRARY)
#define ORVEX_API ORVEX_DECL_EXPORT
#else
#define ORVEX_API ORVEX_DECL_IMPORT
#endif

// Classes of the host's base and data-model libraries.
#if defined(ORVEX_BUILDING_HOST)
#define HOST_API ORVEX_DECL_EXPORT
#else
#define HOST_API ORVEX_DECL_IMPORT
#endif

// C entry points of the vendor libraries.
#if defined(ORVEX_BUILDING_VENDOR)
#define VENDOR_API extern "C" ORVEX_DECL_EXPORT
#else
#define VENDOR_API extern "C"
#endif
