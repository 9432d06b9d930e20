#pragma once

// All that an ordinary window needs. The grid, the wizard and the chart have headers of their own.

#include "platform/core/errors.h"
#include "platform/forms/controls/button.h"
#include "platform/forms/controls/containers.h"
#include "platform/forms/controls/list_box.h"
#include "platform/forms/controls/menu.h"
#include "platform/forms/controls/navigator.h"
#include "platform/forms/controls/progress.h"
#include "platform/forms/editors/bound.h"
#include "platform/forms/editors/check_box.h"
#include "platform/forms/editors/date_edit.h"
#include "platform/forms/editors/label.h"
#include "platform/forms/editors/lookup_box.h"
#include "platform/forms/editors/number_edit.h"
#include "platform/forms/editors/text_edit.h"
#include "platform/forms/look/theme.h"
#include "platform/forms/window/guard.h"
#include "platform/forms/window/layout.h"
#include "platform/forms/window/prompts.h"
#include "platform/forms/window/window.h"
