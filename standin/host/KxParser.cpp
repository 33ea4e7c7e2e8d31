/*
 * Gives a parser base whose steps all do nothing: each returns the status pointer it was given,
 * unchanged and possibly null. No step calls another, so parse() does not run init(), read() or
 * close().
 */
#include "KxParser.h"

#include "KxString.h"

KxParser::KxParser() = default;

KxParser::~KxParser() = default;

KxString *KxParser::getClassName() const {
  static KxString name("KxParser");
  return &name;
}

bool KxParser::isKindOf(const char *className) const {
  return KxParser::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxStatus *KxParser::init(KxStatus *status) { return status; }

KxStatus *KxParser::read(KxStatus *status) { return status; }

KxStatus *KxParser::close(KxStatus *status) { return status; }

KxStatus *KxParser::parse(KxStatus *status) { return status; }

KxStatus *KxParser::processObject(KxStatus *status) { return status; }
