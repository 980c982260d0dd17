// Headers every test program pulls in; precompiled once for the test support library.
#pragma once

#include "app_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// GoogleTest picks a type's printer where the type is first compared: in a batch of test files
// compiled as one, that is in whichever file comes first, so the printers come before them all.
#include "support/qt_printing.h"
