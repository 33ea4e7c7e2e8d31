// The one way the system reports on a status: a null status is a caller that does not listen, so
// the work goes on and only the report is left out. Internal to the library: nothing here is
// exported.
#pragma once

class KxStatus;

namespace OrvexStatus {

// The failure mark on status. Returns status, null or not.
KxStatus *fail(KxStatus *status);
// Message number of the system's group ("qlx") with its arguments (a null one is absent), then the
// failure mark. Returns status.
KxStatus *fail(KxStatus *status, const char *number, const char *arg1 = nullptr,
               const char *arg2 = nullptr, const char *arg3 = nullptr);
// The message alone: a warning that does not fail the operation. Returns status.
KxStatus *warn(KxStatus *status, const char *number, const char *arg1 = nullptr,
               const char *arg2 = nullptr, const char *arg3 = nullptr);

}  // namespace OrvexStatus
