#pragma once
// The layer shell's generated client code. The protocol names an argument "namespace",
// which C++ keeps for itself.

#define namespace name_space
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
