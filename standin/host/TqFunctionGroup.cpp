/*
 * Groups functions under one symbol and takes its name from that symbol, if there is one; the list
 * of functions lives and dies with the group.
 */
#include "TqFunctionGroup.h"

#include "KxListOb.h"
#include "TqClassIdentity.h"
#include "TqFunction.h"
#include "TqSymbol.h"

TqFunctionGroup::TqFunctionGroup(TqSymbol *groupSymbol)
    : TqDbObject(groupSymbol != nullptr ? groupSymbol->getName()->c_str() : nullptr),
      symbol(groupSymbol),
      cluster(new KxListOb(false)) {}

TqFunctionGroup::~TqFunctionGroup() { delete cluster; }

ORVEX_CLASS_IDENTITY(TqFunctionGroup, TqDbObject)

void TqFunctionGroup::addFunction(TqFunction *function) { cluster->add(function); }
