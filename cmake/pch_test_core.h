// Executables of the core side: the core header set and GoogleTest.
#pragma once
#include "pch_core.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
