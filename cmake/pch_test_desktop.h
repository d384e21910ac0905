// Executables of the desktop side: the desktop header set and GoogleTest.
#pragma once
#include "pch_desktop.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
