/*
 * Puts messages and the failure mark on a status, with the longer fail built from warn and the
 * short fail, and hands the status back.
 */
#include "OrvexStatus.h"

#include "KxMessage.h"
#include "KxStatus.h"

namespace OrvexStatus {

KxStatus *fail(KxStatus *status) { return status != nullptr ? status->markFailure() : status; }

KxStatus *fail(KxStatus *status, const char *number, const char *arg1, const char *arg2,
               const char *arg3) {
  // The message is added first; a null status passes through both calls.
  return fail(warn(status, number, arg1, arg2, arg3));
}

KxStatus *warn(KxStatus *status, const char *number, const char *arg1, const char *arg2,
               const char *arg3) {
  // No message is made for nobody.
  if (status == nullptr) return status;
  return status->addMessage(new KxMessage("qlx", number, arg1, arg2, arg3));
}

}  // namespace OrvexStatus
