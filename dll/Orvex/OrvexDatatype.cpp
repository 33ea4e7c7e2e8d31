/*
 * Checks at compile time that records passed between the stages can be copied as blocks, and
 * defines the class's special members.
 */
#include "OrvexDatatype.h"

#include <type_traits>

// The records are copied as blocks between reader, driver, callbacks and writer.
static_assert(std::is_trivially_copyable<OrvexDatatype::MgcDDPPropertyInfo>::value, "block copy");
static_assert(std::is_trivially_copyable<OrvexDatatype::MgcDDPPointInfo>::value, "block copy");
static_assert(std::is_trivially_copyable<OrvexDatatype::MgcDDPTextInfo>::value, "block copy");
static_assert(std::is_trivially_copyable<OrvexDatatype::MgcDDPPinCompleteInfo>::value, "block copy");

OrvexDatatype::OrvexDatatype() = default;

// The class has no data members of its own, so a copy takes nothing over.
OrvexDatatype::OrvexDatatype(const OrvexDatatype &) {}

OrvexDatatype &OrvexDatatype::operator=(const OrvexDatatype &) { return *this; }

OrvexDatatype::~OrvexDatatype() = default;
