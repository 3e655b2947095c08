#pragma once
// Everything a form unit uses.

#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/form.h"
#include "vcl/system.h"
#include "vcl/timer.h"
#include "vcl/types.h"
