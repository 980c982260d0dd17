// Headers every test program pulls in; precompiled once for the test support library.
#pragma once

#include "app_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
