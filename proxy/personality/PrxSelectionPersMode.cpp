/*
 * Only defaulted construction and destruction; all behaviour comes from the CSelection base.
 */
#include "proxy/personality/PrxSelectionPersMode.h"

#include "proxy/personality/PrxPersMode.h"

CPrxSelectionPersMode::CPrxSelectionPersMode() = default;

CPrxSelectionPersMode::~CPrxSelectionPersMode() = default;
